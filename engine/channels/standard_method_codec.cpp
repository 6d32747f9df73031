#include "engine/channels/standard_method_codec.h"

#include "engine/runtime/errors.h"

#include <QStringDecoder>
#include <QtEndian>

namespace veltram::engine {
namespace {

enum class Type : quint8 {
    null = 0,
    isTrue = 1,
    isFalse = 2,
    int32 = 3,
    int64 = 4,
    float64 = 6,
    string = 7,
    bytes = 8,
    int32Array = 9,
    int64Array = 10,
    float64Array = 11,
    list = 12,
    map = 13,
    float32Array = 14,
};

constexpr quint8 successEnvelope = 0;
constexpr quint8 errorEnvelope = 1;

// A smaller size is one byte; these two announce a size of 16 and of 32 bits.
constexpr quint8 size16Follows = 254;
constexpr quint8 size32Follows = 255;

qsizetype padding(qsizetype offset, qsizetype alignment) {
    return (alignment - offset % alignment) % alignment;
}

class Writer {
public:
    const QByteArray& bytes() const { return m_bytes; }

    template <typename T>
    void number(T value) {
        m_bytes.resize(m_bytes.size() + sizeof(T));
        qToLittleEndian<T>(value, m_bytes.end() - sizeof(T));
    }

    void value(const Value& value) {
        if (m_depth > StandardMethodCodec::maxDepth)
            throw ArgumentError("Слишком глубокая вложенность в сообщении системного модуля");
        std::visit([this](const auto& content) { write(content); }, value.content());
    }

private:
    void write(std::monostate) { begin(Type::null); }
    void write(bool flag) { begin(flag ? Type::isTrue : Type::isFalse); }
    void write(const QString& text) { writeBytes(Type::string, text.toUtf8()); }
    void write(const QByteArray& bytes) { writeBytes(Type::bytes, bytes); }
    void write(const std::vector<qint32>& items) { writeArray(Type::int32Array, items); }
    void write(const std::vector<qint64>& items) { writeArray(Type::int64Array, items); }
    void write(const std::vector<float>& items) { writeArray(Type::float32Array, items); }
    void write(const std::vector<double>& items) { writeArray(Type::float64Array, items); }

    void write(qint32 integer) {
        begin(Type::int32);
        number(integer);
    }

    void write(qint64 integer) {
        begin(Type::int64);
        number(integer);
    }

    void write(double real) {
        begin(Type::float64);
        align(sizeof real);
        number(real);
    }

    void write(const Value::List& list) {
        begin(Type::list, list.size());
        ++m_depth;
        for (const Value& item : list)
            value(item);
        --m_depth;
    }

    void write(const Value::Map& map) {
        begin(Type::map, map.size());
        ++m_depth;
        for (const Value::Entry& entry : map) {
            value(entry.key);
            value(entry.value);
        }
        --m_depth;
    }

    void writeBytes(Type type, const QByteArray& bytes) {
        begin(type, bytes.size());
        m_bytes.append(bytes);
    }

    template <typename T>
    void writeArray(Type type, const std::vector<T>& items) {
        begin(type, items.size());
        align(sizeof(T));
        for (const T item : items)
            number(item);
    }

    void begin(Type type) { number(qToUnderlying(type)); }

    void begin(Type type, std::size_t size) {
        begin(type);
        if (size < size16Follows) {
            number(static_cast<quint8>(size));
        } else if (size <= std::numeric_limits<quint16>::max()) {
            number(size16Follows);
            number(static_cast<quint16>(size));
        } else {
            number(size32Follows);
            number(static_cast<quint32>(size));
        }
    }

    void align(qsizetype alignment) { m_bytes.append(padding(m_bytes.size(), alignment), '\0'); }

    QByteArray m_bytes;
    // How many lists and maps hold the value being written, counted as the reader counts.
    int m_depth = 0;
};

class Reader {
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}

    template <typename T>
    T number() {
        return qFromLittleEndian<T>(take(sizeof(T)).data());
    }

    Value value(int depth = 0) {
        if (depth > StandardMethodCodec::maxDepth)
            Value::failMalformed();
        switch (static_cast<Type>(number<quint8>())) {
        case Type::null:
            return {};
        case Type::isTrue:
            return true;
        case Type::isFalse:
            return false;
        case Type::int32:
            return number<qint32>();
        case Type::int64:
            return number<qint64>();
        case Type::float64:
            align(sizeof(double));
            return number<double>();
        case Type::string:
            return string();
        case Type::bytes:
            return take(size()).toByteArray();
        case Type::int32Array:
            return array<qint32>();
        case Type::int64Array:
            return array<qint64>();
        case Type::float32Array:
            return array<float>();
        case Type::float64Array:
            return array<double>();
        case Type::list:
            return list(depth + 1);
        case Type::map:
            return map(depth + 1);
        }
        Value::failMalformed();
    }

    /// The bytes that end the message, read where they lie; none for a value of another type.
    std::optional<QByteArrayView> lastBytes() {
        if (static_cast<Type>(number<quint8>()) != Type::bytes)
            return std::nullopt;
        const QByteArrayView bytes = take(size());
        if (m_offset != m_bytes.size())
            Value::failMalformed();
        return bytes;
    }

    /// The value that ends the message.
    Value lastValue() {
        Value last = value();
        if (m_offset != m_bytes.size())
            Value::failMalformed();
        return last;
    }

private:
    QString string() {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                         | QStringDecoder::Flag::ConvertInitialBom);
        QString text = decoder(take(size()));
        if (decoder.hasError())
            Value::failMalformed();
        return text;
    }

    template <typename T>
    std::vector<T> array() {
        const qint64 count = size();
        align(sizeof(T));
        std::vector<T> items;
        for (qint64 index = 0; index < count; ++index)
            items.push_back(number<T>());
        return items;
    }

    Value::List list(int depth) {
        Value::List items;
        for (qint64 left = size(); left > 0; --left)
            items.push_back(value(depth));
        return items;
    }

    Value::Map map(int depth) {
        Value::Map entries;
        for (qint64 left = size(); left > 0; --left) {
            Value key = value(depth);
            entries.push_back({std::move(key), value(depth)});
        }
        return entries;
    }

    qint64 size() {
        const auto first = number<quint8>();
        if (first < size16Follows)
            return first;
        return first == size16Follows ? number<quint16>() : number<quint32>();
    }

    void align(qsizetype alignment) { take(padding(m_offset, alignment)); }

    QByteArrayView take(qint64 count) {
        if (count > m_bytes.size() - m_offset)
            Value::failMalformed();
        return m_bytes.sliced(std::exchange(m_offset, m_offset + count), count);
    }

    QByteArrayView m_bytes;
    qsizetype m_offset = 0;
};

} // namespace

QByteArray StandardMethodCodec::encodeMethodCall(const MethodCall& call) {
    Writer writer;
    writer.value(call.method);
    writer.value(call.arguments);
    return writer.bytes();
}

MethodCall StandardMethodCodec::decodeMethodCall(QByteArrayView bytes) {
    Reader reader(bytes);
    const Value method = reader.value();
    return {method.as<QString>(), reader.lastValue()};
}

QByteArray StandardMethodCodec::encodeEnvelope(const Envelope& envelope) {
    Writer writer;
    if (const auto* result = std::get_if<Value>(&envelope)) {
        writer.number(successEnvelope);
        writer.value(*result);
    } else if (const auto* error = std::get_if<MethodError>(&envelope)) {
        writer.number(errorEnvelope);
        writer.value(error->code);
        writer.value(error->message.isEmpty() ? Value() : Value(error->message));
        writer.value(error->details);
    }
    return writer.bytes();
}

Envelope StandardMethodCodec::decodeEnvelope(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return NotImplemented();
    Reader reader(bytes);
    const auto kind = reader.number<quint8>();
    if (kind == successEnvelope)
        return reader.lastValue();
    if (kind != errorEnvelope)
        Value::failMalformed();
    const Value code = reader.value();
    const Value message = reader.value();
    return MethodError{code.as<QString>(), message.isNull() ? QString() : message.as<QString>(),
                       reader.lastValue()};
}

std::optional<QByteArrayView> StandardMethodCodec::bytesResultOf(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return std::nullopt;
    Reader reader(bytes);
    if (reader.number<quint8>() != successEnvelope)
        return std::nullopt;
    return reader.lastBytes();
}

} // namespace veltram::engine
