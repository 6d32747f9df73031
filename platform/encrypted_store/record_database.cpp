#include "platform/encrypted_store/record_database.h"

#include "platform/encrypted_store/store_error.h"
#include "platform/files.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace veltram::platform {
namespace {

constexpr int formatVersion = 1;
constexpr auto systemPlace = "system";
constexpr auto filePlace = "file";

/// Names are UTF-8, where this byte never occurs: it sorts after every continuation of a prefix.
constexpr char beyondText = '\xff';

/// An empty value sealed under this name, which no record can have, tells the right key.
QByteArray keyCheckName() {
    return {1, beyondText};
}

QString textOf(const QByteArray& utf8) {
    // QString::fromUtf8 would drop a leading U+FEFF.
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(utf8);
}

Sqlite openFile(const QString& path) {
    // SQLite would take an empty file for a new database and delete the log beside it.
    if (QFileInfo(path).size() == 0)
        throw storeError(StoreFault::damaged);
    return Sqlite(path);
}

} // namespace

bool RecordDatabase::exists(const QString& path) {
    return fileExists(path) || fileExists(path + "-wal");
}

void RecordDatabase::create(const QString& path, const KeyAddress& address, const QByteArray& key) {
    Sqlite draft;
    draft.run(("PRAGMA user_version = " + QByteArray::number(formatVersion)).constData());
    draft.run(
        "CREATE TABLE master_key(id BLOB NOT NULL, place BLOB NOT NULL, proof BLOB NOT NULL)");
    draft.run("CREATE TABLE records(name BLOB NOT NULL PRIMARY KEY, sealed BLOB NOT NULL)");
    draft.run("INSERT INTO master_key VALUES (?, ?, ?)",
              {address.id.toRfc4122(), address.inSystemStore ? systemPlace : filePlace,
               RecordCipher(key).seal(keyCheckName(), {})});
    writeFileAtomically(path, draft.serialize());
}

RecordDatabase::RecordDatabase(const QString& path) : m_sqlite(openFile(path)) {
    if (m_sqlite.run("PRAGMA user_version").value(0).value(0).toInt() > formatVersion)
        throw storeError(StoreFault::newerFormat);

    const Sqlite::Row row = m_sqlite.run("SELECT id, place, proof FROM master_key").value(0);
    m_keyAddress = {QUuid::fromRfc4122(row.value(0)), row.value(1) == systemPlace};
    m_keyCheck = row.value(2);
    if (m_keyAddress.id.isNull())
        throw storeError(StoreFault::damaged);

    m_sqlite.run("PRAGMA journal_mode = WAL");
    // Every commit reaches the disk before it is reported.
    m_sqlite.run("PRAGMA synchronous = FULL");
}

void RecordDatabase::unlock(const QByteArray& key) {
    const RecordCipher cipher(key);
    if (!cipher.open(keyCheckName(), m_keyCheck))
        throw storeError(StoreFault::wrongKey);
    m_cipher = cipher;
}

std::optional<QString> RecordDatabase::read(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    const auto rows = m_sqlite.run("SELECT sealed FROM records WHERE name = ?", {utf8});
    if (rows.isEmpty())
        return std::nullopt;
    return unseal(utf8, rows.first().first());
}

void RecordDatabase::write(const QString& name, const QString& value) {
    const QByteArray utf8 = name.toUtf8();
    m_sqlite.run("INSERT INTO records VALUES (?1, ?2) ON CONFLICT(name) DO UPDATE SET sealed = ?2",
                 {utf8, m_cipher.value().seal(utf8, value.toUtf8())});
}

void RecordDatabase::remove(const QString& name) {
    m_sqlite.run("DELETE FROM records WHERE name = ?", {name.toUtf8()});
}

SecureStore::Records RecordDatabase::list(const QString& prefix) {
    const QByteArray first = prefix.toUtf8();
    const auto rows = m_sqlite.run("SELECT name, sealed FROM records WHERE name >= ? AND name < ?",
                                   {first, first + beyondText});
    SecureStore::Records records;
    for (const Sqlite::Row& row : rows)
        records.emplace(textOf(row[0]), unseal(row[0], row[1]));
    return records;
}

QString RecordDatabase::unseal(const QByteArray& name, const QByteArray& sealed) const {
    const std::optional<QByteArray> value = m_cipher.value().open(name, sealed);
    if (!value)
        throw storeError(StoreFault::damagedRecord);
    return textOf(*value);
}

} // namespace veltram::platform
