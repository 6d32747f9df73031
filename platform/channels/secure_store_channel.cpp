#include "platform/channels/secure_store_channel.h"

namespace veltram::platform {
namespace {

using engine::MethodCall;
using engine::Value;

constexpr auto channelName = "veltram/secure_storage";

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
    if (call.method == "list") {
        // A map from key to text as ever, where a record that cannot be read has none.
        const SecureStore::Listing listing = co_await store->list(arguments.as<QString>());
        Value::Map entries;
        entries.reserve(listing.records.size() + listing.damaged.size());
        for (const auto& [key, value] : listing.records)
            entries.push_back({key, value});
        for (const QString& key : listing.damaged)
            entries.push_back({key, Value()});
        co_return entries;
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

Task<SecureStore::Listing> ChannelSecureStore::list(QString prefix) {
    const Value entries = co_await m_channel.invokeMethod("list", prefix);
    Listing listing;
    // The records come in the order of the map they were taken from, so each goes at the end.
    for (const auto& [key, value] : entries.as<Value::Map>()) {
        if (value.isNull())
            listing.damaged.append(key.as<QString>());
        else
            listing.records.emplace_hint(listing.records.end(), key.as<QString>(),
                                         value.as<QString>());
    }
    co_return listing;
}

void serveSecureStore(engine::BinaryMessenger& messenger, SecureStore& store) {
    engine::MethodChannel(messenger, channelName)
        .setMethodCallHandler(std::bind_front(answer, &store));
}

} // namespace veltram::platform
