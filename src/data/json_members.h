#pragma once

// The members of a record's JSON object, read and written by type: QString, bool, an integer type,
// double, Instant, an enumeration with EnumNames, a record with `fromJson` and `toJson`, or a QList
// of these. An integer may stand for a double, never the reverse.

#include "data/enum_names.h"
#include "data/json.h"
#include "engine/runtime/errors.h"
#include "platform/instant.h"

#include <QList>

#include <concepts>
#include <utility>

namespace veltram {

/// A required member is missing, or a member has the wrong JSON type.
class JsonTypeError : public FormatError {
public:
    explicit JsonTypeError(std::string_view member);
};

namespace detail {

template <typename T>
concept JsonList = std::same_as<T, QList<typename T::value_type>>;

template <typename T>
concept JsonRecord = requires(const Json& json) {
    T::fromJson(json);
};

[[noreturn]] void failUnknownName(std::string_view member);
[[noreturn]] void failMalformedDate(std::string_view member);
[[noreturn]] void failOutOfBounds(std::string_view member);

} // namespace detail

/// The value when it is a `T` (a text, a truth value, a number that fits, a member's name or an
/// ISO 8601 text); otherwise none.
template <typename T>
std::optional<T> jsonValue(const Json& value) {
    if constexpr (std::same_as<T, QString>) {
        return jsonText(value);
    } else if constexpr (std::same_as<T, bool>) {
        return value.is_boolean() ? std::optional(value.get<bool>()) : std::nullopt;
    } else if constexpr (std::same_as<T, double>) {
        return value.is_number() ? std::optional(value.get<double>()) : std::nullopt;
    } else if constexpr (std::integral<T>) {
        const bool fits = value.is_number_unsigned()
                              ? std::in_range<T>(value.get<quint64>())
                              : value.is_number_integer() && std::in_range<T>(value.get<qint64>());
        return fits ? std::optional(value.get<T>()) : std::nullopt;
    } else if constexpr (std::same_as<T, Instant>) {
        return Instant::fromIso8601(jsonText(value).value_or(QString()));
    } else {
        return enumFromName<T>(jsonText(value).value_or(QString()));
    }
}

namespace detail {

template <typename T>
T readJson(const Json& value, std::string_view member) {
    if constexpr (JsonList<T>) {
        if (value.is_array()) {
            T items;
            items.reserve(std::ssize(value));
            for (const Json& item : value)
                items.append(readJson<typename T::value_type>(item, member));
            return items;
        }
    } else if constexpr (JsonRecord<T>) {
        if (value.is_object())
            return T::fromJson(value);
    } else {
        if (std::optional<T> read = jsonValue<T>(value))
            return *std::move(read);
        if (NamedEnum<T> && value.is_string())
            failUnknownName(member);
        if (std::same_as<T, Instant> && value.is_string())
            failMalformedDate(member);
    }
    throw JsonTypeError(member);
}

template <typename T>
Json writeJson(const T& value) {
    if constexpr (JsonList<T>) {
        Json items = Json::array();
        for (const auto& item : value)
            items.push_back(writeJson(item));
        return items;
    } else if constexpr (JsonRecord<T>) {
        return value.toJson();
    } else if constexpr (NamedEnum<T>) {
        return enumName(value);
    } else if constexpr (std::same_as<T, Instant>) {
        return value.toIso8601();
    } else {
        return value;
    }
}

template <typename T>
Json writeJson(const std::optional<T>& value) {
    return value ? writeJson(*value) : Json();
}

} // namespace detail

/// Fails with a JsonTypeError, with an ArgumentError for a text that names no member of the
/// enumeration, with a FormatError for a text that is no date, or as a nested record's reader does.
template <typename T>
T requiredMember(const Json& object, std::string_view name) {
    return detail::readJson<T>(jsonMember(object, name), name);
}

/// None when the member is null or absent; anything else is read as a required one.
template <typename T>
std::optional<T> optionalMember(const Json& object, std::string_view name) {
    const Json& value = jsonMember(object, name);
    return value.is_null() ? std::nullopt : std::optional(detail::readJson<T>(value, name));
}

/// None unless the member is a `T`; never fails.
template <typename T>
std::optional<T> lenientMember(const Json& object, std::string_view name) {
    return jsonValue<T>(jsonMember(object, name));
}

/// Whether the member is the value true; never fails.
inline bool flagMember(const Json& object, std::string_view name) {
    return lenientMember<bool>(object, name).value_or(false);
}

/// Builds an object whose members stand in the order of the calls.
class JsonObjectBuilder {
public:
    /// An optional without a value is written as null.
    template <typename T>
    JsonObjectBuilder&& add(const char* name, const T& value) && {
        m_object.emplace(name, detail::writeJson(value));
        return std::move(*this);
    }

    template <typename T>
    JsonObjectBuilder&& addIf(bool condition, const char* name, const T& value) && {
        return condition ? std::move(*this).add(name, value) : std::move(*this);
    }

    template <typename T>
    JsonObjectBuilder&& addIfSet(const char* name, const std::optional<T>& value) && {
        return std::move(*this).addIf(value.has_value(), name, value);
    }

    /// Written only when it is true.
    JsonObjectBuilder&& addFlag(const char* name, bool value) && {
        return std::move(*this).addIf(value, name, true);
    }

    Json build() && { return std::move(m_object); }

private:
    Json m_object = Json::object();
};

} // namespace veltram
