#include "platform/encrypted_store/encrypted_store.h"

#include "engine/runtime/async.h"
#include "platform/encrypted_store/record_database.h"
#include "platform/encrypted_store/store_error.h"
#include "platform/files.h"

#include <QPointer>

#include <variant>

namespace veltram::platform {
namespace {

using engine::runInBackground;

/// Records are only entrusted to a key store that has shown that it gives the key back.
Task<bool> keeps(std::shared_ptr<KeyStore> keys, QUuid id, QByteArray key) {
    try {
        co_await keys->write(id, key);
        const QByteArray kept = co_await keys->read(id);
        co_return kept == key;
    } catch (const PlatformError&) {
        co_return false;
    }
}

Task<std::shared_ptr<RecordDatabase>> openDatabase(QString folder,
                                                   std::shared_ptr<KeyStore> systemKeys) {
    const QString path = folder + "/records.db";
    FileKeyStore keyFiles(folder);

    // Processes take turns here, so the second one finds the database and the key of the first.
    std::optional<FileLock> lock;
    const auto lockAndLook = [&] {
        createPrivateFolder(folder);
        lock.emplace(folder + "/open.lock");
        return RecordDatabase::exists(path);
    };
    const bool exists = co_await runInBackground(lockAndLook, engine::Worker::dedicated);

    if (!exists) {
        // The key is saved first: a crash may leave a key without a database, never the reverse.
        const QByteArray key = RecordCipher::generateKey();
        KeyAddress address{QUuid::createUuid()};
        address.inSystemStore = co_await keeps(systemKeys, address.id, key);
        if (!address.inSystemStore)
            co_await keyFiles.write(address.id, key);
        co_await runInBackground([&] { RecordDatabase::create(path, address, key); });
    }

    const auto database =
        co_await runInBackground([&] { return std::make_shared<RecordDatabase>(path); });
    KeyStore& keys = database->keyAddress().inSystemStore ? *systemKeys : keyFiles;
    database->unlock(co_await keys.read(database->keyAddress().id));
    co_return database;
}

/// Runs `work` on the store's worker and resumes its awaiter in the next turn of the event loop.
template <typename T>
class OnWorker {
public:
    OnWorker(QThreadPool& worker, std::atomic<int>& queued, std::function<T()> work)
        : m_worker(worker), m_queued(queued), m_work(std::move(work)) {}

    bool await_ready() const { return false; }

    void await_suspend(std::coroutine_handle<> awaiter) {
        m_queued.fetch_add(1, std::memory_order_relaxed);
        m_worker.start([this, awaiter] {
            try {
                if constexpr (std::is_void_v<T>)
                    m_work();
                else
                    m_value.emplace(m_work());
            } catch (...) {
                // The worker thread's entry: the failure is carried back to the awaiter.
                m_failure = std::current_exception();
            }
            // After this, a read may use the database on the UI thread.
            m_queued.fetch_sub(1, std::memory_order_release);
            engine::post([awaiter] { awaiter.resume(); });
        });
    }

    T await_resume() {
        if (m_failure)
            std::rethrow_exception(m_failure);
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_value);
    }

private:
    QThreadPool& m_worker;
    std::atomic<int>& m_queued;
    std::function<T()> m_work;
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> m_value;
    std::exception_ptr m_failure;
};

template <typename T>
bool hasFailed(const Task<T>& task) {
    try {
        if (task.isDone())
            task.result();
        return false;
    } catch (...) {
        // Any failure, whatever its type, lets the next call open the store again.
        return true;
    }
}

} // namespace

EncryptedStore::EncryptedStore(QString folder, std::shared_ptr<KeyStore> systemKeys)
    : m_folder(std::move(folder)), m_systemKeys(std::move(systemKeys)) {
    m_worker.setMaxThreadCount(1);
}

EncryptedStore::Opening EncryptedStore::database() {
    if (!m_opening || hasFailed(*m_opening))
        m_opening = openDatabase(m_folder, m_systemKeys);
    return *m_opening;
}

template <typename F>
Task<std::invoke_result_t<F, RecordDatabase&>> EncryptedStore::run(F operation) {
    const QPointer self(this);
    const std::shared_ptr<RecordDatabase> opened = co_await database();
    if (!self)
        throw storeError(StoreFault::inaccessible);
    using Result = std::invoke_result_t<F, RecordDatabase&>;
    OnWorker<Result> onWorker(m_worker, m_queued, [&] { return operation(*opened); });
    co_return co_await onWorker;
}

std::shared_ptr<RecordDatabase> EncryptedStore::idleDatabase() const {
    if (!m_opening || !m_opening->isDone() || hasFailed(*m_opening)
        || m_queued.load(std::memory_order_acquire) != 0)
        return nullptr;
    return m_opening->result();
}

Task<std::optional<QString>> EncryptedStore::read(QString key) {
    // A long record goes to the worker even then, so its opening does not hold up the caller's
    // thread; queued now, it still comes after every change issued before it.
    if (const std::shared_ptr<RecordDatabase> idle = idleDatabase()) {
        if (std::optional<std::optional<QString>> text = idle->readShort(key))
            co_return std::move(*text);
    }
    const auto reading = [key](RecordDatabase& records) { return records.read(key); };
    co_return co_await run(reading);
}

Task<> EncryptedStore::write(QString key, QString value) {
    return run([key, value](RecordDatabase& records) { records.write(key, value); });
}

Task<> EncryptedStore::remove(QString key) {
    return run([key](RecordDatabase& records) { records.remove(key); });
}

Task<> EncryptedStore::rename(QString key, QString target) {
    return run([key, target](RecordDatabase& records) { records.rename(key, target); });
}

Task<SecureStore::Listing> EncryptedStore::list(QString prefix) {
    return run([prefix](RecordDatabase& records) { return records.list(prefix); });
}

Task<QByteArray> EncryptedStore::listPacked(QString prefix) {
    return run([prefix](RecordDatabase& records) { return records.listPacked(prefix); });
}

} // namespace veltram::platform
