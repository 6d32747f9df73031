#pragma once

// The sync record map: every record of the profile under its key, in the text both devices write
// for it, and the fingerprints the ledger keeps of them.

#include "data/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace veltram {

/// An ordered map of record key to record text. Keys are unique and keep the place where they
/// were first inserted; the order decides what is visited and packed first.
class SyncRecordMap {
public:
    using Entry = std::pair<QString, QString>;

    SyncRecordMap() = default;
    SyncRecordMap(std::initializer_list<Entry> entries);

    /// Adds the record, or replaces the text of the key in its place.
    void insert(const QString& key, const QString& text);
    const QString* find(const QString& key) const;
    std::optional<QString> value(const QString& key) const;
    bool contains(const QString& key) const { return m_index.contains(key); }

    const QList<Entry>& entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    /// Those of the records whose key passes the test, in order.
    template <typename Test>
    SyncRecordMap filtered(Test test) const {
        SyncRecordMap kept;
        for (const Entry& entry : m_entries) {
            if (test(entry.first))
                kept.insert(entry.first, entry.second);
        }
        return kept;
    }

    /// The same keys with the same texts, whatever their order.
    bool operator==(const SyncRecordMap& other) const;

    /// The keys whose text differs in `after`: those of this map that it changes or lacks, in
    /// this map's order, then those it adds, in its own.
    QStringList changedIn(const SyncRecordMap& after) const;

private:
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index;
};

/// Record key to the fingerprint both sides agreed on.
using SyncBase = QHash<QString, QString>;

/// Key to fingerprint, in the order of the map.
using SyncFingerprints = QList<std::pair<QString, QString>>;

/// SHA-256 of the text's UTF-8, as 64 lowercase hexadecimal digits.
QString syncFingerprint(const QString& text);
SyncFingerprints syncFingerprints(const SyncRecordMap& records);

/// The fewest bytes the text takes as a JSON string in UTF-8, its quotes included: the very size
/// the project's writer gives it, unless it holds half of a surrogate pair, which counts as the
/// one byte it may become.
qsizetype leastSyncTextSize(QStringView text);

/// What a run needs of a record to tell whether it changed since the last agreement and whether
/// a map of it can fit, without its text.
struct SyncRecordDigest {
    QString key;
    /// `syncFingerprint` of its text.
    QString fingerprint;
    /// `leastSyncTextSize` of its text.
    qsizetype leastSize = 0;

    bool operator==(const SyncRecordDigest&) const = default;
};
using SyncDigests = QList<SyncRecordDigest>;

/// The one text of a journal value that every device writes: the value normalised by
/// `normalizeSyncValue` and written compactly by the project's JSON writer.
QString canonicalSyncJson(Json value);

/// A number must be finite and within 2^53 − 1; a whole double becomes that integer, so 72.0 is
/// written 72. Else the FormatError "Некорректное число в журнале".
Json normalizeSyncValue(Json value);

/// The most bytes a write's body may take: a map over it is never sent.
inline constexpr qsizetype maxSyncBodyBytes = 8388608;

/// The largest integer that every device reads back exactly.
inline constexpr qint64 maxSyncInteger = 9007199254740991;

} // namespace veltram
