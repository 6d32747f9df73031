#include "day/kept_achievements.h"

#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "platform/files.h"
#include "workouts/kept_file.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>

#include <algorithm>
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
    return Json{{"day", instantJson(kept.day)},
                {"nextStart", kept.nextStart ? instantJson(*kept.nextStart) : Json(nullptr)},
                {"partial", kept.partial},
                {"sessions", qint64(kept.sessions)},
                {"starts", std::move(starts)},
                {"bests", std::move(bests)},
                {"records", std::move(records)},
                {"goals", std::move(goals)}};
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
    return kept;
}

} // namespace

QByteArray keptForm(const AchievementBook& book) {
    return encodeJsonUtf8(figuresJson(book.kept()));
}

Task<RecordListing> AchievementsKeeper::listing() const {
    Task<std::pair<QStringList, std::optional<platform::FolderTime>>> listing =
        m_files.timedRecordNames();
    const std::pair<QStringList, std::optional<platform::FolderTime>> listed =
        co_await std::move(listing);
    const QStringList& names = listed.first;
    Task<QList<std::optional<platform::FileStamp>>> stamping = m_files.stamps(names);
    const QList<std::optional<platform::FileStamp>> stamps = co_await std::move(stamping);
    const std::optional<platform::FolderTime>& time = listed.second;
    QByteArray digest = co_await engine::runInBackground([&] {
        // In the order of the names, whatever order the folder lists them in.
        std::vector<qsizetype> order(size_t(names.size()));
        std::iota(order.begin(), order.end(), 0);
        std::ranges::sort(order, [&](qsizetype a, qsizetype b) { return names[a] < names[b]; });
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const qsizetype index : order) {
            hash.addData(names[index].toUtf8());
            if (const std::optional<platform::FileStamp>& stamp = stamps[index]) {
                const qint64 fields[] = {qint64(stamp->identity), stamp->size, stamp->modified,
                                         stamp->changed};
                hash.addData(QByteArrayView("\1", 1));
                hash.addData(QByteArrayView(reinterpret_cast<const char*>(fields), sizeof fields));
            } else {
                hash.addData(QByteArrayView("\2", 1));
            }
        }
        return hash.result().toHex();
    });
    co_return RecordListing{.digest = std::move(digest),
                            .settledAt = time && time->settled() ? std::optional(time->modified)
                                                                 : std::nullopt};
}

Task<RecordListing> AchievementsKeeper::timeOrListing() const {
    Task<std::optional<platform::FolderTime>> timing = m_files.folderTime();
    const std::optional<platform::FolderTime> time = co_await std::move(timing);
    if (time && time->settled())
        co_return RecordListing{.settledAt = time->modified};
    Task<RecordListing> listing = this->listing();
    co_return co_await std::move(listing);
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
    // The figures stand last, in the form `keep` was given.
    const qsizetype at = content.indexOf(",\"book\":");
    if (at < 0 || !content.endsWith('}'))
        return nullptr;
    try {
        KeptBook kept{.figures = figuresOf(jsonMember(json, "book")),
                      .form = content.sliced(at + 8, content.size() - at - 9),
                      .listing = {.digest = QByteArray::fromStdString(digest.get<std::string>()),
                                  .settledAt = settledAt}};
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
            const QByteArray content =
                "{\"version\":" + QByteArray::number(keptVersion)
                + ",\"writtenBy\":" + encodeJsonUtf8(Json(keptFileWriter()))
                + ",\"files\":" + encodeJsonUtf8(Json(listing.digest.toStdString()))
                + ",\"settledAt\":" + encodeJsonUtf8(settledAt) + ",\"book\":" + form + '}';
            platform::createPrivateFolder(folder);
            platform::writeFileAtomically(folder + '/' + fileName, content);
        } catch (const Error&) {
            // Without it the next start counts before its first rows.
        }
    });
}

} // namespace veltram
