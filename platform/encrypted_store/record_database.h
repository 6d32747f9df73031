#pragma once

#include "platform/encrypted_store/record_cipher.h"
#include "platform/encrypted_store/sqlite.h"
#include "platform/secure_store.h"

#include <QUuid>

namespace veltram::platform {

/// Where a database's master key is kept. It is decided once, when the database is created.
struct KeyAddress {
    QUuid id;
    bool inSystemStore = false;
};

/// The file of the encrypted store: one row per record, its name in the clear and its value
/// sealed. Everything blocks and fails with a PlatformError.
class RecordDatabase {
public:
    /// Whether anything of a database is there, however damaged.
    static bool exists(const QString& path);
    /// The file appears complete or not at all, so an incomplete one is always a damaged one.
    static void create(const QString& path, const KeyAddress& address, const QByteArray& key);

    explicit RecordDatabase(const QString& path);

    const KeyAddress& keyAddress() const { return m_keyAddress; }
    /// Accepts only the key the database was created with. Comes before any use of the records.
    void unlock(const QByteArray& key);

    std::optional<QString> read(const QString& name);
    /// What `read` gives, unless the record's sealed value is longer than `shortSealedBytes`:
    /// then nothing, and the record is left unread.
    std::optional<std::optional<QString>> readShort(const QString& name);
    static constexpr qsizetype shortSealedBytes = 64 * 1024;
    void write(const QString& name, const QString& value);
    void remove(const QString& name);
    /// Keeps the sealed value as it is; a record already at `target` is a failure.
    void rename(const QString& name, const QString& target);
    /// A record that cannot be unsealed is named apart.
    SecureStore::Listing list(const QString& prefix);
    /// The same, packed as the names and values are kept.
    QByteArray listPacked(const QString& prefix);

private:
    /// Each record under `prefix` in key order, with its sealed value, valid during the call.
    void forEachRecord(const QString& prefix,
                       const std::function<void(QByteArrayView, QByteArrayView)>& onRecord);
    QString unseal(QByteArrayView name, QByteArrayView sealed) const;

    Sqlite m_sqlite;
    KeyAddress m_keyAddress;
    QByteArray m_keyCheck;
    std::optional<RecordCipher> m_cipher;
};

} // namespace veltram::platform
