#include "platform/channels/secure_store_channel.h"

#include <QStringDecoder>
#include <QtEndian>

namespace veltram::platform {
namespace {

using engine::MethodCall;
using engine::Value;

constexpr auto channelName = "veltram/secure_storage";

/// A listing crosses as one run of bytes, packed by the store as a PackedListingWriter writes it.
/// A map of values would be copied and converted text by text on each side.
class ListingReader {
public:
    explicit ListingReader(QByteArrayView bytes) : m_bytes(bytes) {}

    quint32 number() { return qFromLittleEndian<quint32>(take(sizeof(quint32)).data()); }

    /// Strict: a key that is no UTF-8 would name another record.
    QString text() {
        const QByteArrayView bytes = take(number());
        QString decoded = m_decoder(bytes);
        if (m_decoder.hasError())
            Value::failMalformed();
        return decoded;
    }

    bool atEnd() const { return m_offset == m_bytes.size(); }

private:
    QByteArrayView take(qsizetype count) {
        if (count > m_bytes.size() - m_offset)
            Value::failMalformed();
        return m_bytes.sliced(std::exchange(m_offset, m_offset + count), count);
    }

    QByteArrayView m_bytes;
    qsizetype m_offset = 0;
    // A leading U+FEFF is part of a text, not a mark to drop.
    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                       | QStringDecoder::Flag::ConvertInitialBom};
};

SecureStore::Listing unpackListing(QByteArrayView packed) {
    ListingReader reader(packed);
    SecureStore::Listing listing;
    // The records come in key order, so each goes at the end.
    for (quint32 left = reader.number(); left > 0; --left) {
        QString key = reader.text();
        listing.records.emplace_hint(listing.records.end(), std::move(key), reader.text());
    }
    for (quint32 left = reader.number(); left > 0; --left)
        listing.damaged.append(reader.text());
    if (!reader.atEnd())
        Value::failMalformed();
    return listing;
}

Task<Value> answer(SecureStore* store, MethodCall call) {
    const Value& arguments = call.arguments;
    if (call.method == "read") {
        const std::optional<QString> value = co_await store->read(arguments.as<QString>());
        co_return value ? Value(*value) : Value();
    }
    if (call.method == "write") {
        co_await store->write(arguments["key"].as<QString>(), arguments["value"].as<QString>());
        co_return Value();
    }
    if (call.method == "remove") {
        co_await store->remove(arguments.as<QString>());
        co_return Value();
    }
    if (call.method == "rename") {
        co_await store->rename(arguments["key"].as<QString>(), arguments["target"].as<QString>());
        co_return Value();
    }
    if (call.method == "list") {
        co_return co_await store->listPacked(arguments.as<QString>());
    }
    throw MissingPluginError();
}

} // namespace

ChannelSecureStore::ChannelSecureStore(engine::BinaryMessenger& messenger)
    : m_channel(messenger, channelName) {}

Task<std::optional<QString>> ChannelSecureStore::read(QString key) {
    const Value value = co_await m_channel.invokeMethod("read", key);
    if (value.isNull())
        co_return std::nullopt;
    co_return value.as<QString>();
}

Task<> ChannelSecureStore::write(QString key, QString value) {
    const Value record = Value::Map{{"key", key}, {"value", value}};
    co_await m_channel.invokeMethod("write", record);
}

Task<> ChannelSecureStore::remove(QString key) {
    co_await m_channel.invokeMethod("remove", key);
}

Task<> ChannelSecureStore::rename(QString key, QString target) {
    const Value names = Value::Map{{"key", key}, {"target", target}};
    co_await m_channel.invokeMethod("rename", names);
}

Task<SecureStore::Listing> ChannelSecureStore::list(QString prefix) {
    // Read where it arrived: a long listing is not worth a copy.
    const engine::MethodChannel::BytesResult packed =
        co_await m_channel.invokeMethodForBytes("list", prefix);
    co_return unpackListing(packed.bytes);
}

void serveSecureStore(engine::BinaryMessenger& messenger, SecureStore& store) {
    engine::MethodChannel(messenger, channelName)
        .setMethodCallHandler(std::bind_front(answer, &store));
}

} // namespace veltram::platform
