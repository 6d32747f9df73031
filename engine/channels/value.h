#pragma once

#include <QByteArray>
#include <QString>

#include <concepts>
#include <variant>
#include <vector>

namespace veltram::engine {

/// An argument or a result of a channel call. A null value stands for "none".
class Value {
public:
    struct Entry;
    using List = std::vector<Value>;
    /// Entries keep their order, and a key may be any value.
    using Map = std::vector<Entry>;
    using Variant = std::variant<std::monostate, bool, qint32, qint64, double, QString, QByteArray,
                                 std::vector<qint32>, std::vector<qint64>, std::vector<float>,
                                 std::vector<double>, List, Map>;

    Value() = default;
    Value(const char* text);

    template <typename T>
    requires(!std::same_as<T, Value> && std::constructible_from<Variant, T>) Value(T content)
        : m_content(std::move(content)) {}

    const Variant& content() const { return m_content; }
    bool isNull() const { return std::holds_alternative<std::monostate>(m_content); }

    /// The content when it is exactly a `T` (an integer is not a double), otherwise null.
    template <typename T>
    const T* getIf() const {
        return std::get_if<T>(&m_content);
    }

    /// The content; a FormatError when it is not exactly a `T`.
    template <typename T>
    const T& as() const {
        if (const T* content = getIf<T>())
            return *content;
        failMalformed();
    }

    /// A map's value under `key`; the null value when there is none or this is not a map.
    const Value& operator[](const QString& key) const;

    bool operator==(const Value& other) const;

    /// Throws the FormatError of a message that does not have the expected form.
    [[noreturn]] static void failMalformed();

private:
    Variant m_content;
};

struct Value::Entry {
    Value key;
    Value value;

    bool operator==(const Entry&) const = default;
};

// Only now that Entry is complete may a constructor build the variant, whose cleanup destroys maps.
inline Value::Value(const char* text) : m_content(QString(text)) {}

} // namespace veltram::engine
