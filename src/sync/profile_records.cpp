#include "sync/profile_records.h"

#include "data/browser_records_native.h"
#include "data/json_members.h"
#include "engine/runtime/errors.h"
#include "engine/runtime/text_checks.h"
#include "library/reading_places.h"
#include "platform/service.h"
#include "workspace/personal_workspace.h"

#include <QSet>

#include <set>

namespace veltram {
namespace {

constexpr qsizetype keyLimit = 160;
constexpr qint64 videoLimit = 604'800;
constexpr qsizetype marksLimit = 50'000;
constexpr qsizetype noteLimit = 4'000;

[[noreturn]] void failFormat() {
    throw FormatError(QStringLiteral("Неизвестный формат личной записи"));
}

[[noreturn]] void failFamily() {
    throw FormatError(QStringLiteral("Обновите приложение для чтения этих записей"));
}

bool matches(const engine::WholeTextPattern& pattern, const QString& text) {
    return pattern.matches(text);
}

bool isDigest(const QString& text) {
    static const engine::WholeTextPattern pattern(QStringLiteral("[a-f0-9]{64}"));
    return matches(pattern, text);
}

std::shared_ptr<SyncSetting> settingOf(const QList<std::shared_ptr<SyncSetting>>& settings,
                                       const QString& name) {
    for (const auto& setting : settings) {
        if (setting->names(name))
            return setting;
    }
    return nullptr;
}

std::shared_ptr<SyncSetting> packerOf(const QList<std::shared_ptr<SyncSetting>>& settings,
                                      const QString& name) {
    for (const auto& setting : settings) {
        if (setting->packsInto(name))
            return setting;
    }
    return nullptr;
}

std::shared_ptr<SyncSetting> packedBy(const QList<std::shared_ptr<SyncSetting>>& settings,
                                      const QString& key) {
    for (const auto& setting : settings) {
        if (setting->packs(key))
            return setting;
    }
    return nullptr;
}

/// The shortest decimal that reads back the same double, "0" and "1" for the ends.
QString fractionText(double value) {
    if (value == 0)
        return QStringLiteral("0");
    if (value == 1)
        return QStringLiteral("1");
    return encodeJson(Json(value));
}

std::optional<double> decimal(const QString& text) {
    static const engine::WholeTextPattern pattern(
        QStringLiteral("-?\\d+(?:\\.\\d+)?(?:[eE][-+]?\\d+)?"));
    if (!matches(pattern, text))
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> second(const QString& text) {
    static const engine::WholeTextPattern pattern(QStringLiteral("\\d{1,6}"));
    if (!matches(pattern, text))
        return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value > videoLimit)
        return std::nullopt;
    return value;
}

QStringList textList(const Json& list, std::string_view member) {
    if (!list.is_array())
        throw JsonTypeError(member);
    QStringList texts;
    for (const Json& item : list) {
        if (!item.is_string())
            throw JsonTypeError(member);
        texts.append(item.get<QString>());
    }
    return texts;
}

bool isSharedKey(const QString& hash, const QString& key) {
    if (key == QStringLiteral("veltram.reading.v1.") + hash
        || key == QStringLiteral("veltram.news.marks.v1.") + hash)
        return true;
    const QString video = QStringLiteral("veltram.video.v2.") + hash + u'.';
    if (key.startsWith(video))
        return isDigest(key.mid(video.size()));
    const QString spot = QStringLiteral("veltram.news.spot.v1.") + hash + u'.';
    return key.startsWith(spot) && isSyncId(key.mid(spot.size()));
}

/// What the settings and reading records pack into, gathered over the whole map.
struct Packing {
    SyncRecordMap entries;
    QHash<const SyncSetting*, SyncRecordMap> packed;
    QStringList read;
    QStringList favorites;
    ReadingPlaces places;
    bool reading = false;
    QStringList videos;
    QHash<QString, qint64> positions;
    QHash<QString, std::set<qint64>> marks;
};

} // namespace

[[noreturn]] void failAthlete() {
    throw FormatError(QString::fromUtf8(syncAthleteRefused));
}

ProfileRecords::ProfileRecords(QString origin, QString accountId, bool athlete,
                               std::optional<QList<std::shared_ptr<SyncJournal>>> journals)
    : m_hash(veltram::readerHash(origin, accountId)), m_athlete(athlete),
      m_settings(syncSettings()) {
    QList<std::shared_ptr<SyncJournal>> all = journals ? std::move(*journals) : syncJournals();
    std::ranges::stable_sort(all, std::less(), &SyncJournal::place);
    for (auto& journal : all)
        (journal->athlete() ? m_athleteJournals : m_journals).append(std::move(journal));
}

bool ProfileRecords::isShared(const QString& key) const {
    return isSharedKey(m_hash, key);
}

bool ProfileRecords::isAthleteKey(const QString& key) const {
    return key == QLatin1StringView(athleteMarker)
           || std::ranges::any_of(m_athleteJournals,
                                  [&](const auto& journal) { return journal->owns(key); });
}

SyncRecordMap ProfileRecords::athleteSubset(const SyncRecordMap& records) const {
    return records.filtered([this](const QString& key) { return isAthleteKey(key); });
}

bool ProfileRecords::isOwnedElsewhere(const QString& key) const {
    return (m_athlete && isAthleteKey(key))
           || std::ranges::any_of(m_journals,
                                  [&](const auto& journal) { return journal->owns(key); });
}

Task<SyncRecordMap> ProfileRecords::raw() const {
    const QString prefix = browserRecordKey(QString());
    const QString hash = m_hash;
    const QList<std::shared_ptr<SyncSetting>> settings = m_settings;
    const SyncStorage::KeyTest carried = [hash, prefix, settings](const QString& key) {
        if (isSharedKey(hash, key))
            return true;
        if (!key.startsWith(prefix))
            return false;
        const QString name = key.mid(prefix.size());
        return settingOf(settings, name) || packerOf(settings, name);
    };
    const Task<SyncStorage::Listing> listed =
        SyncStorage::matching(ProfileSecureStorage::deviceWide(), carried);
    const SyncStorage::Listing listing = co_await listed;
    if (!listing.damaged.isEmpty())
        throw FormatError(QStringLiteral("Не удалось прочитать личную запись"));
    SyncRecordMap entries;
    for (const auto& [key, text] : listing.records)
        entries.insert(isShared(key) ? key : key.mid(prefix.size()), text);
    co_return entries;
}

SyncRecordMap ProfileRecords::expand(const SyncRecordMap& entries) const {
    const QString reading = QStringLiteral("veltram.reading.v1.") + m_hash;
    const QString news = QStringLiteral("veltram.news.marks.v1.") + m_hash;
    const QString video = QStringLiteral("veltram.video.v2.") + m_hash + u'.';
    const QString spot = QStringLiteral("veltram.news.spot.v1.") + m_hash + u'.';
    const QString one = QStringLiteral("1");
    SyncRecordMap records;
    for (const auto& [key, text] : entries) {
        if (const auto setting = packerOf(m_settings, key)) {
            for (const auto& [record, value] : setting->unpack(key, text))
                records.insert(record, value);
        } else if (key.startsWith(spot)) {
            records.insert(QStringLiteral("spot:") + key.mid(spot.size()), text);
        } else if (key == news) {
            const Json marks = decodeJson(text);
            if (!marks.is_object())
                failFormat();
            const QStringList read = textList(jsonMember(marks, "read"), "read");
            const QStringList favorites = textList(jsonMember(marks, "favorites"), "favorites");
            for (const QString& id : read)
                records.insert(QStringLiteral("read:") + id, one);
            for (const QString& id : favorites)
                records.insert(QStringLiteral("favorite:") + id, one);
        } else if (key == reading) {
            const Json stored = decodeJson(text);
            if (!stored.is_object())
                failFormat();
            const ReadingPlaces places = ReadingPlaces::decode(text);
            const Json& marks = jsonMember(stored, "marks");
            if ((marks.is_array() ? qsizetype(marks.size()) : 0) != places.marks.size())
                failFormat();
            if (!places.history.isEmpty()) {
                Json history = Json::array();
                for (const QString& id : places.history)
                    history.push_back(id);
                records.insert(QStringLiteral("history"), encodeJson(history));
            }
            for (const QString& id : places.bookmarks)
                records.insert(QStringLiteral("bookmark:") + id, one);
            for (const ReadingPosition& position : places.positions)
                records.insert(QStringLiteral("place:") + position.id, fractionText(position.at));
            for (const ReadingMark& mark : places.marks) {
                Json value = mark.toJson();
                if (mark.at() == std::trunc(mark.at()))
                    value["at"] = qint64(mark.at());
                records.insert(QStringLiteral("note:") + mark.key(), encodeJson(value));
            }
        } else if (key.startsWith(video)) {
            const QString digest = key.mid(video.size());
            const Json stored = decodeJson(text);
            if (!stored.is_object())
                failFormat();
            if (const Json& at = jsonMember(stored, "second"); !at.is_null())
                records.insert(QStringLiteral("video:") + digest, encodeJson(at));
            const Json& marks = jsonMember(stored, "marks");
            if (!marks.is_null() && !marks.is_array())
                failFormat();
            for (const Json& mark : marks)
                records.insert(QStringLiteral("cue:") + digest + u':' + encodeJson(mark), one);
        } else {
            records.insert(key, text);
        }
    }
    return records;
}

SyncRecordMap ProfileRecords::pack(const SyncRecordMap& records) const {
    Packing packing;
    for (const auto& [key, value] : records) {
        if (key.size() > keyLimit)
            failFormat();
        if (isOwnedElsewhere(key))
            continue;
        if (const auto setting = settingOf(m_settings, key)) {
            setting->validate(key, value);
            packing.entries.insert(key, value);
            continue;
        }
        if (const auto setting = packedBy(m_settings, key)) {
            setting->checkPacked(key, value);
            packing.packed[setting.get()].insert(key, value);
            continue;
        }
        const QStringList parts = key.split(u':');
        if (!std::ranges::all_of(parts, isSyncId))
            failFormat();
        const QString& family = parts.first();
        const qsizetype expected = family == u"history" ? 1 : family == u"cue" ? 3 : 2;
        if (parts.size() != expected)
            failFormat();
        const QString& id = parts.last();
        const QString& text = value;
        const auto requireOne = [&] {
            if (text != u"1")
                failFormat();
        };
        if (family == u"spot") {
            const QStringList halves = value.split(u':');
            const auto share = halves.size() == 2 ? decimal(halves.last()) : std::nullopt;
            if (halves.size() != 2 || !isDigest(halves.first()) || !share || *share <= 0
                || *share >= 1)
                failFormat();
            packing.entries.insert(QStringLiteral("veltram.news.spot.v1.") + m_hash + u'.' + id,
                                   value);
        } else if (family == u"read" || family == u"favorite") {
            requireOne();
            (family == u"read" ? packing.read : packing.favorites).append(id);
        } else if (family == u"bookmark") {
            requireOne();
            packing.places.bookmarks.append(id);
            packing.reading = true;
        } else if (family == u"history") {
            const QStringList ids = textList(decodeJson(value), "history");
            if (ids.isEmpty() || ids.size() > ReadingPlaces::historyLimit
                || !std::ranges::all_of(ids, isSyncId))
                failFormat();
            packing.places.history = ids;
            packing.places.last = ids.first();
            packing.reading = true;
        } else if (family == u"place") {
            const auto at = decimal(value);
            if (!at || *at < 0 || *at > 1)
                failFormat();
            packing.places.positions.append({id, *at});
            packing.reading = true;
        } else if (family == u"note") {
            const auto mark = ReadingMark::read(decodeJson(value));
            if (!mark)
                throw FormatError(QString());
            if (mark->key() != id || !isSyncId(mark->id())
                || mark->note().toStdU32String().size() > size_t(noteLimit))
                failFormat();
            packing.places.marks.append(*mark);
            packing.reading = true;
        } else if (family == u"video" || family == u"cue") {
            const QString& digest = parts.at(1);
            if (!isDigest(digest))
                failFormat();
            const auto at = second(family == u"video" ? value : id);
            if (!at)
                failFormat();
            if (family == u"cue")
                requireOne();
            if (!packing.positions.contains(digest) && !packing.marks.contains(digest))
                packing.videos.append(digest);
            if (family == u"video")
                packing.positions.insert(digest, *at);
            else
                packing.marks[digest].insert(*at);
        } else {
            failFamily();
        }
    }

    for (const auto& setting : m_settings) {
        if (const auto packed = packing.packed.constFind(setting.get());
            packed != packing.packed.cend()) {
            for (const auto& [name, text] : setting->pack(*packed))
                packing.entries.insert(name, text);
        }
    }
    if (packing.reading) {
        std::ranges::sort(packing.places.marks, std::greater(), &ReadingMark::key);
        packing.entries.insert(QStringLiteral("veltram.reading.v1.") + m_hash,
                               packing.places.encode());
    }
    if (!packing.read.isEmpty() || !packing.favorites.isEmpty()) {
        Json marks = Json::object();
        marks["read"] = Json::array();
        for (const QString& id : packing.read)
            marks["read"].push_back(id);
        marks["favorites"] = Json::array();
        for (const QString& id : packing.favorites)
            marks["favorites"].push_back(id);
        packing.entries.insert(QStringLiteral("veltram.news.marks.v1.") + m_hash,
                               encodeJson(marks));
    }
    // Videos with a position first, in record order, then those with marks only.
    QStringList videos;
    for (const QString& digest : packing.videos) {
        if (packing.positions.contains(digest))
            videos.append(digest);
    }
    for (const QString& digest : packing.videos) {
        if (!packing.positions.contains(digest))
            videos.append(digest);
    }
    for (const QString& digest : videos) {
        const std::set<qint64> marks = packing.marks.value(digest);
        if (qsizetype(marks.size()) > marksLimit)
            failFormat();
        Json value = Json::object();
        value["second"] =
            packing.positions.contains(digest) ? Json(packing.positions.value(digest)) : Json();
        value["marks"] = Json::array();
        for (const qint64 mark : marks)
            value["marks"].push_back(mark);
        packing.entries.insert(QStringLiteral("veltram.video.v2.") + m_hash + u'.' + digest,
                               encodeJson(value));
    }
    return packing.entries;
}

Task<SyncRecordMap> ProfileRecords::readAthlete() const {
    SyncRecordMap records;
    records.insert(QString::fromLatin1(athleteMarker), QStringLiteral("1"));
    for (const auto& journal : m_athleteJournals) {
        const SyncRecordMap own = co_await journal->read();
        for (const auto& [key, text] : own)
            records.insert(key, text);
    }
    co_return records;
}

Task<SyncRecordMap> ProfileRecords::read() const {
    const SyncRecordMap entries = co_await raw();
    SyncRecordMap records = expand(entries);
    for (const auto& journal : m_journals) {
        const SyncRecordMap own = co_await journal->read();
        for (const auto& [key, text] : own)
            records.insert(key, text);
    }
    if (m_athlete) {
        const SyncRecordMap athlete = co_await readAthlete();
        for (const auto& [key, text] : athlete)
            records.insert(key, text);
    }
    co_return records;
}

void ProfileRecords::validateAthlete(const SyncRecordMap& records) const {
    if (!records.isEmpty() && records.value(QString::fromLatin1(athleteMarker)) != u"1")
        failAthlete();
    for (const auto& journal : m_athleteJournals) {
        const SyncRecordMap own =
            records.filtered([&](const QString& key) { return journal->owns(key); });
        decodeSyncRecords(syncAthleteRefused, [&] {
            journal->validate(own);
            return true;
        });
    }
}

void ProfileRecords::validate(const SyncRecordMap& records) const {
    for (const auto& journal : m_journals)
        journal->validate(records.filtered([&](const QString& key) { return journal->owns(key); }));
    if (m_athlete)
        validateAthlete(athleteSubset(records));
    pack(records);
}

Task<> ProfileRecords::apply(SyncRecordMap before, SyncRecordMap after) const {
    const SyncRecordMap beforeEntries = pack(before);
    const SyncRecordMap rawEntries = co_await raw();
    const SyncRecordMap currentEntries = pack(expand(rawEntries));
    const SyncRecordMap afterEntries = pack(after);
    validate(after);

    QStringList changed;
    for (const auto& [key, text] : beforeEntries) {
        if (afterEntries.value(key) != text)
            changed.append(key);
    }
    for (const auto& [key, text] : afterEntries) {
        if (!beforeEntries.contains(key))
            changed.append(key);
    }
    for (const QString& key : changed) {
        if (currentEntries.value(key) != beforeEntries.value(key))
            throw StateError(QStringLiteral("Запись уже изменилась"));
    }

    for (const auto& journal : m_journals) {
        const auto own = [&](const QString& key) { return journal->owns(key); };
        co_await journal->apply(before.filtered(own), after.filtered(own));
    }

    if (m_athlete) {
        const SyncRecordMap was = athleteSubset(before);
        const SyncRecordMap will = athleteSubset(after);
        if (!(was == will)) {
            validateAthlete(was);
            validateAthlete(will);
            if (!will.contains(QString::fromLatin1(athleteMarker)))
                failAthlete();
            // The sections are compared as one before the first of them is written.
            const SyncRecordMap current = co_await readAthlete();
            if (!(current == was))
                throw StateError(QStringLiteral("Записи уже изменились"));
            for (const auto& journal : m_athleteJournals) {
                const auto own = [&](const QString& key) { return journal->owns(key); };
                co_await journal->apply(was.filtered(own), will.filtered(own));
            }
        }
    }

    for (const QString& key : changed) {
        const ProfileSecureStorage storage =
            isShared(key) ? ProfileSecureStorage::deviceWide() : ProfileSecureStorage::scoped();
        QString lock = key;
        for (const auto& setting : m_settings) {
            if (const std::optional<QString> own = setting->lock(key)) {
                lock = *own;
                break;
            }
        }
        const std::optional<QString> expected = rawEntries.value(key);
        const std::optional<QString> text = afterEntries.value(key);
        auto write = [storage, key, expected, text]() -> Task<> {
            co_await SyncStorage::replace(storage, key, expected, text);
        };
        const Task<> written = withBrowserRecordLock(lock, std::move(write));
        co_await written;
    }
}

} // namespace veltram
