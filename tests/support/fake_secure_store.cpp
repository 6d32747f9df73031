#include "tests/support/fake_secure_store.h"

#include "engine/runtime/async.h"

namespace veltram::test {

Task<std::optional<QString>> FakeSecureStore::read(QString key) {
    const auto alive = co_await begin(failReads);
    if (damaged.contains(key))
        throw PlatformError("record_damaged", "Запись повреждена");
    const auto record = records.find(key);
    if (record == records.end())
        co_return std::nullopt;
    co_return record->second;
}

Task<> FakeSecureStore::write(QString key, QString value) {
    const auto alive = co_await begin(failWrites);
    records[key] = value;
}

Task<> FakeSecureStore::remove(QString key) {
    const auto alive = co_await begin(failRemovals);
    records.erase(key);
}

Task<> FakeSecureStore::rename(QString key, QString target) {
    const auto alive = co_await begin(failWrites);
    const auto record = records.find(key);
    if (record == records.end())
        co_return;
    if (records.contains(target))
        throw PlatformError("fake", "Запись уже есть");
    records[target] = record->second;
    records.erase(key);
    // The sealed bytes go as they are: what could not be opened still cannot.
    if (damaged.removeAll(key) > 0)
        damaged.append(target);
}

Task<FakeSecureStore::Listing> FakeSecureStore::list(QString prefix) {
    const auto alive = co_await begin(failReads);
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

Task<std::shared_ptr<FakeSecureStore>> FakeSecureStore::begin(bool fail) {
    const std::weak_ptr<FakeSecureStore> self = weak_from_this();
    const bool shared = !self.expired();
    // Not kept alive here: a store held by nothing but the operations at its gate would never go.
    if (m_gate)
        co_await m_gate->task();
    std::shared_ptr<FakeSecureStore> alive = self.lock();
    if (shared && !alive)
        throw engine::CancelledError();
    co_await engine::nextTurn();
    if (fail)
        throw PlatformError("fake", "Хранилище недоступно");
    co_return alive;
}

} // namespace veltram::test
