#include "platform/encrypted_store/encrypted_store.h"

#include "engine/runtime/async.h"
#include "platform/encrypted_store/record_database.h"
#include "platform/encrypted_store/store_error.h"
#include "platform/files.h"

#include <QPointer>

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

template <typename T>
bool hasFailed(const Task<T>& task) {
    try {
        if (task.isDone())
            task.result();
        return false;
    } catch (...) {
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
    co_return co_await runInBackground([&] { return operation(*opened); }, &m_worker);
}

Task<std::optional<QString>> EncryptedStore::read(QString key) {
    return run([key](RecordDatabase& records) { return records.read(key); });
}

Task<> EncryptedStore::write(QString key, QString value) {
    return run([key, value](RecordDatabase& records) { records.write(key, value); });
}

Task<> EncryptedStore::remove(QString key) {
    return run([key](RecordDatabase& records) { records.remove(key); });
}

Task<SecureStore::Listing> EncryptedStore::list(QString prefix) {
    return run([prefix](RecordDatabase& records) { return records.list(prefix); });
}

} // namespace veltram::platform
