#include "platform/encrypted_store/record_database.h"

#include "platform/encrypted_store/store_error.h"
#include "platform/files.h"

#include <QFileInfo>
#include <QSemaphore>
#include <QStringDecoder>
#include <QThreadPool>

#include <algorithm>
#include <cstring>
#include <span>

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

QString textOf(QByteArrayView utf8) {
    // QString::fromUtf8 would drop a leading U+FEFF.
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(utf8);
}

Sqlite openFile(const QString& path) {
    // SQLite would take an empty file for a new database and delete the log beside it.
    if (QFileInfo(path).size() == 0)
        throw storeError(StoreFault::damaged);
    return Sqlite(path);
}

/// SQLite writes whole pages, and takes a file whose last page was cut short for a whole one.
void checkWhole(Sqlite& sqlite, const QString& path) {
    const qint64 pageSize = sqlite.run("PRAGMA page_size").value(0).value(0).toLongLong();
    if (pageSize <= 0 || QFileInfo(path).size() % pageSize != 0)
        throw storeError(StoreFault::damaged);
    if (sqlite.run("PRAGMA quick_check").value(0).value(0) != "ok")
        throw storeError(StoreFault::damaged);
}

KeyAddress keyAddressOf(const QList<Sqlite::Row>& rows) {
    const Sqlite::Row row = rows.value(0);
    const bool whole = rows.size() == 1 && row.size() == 3 && row[0].size() == 16
                       && (row[1] == systemPlace || row[1] == filePlace)
                       && row[2].size() == RecordCipher::sealedSize(0);
    const KeyAddress address{QUuid::fromRfc4122(row.value(0)), row.value(1) == systemPlace};
    if (!whole || address.id.isNull())
        throw storeError(StoreFault::damagedKeyRecord);
    return address;
}

/// A record of a listing whose value waits to be opened in place.
struct SealedRecord {
    qsizetype value;
    qsizetype nameSize;
    qsizetype valueSize;
    std::optional<RecordCipher::Seal> seal;
    bool opened = false;

    /// The packed name stands before the value's length, which stands before the value.
    qsizetype nameOffset() const { return value - qsizetype(sizeof(quint32)) - nameSize; }
};

/// Below this many sealed bytes a listing is opened on the store's thread alone: handing shares
/// out costs more than it saves.
constexpr qsizetype sharedOpeningBytes = 128 * 1024;

/// Threads that open a long listing's values beside the store's own.
QThreadPool& openingHelpers() {
    static QThreadPool* const helpers = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(2);
        pool->setObjectName("store listing");
        return pool;
    }();
    return *helpers;
}

/// Runs `open` over `records` in shares: one on this thread and, for a long listing, one on each
/// helper. Returns when all are done.
template <typename Open>
void openInShares(std::vector<SealedRecord>& records, qsizetype sealedBytes, const Open& open) {
    QThreadPool& helpers = openingHelpers();
    const int shares = sealedBytes < sharedOpeningBytes ? 1 : helpers.maxThreadCount() + 1;
    const auto share = [&](int index) {
        const size_t first = records.size() * index / shares;
        const size_t end = records.size() * (index + 1) / shares;
        return std::span(records).subspan(first, end - first);
    };
    QSemaphore done;
    for (int index = 1; index < shares; ++index) {
        helpers.start([&, index] {
            open(share(index));
            done.release();
        });
    }
    open(share(0));
    done.acquire(shares - 1);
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
    // Nothing goes into the file, not even what its log holds, before it has shown it is whole.
    m_sqlite.setCheckpointOnClose(false);
    checkWhole(m_sqlite, path);
    if (m_sqlite.run("PRAGMA user_version").value(0).value(0).toInt() > formatVersion)
        throw storeError(StoreFault::newerFormat);

    const auto keyRows = m_sqlite.run("SELECT id, place, proof FROM master_key");
    m_keyAddress = keyAddressOf(keyRows);
    m_keyCheck = keyRows[0][2];

    m_sqlite.run("PRAGMA journal_mode = WAL");
    // Every commit reaches the disk before it is reported.
    m_sqlite.run("PRAGMA synchronous = FULL");
}

void RecordDatabase::unlock(const QByteArray& key) {
    const RecordCipher cipher(key);
    if (!cipher.open(keyCheckName(), m_keyCheck)) {
        // A key that opens a record is the right one, and then it is its proof that was changed.
        const Sqlite::Row record =
            m_sqlite.run("SELECT name, sealed FROM records LIMIT 1").value(0);
        if (!record.isEmpty() && cipher.open(record[0], record[1]))
            throw storeError(StoreFault::damagedKeyRecord);
        throw storeError(StoreFault::wrongKey);
    }
    m_cipher = cipher;
    m_sqlite.setCheckpointOnClose(true);
}

std::optional<QString> RecordDatabase::read(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    std::optional<QString> text;
    m_sqlite.forEachRow("SELECT sealed FROM records WHERE name = ?", {utf8},
                        [&](const Sqlite::Cursor& row) { text = unseal(utf8, row.column(0)); });
    return text;
}

std::optional<std::optional<QString>> RecordDatabase::readShort(const QString& name) {
    // length() of a blob is read from the row's header, so a long value's pages stay on the disk.
    // A sealed value has at least its nonce and tag: an empty column is one left unread.
    static_assert(shortSealedBytes == 65536);
    const QByteArray utf8 = name.toUtf8();
    std::optional<std::optional<QString>> text = std::optional<QString>();
    m_sqlite.forEachRow(
        "SELECT CASE WHEN length(sealed) <= 65536 THEN sealed END FROM records WHERE name = ?",
        {utf8}, [&](const Sqlite::Cursor& row) {
            const QByteArrayView sealed = row.column(0);
            if (sealed.isEmpty())
                text.reset();
            else
                text.emplace(unseal(utf8, sealed));
        });
    return text;
}

void RecordDatabase::write(const QString& name, const QString& value) {
    const QByteArray utf8 = name.toUtf8();
    m_sqlite.forEachRow(
        "INSERT INTO records VALUES (?1, ?2) ON CONFLICT(name) DO UPDATE SET sealed = ?2",
        {utf8, m_cipher.value().seal(utf8, value.toUtf8())}, [](const Sqlite::Cursor&) {});
}

void RecordDatabase::remove(const QString& name) {
    m_sqlite.forEachRow("DELETE FROM records WHERE name = ?", {name.toUtf8()},
                        [](const Sqlite::Cursor&) {});
}

void RecordDatabase::rename(const QString& name, const QString& target) {
    m_sqlite.forEachRow("UPDATE records SET name = ?2 WHERE name = ?1",
                        {name.toUtf8(), target.toUtf8()}, [](const Sqlite::Cursor&) {});
}

SecureStore::Listing RecordDatabase::list(const QString& prefix) {
    const RecordCipher& cipher = m_cipher.value();
    SecureStore::Listing listing;
    QByteArray value;
    forEachRecord(prefix, [&](QByteArrayView name, QByteArrayView sealed) {
        if (cipher.open(name, sealed, value))
            listing.records.emplace_hint(listing.records.end(), textOf(name), textOf(value));
        else
            listing.damaged.append(textOf(name));
    });
    return listing;
}

QByteArray RecordDatabase::listPacked(const QString& prefix) {
    // The values are copied out as they are read and opened in place afterwards, a share of them
    // on each helper: opening takes most of a long listing's time.
    PackedListingWriter packed;
    std::vector<SealedRecord> records;
    qsizetype sealedBytes = 0;
    forEachRecord(prefix, [&](QByteArrayView name, QByteArrayView sealed) {
        const qsizetype size = std::max<qsizetype>(RecordCipher::openedSize(sealed.size()), 0);
        const qsizetype value = packed.addRecord(name, size);
        SealedRecord& record = records.emplace_back(SealedRecord{value, name.size(), size});
        if (sealed.size() >= RecordCipher::sealedSize(0))
            record.seal = RecordCipher::detach(sealed, packed.data() + value);
        sealedBytes += sealed.size();
    });

    const RecordCipher& cipher = m_cipher.value();
    char* const bytes = packed.data();
    const auto open = [&](std::span<SealedRecord> share) {
        for (SealedRecord& record : share) {
            const QByteArrayView name(bytes + record.nameOffset(), record.nameSize);
            record.opened =
                record.seal
                && cipher.openInPlace(name, *record.seal, bytes + record.value, record.valueSize);
        }
    };
    openInShares(records, sealedBytes, open);

    if (std::ranges::all_of(records, &SealedRecord::opened))
        return std::move(packed).finish();
    // Rare: a damaged record is named apart, and the others are packed anew without it.
    PackedListingWriter kept;
    for (const SealedRecord& record : records) {
        const QByteArrayView name(bytes + record.nameOffset(), record.nameSize);
        if (!record.opened) {
            kept.addDamaged(name);
            continue;
        }
        const qsizetype value = kept.addRecord(name, record.valueSize);
        std::memcpy(kept.data() + value, bytes + record.value, record.valueSize);
    }
    return std::move(kept).finish();
}

void RecordDatabase::forEachRecord(
    const QString& prefix, const std::function<void(QByteArrayView, QByteArrayView)>& onRecord) {
    const QByteArray first = prefix.toUtf8();
    const QByteArray last = first + beyondText;
    m_sqlite.forEachRow("SELECT name, sealed FROM records WHERE name >= ? AND name < ?",
                        {first, last},
                        [&](const Sqlite::Cursor& row) { onRecord(row.column(0), row.column(1)); });
}

QString RecordDatabase::unseal(QByteArrayView name, QByteArrayView sealed) const {
    const std::optional<QByteArray> value = m_cipher.value().open(name, sealed);
    if (!value)
        throw storeError(StoreFault::damagedRecord);
    return textOf(*value);
}

} // namespace veltram::platform
