#pragma once

// The JSON form of a record, described once: its keys in the order in which they are written,
// each with the member of the record's fields that it holds and the rules for reading and writing
// it. The reader and the writer follow from the description, which stands beside them:
//
//     using enum JsonRead;
//     using enum JsonWrite;
//     using Fields = WorkoutSet::Fields;
//
//     constexpr JsonForm setJson{
//         JsonField("kg", &Fields::kg),
//         JsonField("leftReps", &Fields::leftReps, {orEmpty, unlessEmpty}),
//         JsonField("rir", &Fields::rir, {lenient, unlessEmpty}),
//     };
//
//     WorkoutSet WorkoutSet::fromJson(const Json& json) { return WorkoutSet(setJson.read(json)); }
//     Json WorkoutSet::toJson() const { return setJson.write(m_fields); }
//
// Whether a number is an integer or a double follows from the member's type: an integer member
// takes only JSON integers, a double member any number. Bounds come after the two rules, as in
// `{lenient, unlessEmpty, 1, 300}`. What no single member can check (sums,
// members that depend on each other, messages of the record's own) stays in the record's
// constructor, which the reader's fields go through.

#include "data/json_members.h"

#include <stdexcept>
#include <tuple>

namespace veltram {

/// How a member is read.
enum class JsonRead {
    /// It must be there with its type, as `requiredMember` reads it.
    required,
    /// Null or absent reads as empty; any other value as a required member.
    orEmpty,
    /// Whatever is not a value of its type within its bounds reads as empty, without failing.
    lenient,
};

/// When a member is written.
enum class JsonWrite {
    /// Always; an optional without a value as null.
    always,
    /// Only when it is not empty.
    unlessEmpty,
};

/// The rules of one member. Empty means none for an optional, and false, zero or an empty text or
/// list otherwise; a record is never empty.
struct JsonRule {
    JsonRead read = JsonRead::required;
    JsonWrite write = JsonWrite::always;
    /// The bounds of a number, both included. A number outside is a FormatError unless the
    /// member is lenient.
    std::optional<double> min;
    std::optional<double> max;
};

namespace detail {

template <typename T>
struct JsonOptional : std::false_type {
    using Value = T;
};

template <typename T>
struct JsonOptional<std::optional<T>> : std::true_type {
    using Value = T;
};

/// What `jsonValue` reads.
template <typename T>
concept JsonScalar =
    std::same_as<T, QString> || std::is_arithmetic_v<T> || std::same_as<T, Instant> || NamedEnum<T>;

template <typename T>
concept JsonNumber = std::is_arithmetic_v<T> && !std::same_as<T, bool>;

template <typename T>
bool isEmptyJsonMember(const T& value) {
    if constexpr (JsonOptional<T>::value)
        return !value.has_value();
    else if constexpr (requires { value.isEmpty(); })
        return value.isEmpty();
    else if constexpr (JsonScalar<T>)
        return value == T();
    else
        return false;
}

} // namespace detail

/// One key of a record's JSON object and the member of `Fields` it holds.
template <typename Fields, typename T>
class JsonField {
public:
    using Value = typename detail::JsonOptional<T>::Value;

    /// A description that breaks a rule fails to compile, since the form is a constant.
    constexpr JsonField(const char* key, T Fields::*member, JsonRule rule = {})
        : m_key(key), m_member(member), m_rule(rule) {
        if (detail::JsonOptional<T>::value && rule.read == JsonRead::required)
            throw std::logic_error("An optional member cannot be required");
        if (!detail::JsonScalar<Value> && rule.read == JsonRead::lenient)
            throw std::logic_error("Only a plain value can be read leniently");
        if (!detail::JsonNumber<Value> && (rule.min || rule.max))
            throw std::logic_error("Only a number has bounds");
    }

    void read(const Json& object, Fields& fields) const {
        const Json& value = jsonMember(object, m_key);
        T& member = fields.*m_member;
        if constexpr (detail::JsonScalar<Value>) {
            if (m_rule.read == JsonRead::lenient) {
                const std::optional<Value> read = jsonValue<Value>(value);
                member = read && isWithinBounds(*read) ? T(*read) : T();
                return;
            }
        }
        if (m_rule.read == JsonRead::orEmpty && value.is_null()) {
            member = T();
            return;
        }
        Value read = detail::readJson<Value>(value, m_key);
        if (!isWithinBounds(read))
            detail::failOutOfBounds(m_key);
        member = std::move(read);
    }

    void write(const Fields& fields, Json& object) const {
        const T& member = fields.*m_member;
        if (m_rule.write == JsonWrite::unlessEmpty && detail::isEmptyJsonMember(member))
            return;
        object.emplace(m_key, detail::writeJson(member));
    }

private:
    bool isWithinBounds(const Value& value) const {
        if constexpr (detail::JsonNumber<Value>) {
            const auto number = static_cast<double>(value);
            return (!m_rule.min || number >= *m_rule.min) && (!m_rule.max || number <= *m_rule.max);
        } else {
            return true;
        }
    }

    const char* m_key;
    T Fields::*m_member;
    JsonRule m_rule;
};

/// A key that holds the version of the form: always written, and read first, since whatever
/// follows it may mean something else in another version.
class JsonVersion {
public:
    /// `failure` is the FormatError of an object without this version.
    constexpr JsonVersion(const char* key, int version, const char* failure)
        : m_key(key), m_version(version), m_failure(failure) {}

    template <typename Fields>
    void read(const Json& object, Fields& /*fields*/) const {
        if (jsonMember(object, m_key) != m_version)
            throw FormatError(QString::fromUtf8(m_failure));
    }

    template <typename Fields>
    void write(const Fields& /*fields*/, Json& object) const {
        object.emplace(m_key, m_version);
    }

private:
    const char* m_key;
    int m_version;
    const char* m_failure;
};

namespace detail {

/// The fields of the first JsonField among the keys.
template <typename Key, typename... Others>
struct JsonFieldsOf : JsonFieldsOf<Others...> {};

template <typename Fields, typename T, typename... Others>
struct JsonFieldsOf<JsonField<Fields, T>, Others...> {
    using Type = Fields;
};

} // namespace detail

/// The JSON form of the record whose fields are `Fields`: its keys, one after the other.
template <typename Fields, typename... Keys>
class JsonForm {
public:
    constexpr explicit JsonForm(Keys... keys) : m_keys(keys...) {}

    /// Reads the keys in their order and ignores others. Fails as the first key that fails.
    Fields read(const Json& object) const {
        Fields fields{};
        std::apply([&](const auto&... key) { (key.read(object, fields), ...); }, m_keys);
        return fields;
    }

    Json write(const Fields& fields) const {
        Json object = Json::object();
        // Journals write thousands of records at once; one allocation each is enough.
        object.get_ref<Json::object_t&>().reserve(sizeof...(Keys));
        std::apply([&](const auto&... key) { (key.write(fields, object), ...); }, m_keys);
        return object;
    }

private:
    std::tuple<Keys...> m_keys;
};

template <typename... Keys>
JsonForm(Keys...) -> JsonForm<typename detail::JsonFieldsOf<Keys...>::Type, Keys...>;

} // namespace veltram
