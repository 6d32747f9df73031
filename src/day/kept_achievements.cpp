#include "day/kept_achievements.h"

#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "platform/files.h"
#include "workouts/kept_file.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace veltram {
namespace {

/// The figures hold for the version that wrote them alone: another may count otherwise.
constexpr int keptVersion = 1;

Json instantJson(Instant at) {
    return qint64(at.sinceEpoch().count());
}

/// A finite number, whole or not.
double numberOf(const Json& value) {
    if (!value.is_number())
        throw FormatError("Сохранённые итоги повреждены");
    const double number = value.get<double>();
    if (!std::isfinite(number))
        throw FormatError("Сохранённые итоги повреждены");
    return number;
}

Instant instantOf(const Json& value) {
    const std::optional<qint64> at = jsonWholeNumber(value);
    if (!at)
        throw FormatError("Сохранённые итоги повреждены");
    return Instant(Instant::Duration(*at));
}

/// An array of exactly `size` members.
const Json& tuple(const Json& value, size_t size) {
    if (!value.is_array() || value.size() != size)
        throw FormatError("Сохранённые итоги повреждены");
    return value;
}

Json countJson(const RecordCount& count) {
    Json kgs = Json::array();
    for (const auto& [key, kg] : count.bestKg)
        kgs.push_back(Json::array({key.perSide, key.reps, kg}));
    Json reps = Json::array();
    for (const auto& [key, best] : count.bestReps)
        reps.push_back(Json::array({key.kg, key.perSide, best}));
    return Json::array({std::move(kgs), std::move(reps), count.bestTonnage, count.complete});
}

bool booleanOf(const Json& value) {
    if (!value.is_boolean())
        throw FormatError("Сохранённые итоги повреждены");
    return value.get<bool>();
}

qint64 wholeOf(const Json& value) {
    const std::optional<qint64> whole = jsonWholeNumber(value);
    if (!whole)
        throw FormatError("Сохранённые итоги повреждены");
    return *whole;
}

/// Of a history, which holds at least one performance counted.
RecordCount countOf(const Json& json) {
    tuple(json, 4);
    if (!json[0].is_array() || !json[1].is_array())
        throw FormatError("Сохранённые итоги повреждены");
    RecordCount count{
        .bestTonnage = numberOf(json[2]), .complete = booleanOf(json[3]), .first = false};
    for (const Json& entry : json[0]) {
        tuple(entry, 3);
        const WorkoutRepKey key{.perSide = booleanOf(entry[0]), .reps = wholeOf(entry[1])};
        if (!count.bestKg.emplace(key, numberOf(entry[2])).second)
            throw FormatError("Сохранённые итоги повреждены");
    }
    for (const Json& entry : json[1]) {
        tuple(entry, 3);
        const WorkoutLoadKey key{.kg = numberOf(entry[0]), .perSide = booleanOf(entry[1])};
        if (!count.bestReps.emplace(key, wholeOf(entry[2])).second)
            throw FormatError("Сохранённые итоги повреждены");
    }
    return count;
}

Json figuresJson(const KeptAchievements& kept) {
    Json starts = Json::array();
    for (const auto& [place, start] : kept.starts)
        starts.push_back(Json::array({qint64(place), instantJson(start)}));
    Json bests = Json::array();
    QHash<QString, qsizetype> places;
    for (const auto& [exercise, best] : kept.bests) {
        places.emplace(exercise.key(), qsizetype(bests.size()));
        bests.push_back(
            Json::array({exercise.toJson(), instantJson(best.date), best.set.toJson()}));
    }
    Json records = Json::array();
    for (const RecordChange& change : kept.records) {
        const ExerciseRecord& record = change.record;
        const auto place = places.constFind(record.exercise.key());
        if (place == places.cend())
            throw StateError("Рекорд без истории упражнения");
        records.push_back(
            Json::array({instantJson(change.date), qint64(*place),
                         enumName(record.metric).toStdString(), record.previousBest,
                         record.set ? record.set->toJson() : Json(nullptr), record.value}));
    }
    Json goals = Json::array();
    for (const GoalProgress& progress : kept.progress)
        goals.push_back(
            Json::array({progress.goal.toJson(), progress.value,
                         progress.reachedOn ? instantJson(*progress.reachedOn) : Json(nullptr),
                         progress.skippedSets}));
    Json counts(nullptr);
    if (kept.counts) {
        counts = Json::array();
        for (const RecordCount& count : *kept.counts)
            counts.push_back(countJson(count));
    }
    return Json{{"day", instantJson(kept.day)},
                {"nextStart", kept.nextStart ? instantJson(*kept.nextStart) : Json(nullptr)},
                {"partial", kept.partial},
                {"sessions", qint64(kept.sessions)},
                {"starts", std::move(starts)},
                {"bests", std::move(bests)},
                {"records", std::move(records)},
                {"goals", std::move(goals)},
                {"lastStart", kept.lastStart ? instantJson(*kept.lastStart) : Json(nullptr)},
                {"counts", std::move(counts)}};
}

/// Every member is checked as the book would have made it; anything else is a FormatError.
KeptAchievements figuresOf(const Json& json) {
    const Json& partial = jsonMember(json, "partial");
    const std::optional<qint64> sessions = jsonWholeNumber(jsonMember(json, "sessions"));
    const Json& starts = jsonMember(json, "starts");
    const Json& bests = jsonMember(json, "bests");
    const Json& records = jsonMember(json, "records");
    const Json& goals = jsonMember(json, "goals");
    if (!partial.is_boolean() || !sessions || *sessions < 0 || !starts.is_array()
        || !bests.is_array() || !records.is_array() || !goals.is_array())
        throw FormatError("Сохранённые итоги повреждены");
    const Json& nextStart = jsonMember(json, "nextStart");
    KeptAchievements kept{.day = instantOf(jsonMember(json, "day")),
                          .nextStart = nextStart.is_null() ? std::nullopt
                                                           : std::optional(instantOf(nextStart)),
                          .partial = partial.get<bool>(),
                          .sessions = qsizetype(*sessions)};
    for (const Json& start : starts) {
        const std::optional<qint64> place = jsonWholeNumber(tuple(start, 2)[0]);
        if (!place || *place < 0 || *place >= *sessions
            || !kept.starts.emplace(qsizetype(*place), instantOf(start[1])).second)
            throw FormatError("Сохранённые итоги повреждены");
    }
    for (const Json& best : bests) {
        tuple(best, 3);
        kept.bests.push_back(
            {WorkoutExercise::fromJson(best[0]),
             TopSet{.date = instantOf(best[1]), .set = WorkoutSet::fromJson(best[2])}});
    }
    for (const Json& entry : records) {
        tuple(entry, 6);
        const std::optional<qint64> place = jsonWholeNumber(entry[1]);
        if (!entry[2].is_string())
            throw FormatError("Сохранённые итоги повреждены");
        const WorkoutMetric metric =
            enumFromName<WorkoutMetric>(QString::fromStdString(entry[2].get<std::string>()))
                .value_or(WorkoutMetric::oneRepMax);
        // Only a tonnage record names no set; no record is of an estimate.
        if (!place || *place < 0 || *place >= kept.bests.size()
            || metric == WorkoutMetric::oneRepMax
            || entry[4].is_null() != (metric == WorkoutMetric::volume))
            throw FormatError("Сохранённые итоги повреждены");
        kept.records.push_back(
            {instantOf(entry[0]),
             {.exercise = kept.bests.at(*place).first,
              .metric = metric,
              .previousBest = numberOf(entry[3]),
              .set =
                  entry[4].is_null() ? std::nullopt : std::optional(WorkoutSet::fromJson(entry[4])),
              .value = numberOf(entry[5])}});
    }
    if ((kept.partial && !kept.records.isEmpty())
        || (kept.nextStart && *kept.nextStart <= kept.day))
        throw FormatError("Сохранённые итоги повреждены");
    for (const Json& entry : goals) {
        tuple(entry, 4);
        if (!entry[3].is_boolean())
            throw FormatError("Сохранённые итоги повреждены");
        kept.progress.push_back(
            {.goal = SportGoal::fromJson(entry[0]),
             .value = numberOf(entry[1]),
             .reachedOn = entry[2].is_null() ? std::nullopt : std::optional(instantOf(entry[2])),
             .skippedSets = entry[3].get<bool>()});
    }
    // What counting on needs, absent from figures kept without it: each history's count, and
    // the start of the last workout whenever one counted.
    const Json& lastStart = jsonMember(json, "lastStart");
    const Json& counts = jsonMember(json, "counts");
    if (!lastStart.is_null())
        kept.lastStart = instantOf(lastStart);
    if (!counts.is_null()) {
        if (!counts.is_array() || kept.partial || counts.size() != size_t(kept.bests.size())
            || kept.lastStart.has_value() != (kept.sessions > 0))
            throw FormatError("Сохранённые итоги повреждены");
        kept.counts.emplace();
        for (const Json& count : counts)
            kept.counts->push_back(countOf(count));
    }
    return kept;
}

} // namespace

QByteArray keptForm(const AchievementBook& book) {
    return encodeJsonUtf8(figuresJson(book.kept()));
}

namespace {

/// The keys in ascending order.
QByteArray sortedKeys(const QByteArray& keys) {
    // Compared as bytes without a sign, as `std::memcmp` does.
    using Key = std::array<unsigned char, RecordListing::keyLength>;
    std::vector<Key> sorted(size_t(keys.size() / RecordListing::keyLength));
    if (sorted.empty())
        return {};
    std::memcpy(sorted.data(), keys.constData(), sorted.size() * sizeof(Key));
    std::ranges::sort(sorted);
    return QByteArray(reinterpret_cast<const char*>(sorted.data()),
                      qsizetype(sorted.size() * sizeof(Key)));
}

/// Of the files whose keys these are, whatever order the folder lists them in.
QByteArray digestOf(const QByteArray& sortedKeys) {
    return QCryptographicHash::hash(sortedKeys, QCryptographicHash::Sha256).toHex();
}

} // namespace

namespace {

/// The record files of `folder`, as `WorkoutFiles::timedRecordNames` lists them, after its time
/// was read as `time`, stamped and keyed, all in one job off the UI thread: a page waits for it,
/// so up to half of the machine's cores share the stamps, never more than four.
RecordListing listed(const QString& folder, const std::optional<platform::FolderTime>& time) {
    platform::createPrivateFolder(folder);
    auto [files, others] = platform::listEntriesByKind(folder);
    // A folder in a record's place hides no workout: it is listed as the records are.
    QStringList names = std::move(files);
    names += others;
    names.removeIf([](const QString& name) { return !WorkoutFiles::isRecordName(name); });
    static const int workers = std::clamp(QThread::idealThreadCount() / 2, 2, 4);
    const qsizetype share = std::max<qsizetype>(1, (names.size() + workers - 1) / workers);
    const int shares = int((names.size() + share - 1) / share);
    std::vector<QByteArray> keys(size_t(std::max(shares, 1)));
    engine::runInParallel(shares, [&](int index) {
        const QStringList part = names.mid(index * share, share);
        const QList<std::optional<platform::FileStamp>> stamps = platform::fileStamps(folder, part);
        QByteArray& made = keys[size_t(index)];
        made.reserve(part.size() * RecordListing::keyLength);
        QCryptographicHash hash(QCryptographicHash::Blake2s_128);
        for (qsizetype at = 0; at < part.size(); ++at) {
            hash.reset();
            hash.addData(part[at].toUtf8());
            if (const std::optional<platform::FileStamp>& stamp = stamps[at]) {
                const qint64 fields[] = {qint64(stamp->identity), stamp->size, stamp->modified,
                                         stamp->changed};
                hash.addData(QByteArrayView("\1", 1));
                hash.addData(QByteArrayView(reinterpret_cast<const char*>(fields), sizeof fields));
            } else {
                hash.addData(QByteArrayView("\2", 1));
            }
            made += hash.resultView();
        }
    });
    QByteArray all;
    all.reserve(names.size() * RecordListing::keyLength);
    for (const QByteArray& made : keys)
        all += made;
    return RecordListing{.digest = digestOf(sortedKeys(all)),
                         .settledAt =
                             time && time->settled() ? std::optional(time->modified) : std::nullopt,
                         .names = std::move(names),
                         .keys = std::move(all)};
}

} // namespace

Task<RecordListing> AchievementsKeeper::listing() const {
    Task<RecordListing> listing = engine::runInBackground([folder = m_files.documents().folder()] {
        return listed(folder, platform::folderTime(folder));
    });
    co_return co_await std::move(listing);
}

Task<RecordListing> AchievementsKeeper::timeOrListing() const {
    // The listing follows on the same worker: the UI thread may be drawing the page meanwhile.
    Task<RecordListing> listing = engine::runInBackground([folder = m_files.documents().folder()] {
        const std::optional<platform::FolderTime> time = platform::folderTime(folder);
        if (time && time->settled())
            return RecordListing{.settledAt = time->modified};
        return listed(folder, time);
    });
    co_return co_await std::move(listing);
}

Task<std::optional<QList<WorkoutSession>>>
AchievementsKeeper::added(std::shared_ptr<const KeptBook> kept, RecordListing now) const {
    if (!kept || !kept->keys || now.keys.size() != now.names.size() * RecordListing::keyLength)
        co_return std::nullopt;
    std::optional<QStringList> names =
        co_await engine::runInBackground([&]() -> std::optional<QStringList> {
            const QByteArray& keptKeys = *kept->keys;
            const qsizetype keptCount = keptKeys.size() / RecordListing::keyLength;
            const auto keyAt = [&](qsizetype at) {
                return keptKeys.constData() + at * RecordListing::keyLength;
            };
            QStringList added;
            qsizetype found = 0;
            for (qsizetype index = 0; index < now.names.size(); ++index) {
                const char* key = now.keys.constData() + index * RecordListing::keyLength;
                qsizetype low = 0;
                qsizetype high = keptCount;
                while (low < high) {
                    const qsizetype middle = low + (high - low) / 2;
                    if (std::memcmp(keyAt(middle), key, RecordListing::keyLength) < 0)
                        low = middle + 1;
                    else
                        high = middle;
                }
                if (low < keptCount && std::memcmp(keyAt(low), key, RecordListing::keyLength) == 0)
                    ++found;
                else
                    added.push_back(now.names[index]);
            }
            // A file changed or removed since leaves one of the kept keys unmatched.
            if (found != keptCount)
                return std::nullopt;
            return added;
        });
    if (!names)
        co_return std::nullopt;
    Task<QList<ArchivedWorkout>> reading =
        m_files.tryReadAll(*names, WorkoutFiles::Readers::awaited);
    const QList<ArchivedWorkout> read = co_await std::move(reading);
    QList<WorkoutSession> sessions;
    for (const ArchivedWorkout& workout : read) {
        if (workout.failure || !workout.session)
            co_return std::nullopt;
        sessions.push_back(*workout.session);
    }
    co_return sessions;
}

Task<bool> AchievementsKeeper::unchangedSince(RecordListing listing) const {
    if (!listing.settledAt)
        co_return false;
    Task<std::optional<platform::FolderTime>> timing = m_files.folderTime();
    const std::optional<platform::FolderTime> time = co_await std::move(timing);
    co_return time && time->modified == *listing.settledAt;
}

namespace {

/// What the file holds; none when anything of it is in doubt.
std::shared_ptr<const KeptBook> readKept(const QString& path) {
    // Whatever stands in its place is written over, or stays and the book is counted.
    const std::optional<KeptFile> read = readKeptFile(path, keptVersion);
    if (!read)
        return nullptr;
    const Json& json = read->json;
    const QByteArray& content = read->content;
    const Json& digest = jsonMember(json, "files");
    const Json& settled = jsonMember(json, "settledAt");
    const std::optional<qint64> settledAt = jsonWholeNumber(settled);
    if (!digest.is_string() || (!settledAt && !settled.is_null()))
        return nullptr;
    // The files' keys, which a file kept without them lacks, must give its digest.
    std::optional<QByteArray> keys;
    if (const Json& stamps = jsonMember(json, "stamps"); !stamps.is_null()) {
        if (!stamps.is_string())
            return nullptr;
        QByteArray::FromBase64Result decoded =
            QByteArray::fromBase64Encoding(QByteArray::fromStdString(stamps.get<std::string>()),
                                           QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.size() % RecordListing::keyLength != 0
            || sortedKeys(decoded.decoded) != decoded.decoded
            || digestOf(decoded.decoded).toStdString() != digest.get<std::string>())
            return nullptr;
        keys = std::move(decoded.decoded);
    }
    // The figures stand last, in the form `keep` was given.
    const qsizetype at = content.indexOf(",\"book\":");
    if (at < 0 || !content.endsWith('}'))
        return nullptr;
    try {
        KeptBook kept{.figures = figuresOf(jsonMember(json, "book")),
                      .form = content.sliced(at + 8, content.size() - at - 9),
                      .listing = {.digest = QByteArray::fromStdString(digest.get<std::string>()),
                                  .settledAt = settledAt},
                      .keys = std::move(keys)};
        return engine::freedOnWorker(std::move(kept));
    } catch (const Error&) {
        return nullptr;
    }
}

/// The file read last, while it keeps its stamp: a page opened again reads it no more.
struct LastRead {
    QMutex guard;
    QString path;
    std::optional<platform::FileStamp> stamp;
    std::shared_ptr<const KeptBook> kept;
};

LastRead& lastRead() {
    // Never destroyed: what it holds is freed on a worker.
    static auto* last = new LastRead;
    return *last;
}

} // namespace

Task<std::shared_ptr<const KeptBook>> AchievementsKeeper::read() const {
    const QString path = m_files.documents().pathOf(folderName) + '/' + fileName;
    co_return co_await engine::runInBackground([&]() -> std::shared_ptr<const KeptBook> {
        // Taken before the file is read: one written meanwhile has another stamp.
        const std::optional<platform::FileStamp> stamp = platform::fileStamp(path);
        if (!stamp)
            return nullptr;
        LastRead& last = lastRead();
        {
            const QMutexLocker locked(&last.guard);
            if (last.path == path && last.stamp == stamp)
                return last.kept;
        }
        std::shared_ptr<const KeptBook> kept = readKept(path);
        const QMutexLocker locked(&last.guard);
        last.path = path;
        last.stamp = stamp;
        last.kept = kept;
        return kept;
    });
}

Task<> AchievementsKeeper::keep(AchievementsKeeper keeper, QByteArray form, RecordListing listing) {
    // Counted from files that changed meanwhile, the figures may be of neither version.
    Task<RecordListing> listingNow = keeper.listing();
    const RecordListing now = co_await std::move(listingNow);
    // Of a settled time alone, the folder's time now tells that nothing was written since.
    if (listing.digest.isEmpty() ? !now.settledAt || now.settledAt != listing.settledAt
                                 : now.digest != listing.digest)
        co_return;
    listing = now;
    const QString folder = keeper.m_files.documents().pathOf(folderName);
    co_await engine::runInBackground([&] {
        try {
            const Json settledAt = listing.settledAt ? Json(*listing.settledAt) : Json(nullptr);
            const QByteArray stamps = sortedKeys(listing.keys).toBase64();
            const QByteArray content =
                "{\"version\":" + QByteArray::number(keptVersion)
                + ",\"writtenBy\":" + encodeJsonUtf8(Json(keptFileWriter()))
                + ",\"files\":" + encodeJsonUtf8(Json(listing.digest.toStdString()))
                + ",\"settledAt\":" + encodeJsonUtf8(settledAt) + ",\"stamps\":\"" + stamps
                + "\",\"book\":" + form + '}';
            platform::createPrivateFolder(folder);
            platform::writeFileAtomically(folder + '/' + fileName, content);
        } catch (const Error&) {
            // Without it the next start counts before its first rows.
        }
    });
}

} // namespace veltram
