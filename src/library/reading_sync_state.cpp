/*
 * Turns the stored reading state and video places of one reader into flat key-and-value sync
 * records, and builds the stored values back from such records. The two rule structs are stateless
 * parameters of `SyncReaderStateOf`: `stores` picks the store keys they handle, `unpack` splits a
 * stored value and `pack` joins records again. `check` and `pack` share one parser per struct,
 * `addReading` or `addVideo`, so a record that passes alone is read the same way when it is
 * packed. What a record key means is therefore written in `unpack` and read in that parser, and
 * the two have to change together.
 */
#include "library/reading_sync_state.h"

#include "data/json_members.h"
#include "engine/runtime/text_checks.h"
#include "library/article_video_notes.h"
#include "library/reading_places.h"
#include "sync/sync_rules.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace veltram {
namespace {

using namespace sync_format;

/// The longest note a mark carries, in characters.
constexpr qsizetype noteLimit = 4'000;
/// A week, in seconds: the furthest a video position or mark reaches.
constexpr qint64 videoLimit = 604'800;
/// The most marks of one video.
constexpr qsizetype marksLimit = 50'000;

QString readingKey(const QString& hash) {
    return QString::fromLatin1(ReadingPlaceStore::prefix) + hash;
}

// The closing dot ends the hash, so a prefix test cannot match a longer hash that merely begins
// with this one. What follows the dot is the video's digest.
QString videoKey(const QString& hash) {
    return QString::fromLatin1(ArticleVideoStore::prefix) + hash + u'.';
}

/// The shortest decimal that reads back the same double, "0" and "1" for the ends.
QString fractionText(double value) {
    // Negative zero compares equal to 0 and so also becomes "0".
    if (value == 0)
        return QStringLiteral("0");
    if (value == 1)
        return QStringLiteral("1");
    return encodeJson(Json(value));
}

// Used where the key alone carries the information. A single permitted value keeps two devices
// from holding different texts for the same fact.
void requireOne(const QString& value) {
    if (value != u"1")
        refuseSyncRecord();
}

/// The key's parts, which must be `count`.
QStringList partsOf(const QString& key, qsizetype count) {
    // "cue:<digest>:75" gives three parts. A further colon inside an id raises the count, so such
    // a key is refused instead of being cut at the wrong place.
    QStringList parts = key.split(u':');
    if (parts.size() != count)
        refuseSyncRecord();
    return parts;
}

/// Adds the checked record to the places.
void addReading(ReadingPlaces& places, const QString& key, const QString& value) {
    // The lines after a refusal use the value just tested, such as `*at` or `*mark`, so this
    // relies on `refuseSyncRecord` not returning. A family other than the first three is read as a
    // note; `packs` is what names the four families.
    const QString family = syncFamilyOf(key);
    const QStringList parts = partsOf(key, family == u"history" ? 1 : 2);
    // A history key has one part, so here `id` is the word "history" and that branch leaves it
    // unused.
    const QString& id = parts.last();
    if (family == u"bookmark") {
        requireOne(value);
        places.bookmarks.append(id);
    } else if (family == u"history") {
        const QStringList ids = syncTextList(decodeJson(value), "history");
        // From 1 to 50 ids pass; a list of 51 is refused, not shortened. An empty list is refused
        // too, which is why `unpack` writes no history record for one.
        if (ids.isEmpty() || ids.size() > ReadingPlaces::historyLimit
            || !std::ranges::all_of(ids, isSyncId))
            refuseSyncRecord();
        places.history = ids;
        // The material opened last has no record of its own: it is restored from the newest id of
        // the history, and stays unset when no history record comes.
        places.last = ids.first();
    } else if (family == u"place") {
        const auto at = syncDecimal(value);
        if (!at || *at < 0 || *at > 1)
            refuseSyncRecord();
        places.positions.append({id, *at});
    } else {
        const auto mark = ReadingMark::read(decodeJson(value));
        // The mark's key stands both in the record key and in the JSON, and the two must agree.
        // The note is measured in code points, not UTF-16 units, so an emoji outside the basic
        // plane counts once although `QString::size` would count it twice.
        if (!mark || mark->key() != id || !isSyncId(mark->id())
            || mark->note().toStdU32String().size() > size_t(noteLimit))
            refuseSyncRecord();
        places.marks.append(*mark);
    }
}

/// A position or a mark of a video, in whole seconds.
std::optional<qint64> second(const QString& text) {
    // Six digits at most keep the number far below overflow; the limit then decides, so 604800
    // passes and 604801 does not.
    static const engine::WholeTextPattern pattern(QStringLiteral("\\d{1,6}"));
    if (!pattern.matches(text))
        return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value > videoLimit)
        return std::nullopt;
    return value;
}

/// The videos' positions and marks, in the order their records come.
struct VideoPlaces {
    // Each digest once, in the order first met. The hashes below have no dependable order, so this
    // list supplies it.
    QStringList videos;
    QHash<QString, qint64> positions;
    // A set drops repeated seconds and keeps the rest ascending, which fixes the order `pack`
    // writes.
    QHash<QString, std::set<qint64>> marks;
};

// The second sits in different places: for "video:<digest>" it is the value, for "cue:<digest>:75"
// it is the last part of the key and the value must be "1".
void addVideo(VideoPlaces& places, const QString& key, const QString& value) {
    const bool cue = syncFamilyOf(key) == u"cue";
    const QStringList parts = partsOf(key, cue ? 3 : 2);
    const QString& digest = parts.at(1);
    if (!isSyncDigest(digest))
        refuseSyncRecord();
    const auto at = second(cue ? parts.last() : value);
    if (!at)
        refuseSyncRecord();
    if (cue)
        requireOne(value);
    // This has to come before the inserts below: once the digest is in either hash it counts as
    // known and would be missing from `videos`.
    if (!places.positions.contains(digest) && !places.marks.contains(digest))
        places.videos.append(digest);
    if (cue)
        places.marks[digest].insert(*at);
    else
        places.positions.insert(digest, *at);
}

} // namespace

struct ReadingRules {
    // A reader has one reading record, so the whole key must match, unlike the prefix test for
    // videos.
    static bool stores(const QString& hash, const QString& key) { return key == readingKey(hash); }

    static SyncRecordMap unpack(const QString&, const QString&, const QString& text) {
        // The text is parsed here as well as in `ReadingPlaces::decode`, because decoding skips
        // what it cannot read and only the raw JSON shows how much was there.
        const Json stored = decodeJson(text);
        if (!stored.is_object())
            refuseSyncRecord();
        const ReadingPlaces places = ReadingPlaces::decode(text);
        // A stored mark that does not read would be lost on the way back.
        const Json& marks = jsonMember(stored, "marks");
        // Three stored marks of which two decode refuse the whole record. A `marks` member that is
        // no array counts as 0.
        if ((marks.is_array() ? qsizetype(marks.size()) : 0) != places.marks.size())
            refuseSyncRecord();
        const QString one = QStringLiteral("1");
        SyncRecordMap records;
        if (!places.history.isEmpty()) {
            Json history = Json::array();
            for (const QString& id : places.history)
                history.push_back(id);
            records.insert(QStringLiteral("history"), encodeJson(history));
        }
        // Bookmarks and positions carry no index, so `pack` restores them in the order the records
        // are iterated, not in the order they were added.
        for (const QString& id : places.bookmarks)
            records.insert(QStringLiteral("bookmark:") + id, one);
        for (const ReadingPosition& position : places.positions)
            records.insert(QStringLiteral("place:") + position.id, fractionText(position.at));
        for (const ReadingMark& mark : places.marks) {
            Json value = mark.toJson();
            // With `at` from 0 to 1 this holds only at the two ends, which are then written as the
            // integers 0 and 1; 0.5 stays a double.
            if (mark.at() == std::trunc(mark.at()))
                value["at"] = qint64(mark.at());
            records.insert(QStringLiteral("note:") + mark.key(), encodeJson(value));
        }
        return records;
    }

    static bool packs(const QString& key) {
        const QString family = syncFamilyOf(key);
        return family == u"history" || family == u"bookmark" || family == u"place"
               || family == u"note";
    }

    // Parses into a throwaway object; the record is good when nothing refuses it.
    static void check(const QString& key, const QString& value) {
        ReadingPlaces places;
        addReading(places, key, value);
    }

    static SyncRecordMap pack(const QString& hash, const SyncRecordMap& records) {
        // No records give no stored entry at all, instead of an entry holding empty places.
        if (records.isEmpty())
            return {};
        ReadingPlaces places;
        for (const auto& [key, value] : records)
            addReading(places, key, value);
        // Newest first, as the store keeps marks. Keys are compared as text, which agrees with
        // their time order while they have the same number of digits.
        std::ranges::sort(places.marks, std::greater(), &ReadingMark::key);
        return {{readingKey(hash), places.encode()}};
    }

    // Bookmarks have no label and fall through to none.
    static std::optional<QString> label(const QString& key) {
        if (key.startsWith(u"note:"))
            return QStringLiteral("Запись в статье");
        if (key.startsWith(u"place:"))
            return QStringLiteral("Место чтения");
        if (key == u"history")
            return QStringLiteral("История чтения");
        return std::nullopt;
    }

    static std::optional<SyncPreview> preview(const QString& key, const QString& text) {
        SyncPreview preview;
        if (key.startsWith(u"place:")) {
            bool ok = false;
            const double share = text.toDouble(&ok);
            if (!ok)
                refuse();
            preview.title = percent(Json(share));
            return preview;
        }
        if (key == u"history") {
            const Json record = decodeJson(text);
            if (!record.is_array())
                return std::nullopt;
            preview.title = QStringLiteral("Записей · ") + QString::number(record.size());
            return preview;
        }
        if (!key.startsWith(u"note:"))
            return std::nullopt;
        Json record = decodeJson(text);
        // A note that is JSON but no object is previewed as an empty one: it shows no fields and
        // takes the default title.
        if (!record.is_object())
            record = Json::object();
        if (const Json& at = jsonMember(record, "at"); at.is_number())
            preview.fields.append({QStringLiteral("Место в статье"), percent(at)});
        // Blocks and offsets are counted from 0 and shown from 1, so block 0 appears as paragraph
        // 1.
        if (const Json& block = jsonMember(record, "block"); block.is_number_integer())
            preview.fields.append(
                {QStringLiteral("Абзац"), QString::number(block.get<qint64>() + 1)});
        if (const Json& offset = jsonMember(record, "offset"); offset.is_number_integer())
            preview.fields.append(
                {QStringLiteral("Знак"), QString::number(offset.get<qint64>() + 1)});
        preview.title = textOf(record, "note").value_or(QStringLiteral("Отметка места"));
        return preview;
    }

    /// The device's place stands; two histories join, the device's first, up to
    /// `ReadingPlaces::historyLimit`.
    static std::optional<SyncSettled> settle(const QString& key,
                                             const std::optional<QString>& device,
                                             const std::optional<QString>& cloud) {
        // The device's side wins even when it is absent, since an empty `device` is passed on as
        // it is.
        if (key.startsWith(u"place:"))
            return SyncSettled{device};
        // Joining needs both sides. With one missing, as with bookmarks and notes, this gives no
        // decision.
        if (key == u"history" && device && cloud)
            return SyncSettled{historyUnion(*device, *cloud)};
        return std::nullopt;
    }

    /// Both lists' ids, the device's first, each once, at most `ReadingPlaces::historyLimit`; the
    /// FormatError "История чтения имеет неизвестный формат" for a text that is no JSON list.
    static QString historyUnion(const QString& device, const QString& cloud) {
        const Json mine = decodeJson(device);
        const Json theirs = decodeJson(cloud);
        if (!mine.is_array() || !theirs.is_array())
            throw FormatError(QStringLiteral("История чтения имеет неизвестный формат"));
        Json merged = Json::array();
        for (const Json* list : {&mine, &theirs}) {
            for (const Json& item : *list) {
                // The break leaves only the inner loop, but a full list stops the second pass at
                // its first item too. Device [a, b] and cloud [b, c] give [a, b, c]; 50 different
                // device ids leave no room for the cloud's.
                if (std::ssize(merged) >= ReadingPlaces::historyLimit)
                    break;
                if (std::find(merged.begin(), merged.end(), item) == merged.end())
                    merged.push_back(item);
            }
        }
        return encodeJson(merged);
    }
};

struct VideoRules {
    static bool stores(const QString& hash, const QString& key) {
        const QString prefix = videoKey(hash);
        // Each video has its own stored record, so one reader matches many keys, told apart by the
        // digest after the prefix.
        return key.startsWith(prefix) && isSyncDigest(key.mid(prefix.size()));
    }

    static SyncRecordMap unpack(const QString& hash, const QString& key, const QString& text) {
        // The digest is cut out by length without a test, so the key must be one that `stores`
        // accepts.
        const QString digest = key.mid(videoKey(hash).size());
        const Json stored = decodeJson(text);
        if (!stored.is_object())
            refuseSyncRecord();
        SyncRecordMap records;
        // A null position makes no record; `pack` writes that null for a video that has marks
        // only.
        if (const Json& at = jsonMember(stored, "second"); !at.is_null())
            records.insert(QStringLiteral("video:") + digest, encodeJson(at));
        const Json& marks = jsonMember(stored, "marks");
        if (!marks.is_null() && !marks.is_array())
            refuseSyncRecord();
        // The mark's second goes into the key, so a mark at 75 becomes "cue:<digest>:75" and each
        // mark syncs separately.
        for (const Json& mark : marks)
            records.insert(QStringLiteral("cue:") + digest + u':' + encodeJson(mark),
                           QStringLiteral("1"));
        return records;
    }

    static bool packs(const QString& key) {
        const QString family = syncFamilyOf(key);
        return family == u"video" || family == u"cue";
    }

    // Sees one record at a time, so the limit on the marks of a video can only be tested in
    // `pack`.
    static void check(const QString& key, const QString& value) {
        VideoPlaces places;
        addVideo(places, key, value);
    }

    static SyncRecordMap pack(const QString& hash, const SyncRecordMap& records) {
        VideoPlaces places;
        for (const auto& [key, value] : records)
            addVideo(places, key, value);
        // Videos with a position first, in record order, then those with marks only.
        QStringList videos;
        for (const QString& digest : places.videos) {
            if (places.positions.contains(digest))
                videos.append(digest);
        }
        for (const QString& digest : places.videos) {
            if (!places.positions.contains(digest))
                videos.append(digest);
        }
        SyncRecordMap entries;
        for (const QString& digest : videos) {
            // A video with a position only gets an empty set here, and so an empty `marks` array.
            const std::set<qint64> marks = places.marks.value(digest);
            if (qsizetype(marks.size()) > marksLimit)
                refuseSyncRecord();
            Json value = Json::object();
            value["second"] =
                places.positions.contains(digest) ? Json(places.positions.value(digest)) : Json();
            value["marks"] = Json::array();
            // Ascending whatever the record order: cues at 90 and 15 are stored as [15, 90].
            for (const qint64 mark : marks)
                value["marks"].push_back(mark);
            entries.insert(videoKey(hash) + digest, encodeJson(value));
        }
        return entries;
    }

    static std::optional<QString> label(const QString& key) {
        if (key.startsWith(u"video:"))
            return QStringLiteral("Место в видео");
        return std::nullopt;
    }

    static std::optional<SyncPreview> preview(const QString& key, const QString& text) {
        if (!key.startsWith(u"video:"))
            return std::nullopt;
        SyncPreview preview;
        // The value is shown as it stands, so "90" reads "90 с".
        preview.title = text + QStringLiteral(" с");
        return preview;
    }

    /// The device's position stands.
    static std::optional<SyncSettled> settle(const QString& key,
                                             const std::optional<QString>& device,
                                             const std::optional<QString>&) {
        if (key.startsWith(u"video:"))
            return SyncSettled{device};
        return std::nullopt;
    }
};

// The header only declares the two rule structs, so the templates are instantiated here, where
// both are complete.
template class SyncReaderStateOf<ReadingRules>;
template class SyncReaderStateOf<VideoRules>;

} // namespace veltram
