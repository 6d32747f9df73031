#include "tests/support/fake_secure_store.h"

#include "engine/runtime/async.h"

namespace veltram::test {

Task<std::optional<QString>> FakeSecureStore::read(QString key) {
    co_await begin(failReads);
    if (damaged.contains(key))
        throw PlatformError("record_damaged", "Запись повреждена");
    const auto record = records.find(key);
    if (record == records.end())
        co_return std::nullopt;
    co_return record->second;
}

Task<> FakeSecureStore::write(QString key, QString value) {
    co_await begin(failWrites);
    records[key] = value;
}

Task<> FakeSecureStore::remove(QString key) {
    co_await begin(failRemovals);
    records.erase(key);
}

Task<FakeSecureStore::Listing> FakeSecureStore::list(QString prefix) {
    co_await begin(failReads);
    Listing found;
    for (const auto& [key, value] : records) {
        if (!key.startsWith(prefix))
            continue;
        if (damaged.contains(key))
            found.damaged.append(key);
        else
            found.records.emplace(key, value);
    }
    co_return found;
}

Completer<> FakeSecureStore::hold() {
    return m_gate.emplace();
}

Task<> FakeSecureStore::begin(bool fail) {
    if (m_gate)
        co_await m_gate->task();
    co_await engine::nextTurn();
    if (fail)
        throw PlatformError("fake", "Хранилище недоступно");
}

} // namespace veltram::test
