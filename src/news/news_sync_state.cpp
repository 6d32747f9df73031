/*
 * Translates the stored news marks and reading spots into sync records and back. Two rule structs
 * offer the sync template the same kind of static functions: unpack() turns a stored entry into
 * records, check() validates a record, and pack() builds stored entries from records. All marks of
 * a reader share one JSON entry that fans out into many records, while each spot maps to one
 * record. Malformed data is refused, except for a stored spot, which is left out.
 */
#include "news/news_sync_state.h"

#include "data/json_members.h"
#include "news/news_reader.h"
#include "news/news_reading_model.h"
#include "sync/sync_rules.h"

namespace veltram {
namespace {

QString marksKey(const QString& hash) {
    return QString::fromLatin1(NewsReader::marksPrefix) + hash;
}

QString spotsKey(const QString& hash) {
    // The closing dot ends the hash, so the prefix for "ab" does not match keys of a reader "abc".
    return QString::fromLatin1(newsReading::spotPrefix) + hash + u'.';
}

/// The id of a record "<family>:<id>" whose text is "1".
QString markedId(const QString& key, const QString& value) {
    const QStringList parts = key.split(u':');
    // Exactly one colon is allowed: "read:7" yields "7", while "read:a:b" has three parts and is
    // refused.
    if (parts.size() != 2 || value != u"1")
        refuseSyncRecord();
    return parts.last();
}

} // namespace

struct NewsMarksRules {
    static bool stores(const QString& hash, const QString& key) { return key == marksKey(hash); }

    static SyncRecordMap unpack(const QString&, const QString&, const QString& text) {
        const Json marks = decodeJson(text);
        if (!marks.is_object())
            refuseSyncRecord();
        const QStringList read = syncTextList(jsonMember(marks, "read"), "read");
        const QStringList favorites = syncTextList(jsonMember(marks, "favorites"), "favorites");
        const QString one = QStringLiteral("1");
        SyncRecordMap records;
        for (const QString& id : read)
            records.insert(QStringLiteral("read:") + id, one);
        for (const QString& id : favorites)
            records.insert(QStringLiteral("favorite:") + id, one);
        return records;
    }

    static bool packs(const QString& key) {
        const QString family = syncFamilyOf(key);
        return family == u"read" || family == u"favorite";
    }

    static void check(const QString& key, const QString& value) { markedId(key, value); }

    static SyncRecordMap pack(const QString& hash, const SyncRecordMap& records) {
        // With no records there is no entry at all, rather than one holding two empty lists.
        if (records.isEmpty())
            return {};
        Json read = Json::array();
        Json favorites = Json::array();
        for (const auto& [key, value] : records)
            (syncFamilyOf(key) == u"read" ? read : favorites).push_back(markedId(key, value));
        Json marks = Json::object();
        marks["read"] = std::move(read);
        marks["favorites"] = std::move(favorites);
        return {{marksKey(hash), encodeJson(marks)}};
    }
};

struct NewsSpotRules {
    static bool stores(const QString& hash, const QString& key) {
        const QString prefix = spotsKey(hash);
        // The rest of the key must itself be a valid id, so an entry that merely shares the prefix
        // is not claimed.
        return key.startsWith(prefix) && isSyncId(key.mid(prefix.size()));
    }

    static SyncRecordMap unpack(const QString& hash, const QString& key, const QString& text) {
        // Swaps the storage prefix for the record family: the prefix followed by "42" becomes
        // "spot:42". pack() does the reverse.
        const QString record = QStringLiteral("spot:") + key.mid(spotsKey(hash).size());
        try {
            check(record, text);
        } catch (const FormatError&) {
            // A spot that lost its shape only ever opened the text at its top, and as a record it
            // would stop the whole sync: it stays on the device, left out, until a spot of the same
            // publication from another device takes its place.
            return {};
        }
        return {{record, text}};
    }

    static bool packs(const QString& key) { return syncFamilyOf(key) == u"spot"; }

    static void check(const QString& key, const QString& value) {
        const QStringList halves = value.split(u':');
        // The number of halves is tested before they are used, and the first must be a digest. A
        // value with no colon or with two is refused.
        if (key.count(u':') != 1 || halves.size() != 2 || !isSyncDigest(halves.first()))
            refuseSyncRecord();
        const std::optional<double> share = syncDecimal(halves.last());
        // Both ends are excluded: a share of 0.35 passes, while 0 and 1 are refused.
        if (!share || *share <= 0 || *share >= 1)
            refuseSyncRecord();
    }

    static SyncRecordMap pack(const QString& hash, const SyncRecordMap& records) {
        SyncRecordMap entries;
        for (const auto& [key, value] : records) {
            // Here a bad record is refused outright, unlike in unpack(), so a malformed spot is
            // not written to the device.
            check(key, value);
            entries.insert(spotsKey(hash) + key.section(u':', 1), value);
        }
        return entries;
    }

    // The unnamed third argument plays no part in the decision. For a spot the device's value is
    // the outcome even when it is empty, which differs from the outer nullopt returned for other
    // keys, where nothing is decided here.
    static std::optional<SyncSettled> settle(const QString& key,
                                             const std::optional<QString>& device,
                                             const std::optional<QString>&) {
        if (key.startsWith(u"spot:"))
            return SyncSettled{device};
        return std::nullopt;
    }
};

// The header only declares the rule structs. Here they are complete, so the template's members can
// be instantiated for them.
template class SyncReaderStateOf<NewsMarksRules>;
template class SyncReaderStateOf<NewsSpotRules>;

} // namespace veltram
