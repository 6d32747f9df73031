/*
 * Turns the workout journal into sync records, one canonical JSON text per workout under a key
 * hashed from its id, and carries an agreed change of records back into the journal. Reading and
 * applying both start from a full read of the journal, whose texts are remembered so that the next
 * read writes out only what is new. Digests take another path: they come from the record files and
 * their stamps, and are remembered in memory and in an index file, so a run that finds nothing
 * changed needs no texts. Incoming records pass one strict decoder, which validation and applying
 * share. The long work runs on background tasks, while the remembered state is replaced between
 * the awaits, apart from the record check, which runs inside one.
 */
#include "workouts/workout_sync_journal.h"

#include "engine/runtime/async.h"
#include "engine/runtime/text_checks.h"
#include "platform/service.h"
#include "workouts/kept_file.h"
#include "workouts/workout_files.h"
#include "workouts/workout_models.h"
#include "workouts/workout_muscle_group.h"
#include "workouts/workout_setup.h"

#include <QCryptographicHash>

#include <algorithm>
#include <limits>

namespace veltram {
namespace {

using namespace sync_format;

// Does not return, so the checks in `decode` can call it as a plain statement and go on with a
// value known to be good.
[[noreturn]] void refuseRecord() {
    throw FormatError(QString::fromUtf8(syncJournalRefused));
}

// Looks at the sets of `exercises()` only, so sets kept as a partner's do not count here. A
// workout without exercises, or with exercises that have no sets, has no undone set and passes.
bool hasUndoneOwnSet(const WorkoutSession& session) {
    for (const WorkoutExercise& exercise : session.exercises()) {
        for (const WorkoutSet& set : exercise.sets()) {
            if (!set.done())
                return true;
        }
    }
    return false;
}

QString kilograms(const Json& value) {
    return number(value) + QStringLiteral(" кг");
}

// Builds the one-line text of a set from raw JSON, taking the load kind from the exercise, since
// the set itself holds only numbers. With kg 20 a dumbbell pair reads "2 гантели по 20 кг"; a
// body-weight set with body weight 80 and kg 10 gives the parts "Свой вес", "80 кг" and "+10 кг".
// Another or a missing kind shows the plain weight.
QString setText(const Json& exercise, const Json& set) {
    const QString kind = jsonText(jsonMember(exercise, "kind")).value_or(QString());
    QString load = kilograms(jsonMember(set, "kg"));
    if (kind == u"dumbbellPair") {
        load = QStringLiteral("2 гантели по ") + load;
    } else if (kind == u"bodyweight") {
        const Json& body = jsonMember(set, "bodyWeightKg");
        load = join({QStringLiteral("Свой вес"),
                     body.is_null() ? std::nullopt : std::optional(kilograms(body)), u'+' + load});
    }
    const Json& left = jsonMember(set, "leftReps");
    const Json& right = jsonMember(set, "rightReps");
    const auto repsOf = [](const Json& value) {
        return value.is_null() ? QStringLiteral("—") : asText(value);
    };
    // One given side is enough for the per-side form, and the other then shows as a dash: left 8
    // with no right reads "слева 8 · справа —". The common count in `reps` is read only when both
    // sides are null.
    const QString reps = left.is_null() && right.is_null()
                             ? QStringLiteral("повторы ") + repsOf(jsonMember(set, "reps"))
                             : QStringLiteral("слева ") + repsOf(left)
                                   + QStringLiteral(" · справа ") + repsOf(right);
    // Three cases, not two: a set without the mark says nothing about being done, and any value
    // but true reads as not done.
    const Json& done = jsonMember(set, "done");
    const Json& rir = jsonMember(set, "rir");
    return join(
        {jsonText(jsonMember(exercise, "name")), load, reps,
         done.is_null() ? std::nullopt
                        : std::optional(done == Json(true) ? QStringLiteral("выполнен")
                                                           : QStringLiteral("не выполнен")),
         jsonMember(set, "warmup") == Json(true) ? std::optional(QStringLiteral("разминка"))
                                                 : std::nullopt,
         rir.is_null() ? std::nullopt : std::optional(QStringLiteral("в запасе ") + asText(rir))});
}

} // namespace

// Works on the record's JSON rather than on a rebuilt session, so optional members are tested for
// null or for their type before they are shown. Fields appear in the order they are appended: the
// workout first, then its exercises one by one.
void workoutPreviewFields(const Json& workout, SyncFields& fields) {
    // The turn is looked at only for a paired workout; anything but true there counts as the
    // user's own turn.
    if (jsonMember(workout, "paired") == Json(true))
        fields.append(
            {QStringLiteral("Парная тренировка"), jsonMember(workout, "partnerTurn") == Json(true)
                                                      ? QStringLiteral("Очередь напарника")
                                                      : QStringLiteral("Моя очередь")});
    if (const Json& finished = jsonMember(workout, "finishedAt"); !finished.is_null())
        fields.append({QStringLiteral("Окончание"), date(finished)});
    if (const Json& readiness = jsonMember(workout, "readiness"); !readiness.is_null())
        fields.append({QStringLiteral("Самочувствие"), label(member<WorkoutReadiness>(readiness))});
    if (const Json& source = jsonMember(workout, "source"); source.is_object())
        fields.append(
            {QStringLiteral("По плану"), join({jsonText(jsonMember(source, "programTitle")),
                                               jsonText(jsonMember(source, "dayTitle")),
                                               jsonText(jsonMember(source, "text"))})});
    if (const Json& gaps = jsonMember(workout, "unfinishedPlan"); gaps.is_array()) {
        for (const Json& gap : gaps) {
            if (gap.is_object())
                fields.append({QStringLiteral("Пропущенные подходы · ")
                                   + jsonText(jsonMember(gap, "exerciseName")).value_or(QString()),
                               asText(jsonMember(gap, "pendingSets"))});
        }
    }

    // Pointers into `workout`, which outlives them here, so no exercise is copied. Entries that
    // are not objects are left out, and the numbers shown below count the remaining ones.
    QList<const Json*> exercises;
    for (const Json& item : listOrEmpty(workout, "exercises")) {
        if (item.is_object())
            exercises.append(&item);
    }
    if (exercises.isEmpty())
        return;
    // Sums the exercises' own `sets` lists; the partner's sets are listed further down but do not
    // enter this total.
    qsizetype setCount = 0;
    for (const Json* exercise : exercises)
        setCount += std::ssize(listOrEmpty(*exercise, "sets"));
    fields.append({QStringLiteral("Упражнений"), QString::number(exercises.size())});
    fields.append({QStringLiteral("Подходов"), QString::number(setCount)});

    for (qsizetype index = 0; index < exercises.size(); ++index) {
        const Json& exercise = *exercises.at(index);
        const QString n = QString::number(index + 1);
        const auto name = jsonText(jsonMember(exercise, "name"));
        // The heading shared by the exercise's detail fields, for example "2. " and the name, with
        // a general word where the record gives no name.
        const QString named =
            n + QStringLiteral(". ") + name.value_or(QStringLiteral("Упражнение"));
        const Json& sets = listOrEmpty(exercise, "sets");
        // An exercise without sets would otherwise show no line with its name when it has no
        // details either. The details below are still added after this line.
        if (sets.empty())
            fields.append(
                {QStringLiteral("Упражнение ") + n, join({name, QStringLiteral("Без подходов")})});
        // A muscle name that the enumeration does not know still gets a field with a general text,
        // so the user sees that a value is there. The block kind below is treated the same way.
        if (const Json& muscle = jsonMember(exercise, "primaryMuscle"); !muscle.is_null()) {
            const auto group = enumFromName<MuscleGroup>(jsonText(muscle).value_or(QString()));
            fields.append({named + QStringLiteral(" · нагрузка"),
                           group ? label(*group) : QStringLiteral("Другая группа мышц")});
        }
        if (const Json& rest = jsonMember(exercise, "restSeconds"); !rest.is_null())
            fields.append(
                {named + QStringLiteral(" · отдых"), asText(rest) + QStringLiteral(" с")});
        if (const Json& machine = jsonMember(exercise, "machine"); machine.is_object()) {
            fields.append({named + QStringLiteral(" · тренажёр"),
                           join({jsonText(jsonMember(machine, "gym")),
                                 jsonText(jsonMember(machine, "name"))})});
            // Each machine setting paired with the ending of its field's heading. A setting that
            // is null adds no field, so a further one needs only a further row here.
            const std::pair<const char*, QString> settings[] = {
                {"seat", QStringLiteral(" · сиденье")},
                {"stop", QStringLiteral(" · ограничитель")},
                {"note", QStringLiteral(" · настройки")}};
            for (const auto& [setting, suffix] : settings) {
                if (const Json& value = jsonMember(machine, setting); !value.is_null())
                    fields.append({named + suffix, asText(value)});
            }
        }
        if (const Json& block = jsonMember(exercise, "block"); block.is_object()) {
            const auto kind =
                enumFromName<BlockKind>(jsonText(jsonMember(block, "kind")).value_or(QString()));
            fields.append({named + QStringLiteral(" · блок"),
                           kind ? label(*kind) : QStringLiteral("Группа упражнений")});
        }
        if (jsonMember(exercise, "deferred") == Json(true))
            fields.append({named + QStringLiteral(" · порядок"), QStringLiteral("Отложено")});
        // Lists one set list under the given prefix. `m` starts anew with each call, so own and
        // partner sets are both numbered from 1, and it grows only for objects: the second set of
        // the third exercise is headed "Упражнение 3 · подход 2".
        const auto setFields = [&](const Json& list, const QString& prefix) {
            int m = 0;
            for (const Json& set : list) {
                if (!set.is_object())
                    continue;
                fields.append({prefix + n + QStringLiteral(" · подход ") + QString::number(++m),
                               setText(exercise, set)});
            }
        };
        setFields(sets, QStringLiteral("Упражнение "));
        if (const Json& partner = jsonMember(exercise, "partnerSets"); partner.is_array())
            setFields(partner, QStringLiteral("Напарник · Упражнение "));
    }
}

// The whole text must match: the prefix and exactly 64 lower-case hex digits, the shape `key`
// produces. The shape alone says nothing of whether such a workout exists.
bool WorkoutSyncJournal::owns(const QString& key) const {
    static const engine::WholeTextPattern pattern(QStringLiteral("workout:[0-9a-f]{64}"));
    return pattern.matches(key);
}

// SHA-256 gives 32 bytes, hence 64 hex digits, whatever the length or characters of the id. The id
// cannot be read back from the key, so `decode` takes it from the record and computes the key
// again to compare. A change here must go together with the patterns in `owns` and `kept`.
QString WorkoutSyncJournal::key(const QString& workoutId) {
    return QStringLiteral("workout:")
           + QString::fromLatin1(
               QCryptographicHash::hash(workoutId.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The journal this object was given, if any, and otherwise the program's shared service.
WorkoutJournal& WorkoutSyncJournal::journal() const {
    return m_workouts ? *m_workouts : platform::service<WorkoutJournal>();
}

// Gives all workouts as records or throws: a record missing only because its file could not be
// read would look like a deleted workout to whoever compares the maps.
Task<std::shared_ptr<const WorkoutSyncJournal::Written>> WorkoutSyncJournal::readWritten() {
    const WorkoutHistory history = co_await journal().readHistory();
    if (history.unreadable > 0)
        throw FormatError(QStringLiteral("Не удалось прочитать все тренировки"));
    // Years of workouts take long to write out: off the UI thread, and only those that were not
    // written out by the last read. What that read wrote is let go of there too.
    Task<std::shared_ptr<const Written>> encoding = engine::runInBackground(
        [sessions = history.sessions, previous = std::exchange(m_written, nullptr)]() mutable {
            return Written::of(sessions, std::move(previous), [](const WorkoutSession& session) {
                return std::pair(key(session.id()), canonicalSyncJson(session.toJson()));
            });
        });
    // `m_written` was emptied when the task was started, so if the encoding throws it stays empty
    // and the next read writes every workout out again.
    m_written = co_await encoding;
    co_return m_written;
}

Task<SyncRecordMap> WorkoutSyncJournal::read() {
    Task<std::shared_ptr<const Written>> reading = readWritten();
    co_return (co_await reading)->map();
}

// What is known of a folder's record files at one time. Once shared it is not changed, so tasks
// may read it while a newer one is being made. `kept` fills only `folder` and `files`; `digests`
// builds the ordered list afterwards.
struct WorkoutSyncJournal::Digested {
    struct File {
        // Identity, size and times of the file when it was digested. The digest is used again only
        // while the file's present stamp equals this one.
        platform::FileStamp stamp;
        /// Where its workout stands in the history.
        WorkoutOrder order;
        SyncRecordDigest digest;
    };
    // The folder the files belong to, compared before use so that digests of one journal folder do
    // not answer for another.
    QString folder;
    std::map<QString, File> files;
    /// Newest first, as `read` gives the records.
    SyncDigests digests;
};

namespace {

/// Where the digests are kept, within the journal's folder: a folder of their own, so that
/// writing them leaves the time of the records' folder, by which its listing is known to hold, as
/// it was. Only the user reads it, as the records.
constexpr auto digestsFolder = "sync-digests";
constexpr auto digestsName = "index.json";
/// With the version of the program that wrote them ("writtenBy"): another may write a workout out
/// otherwise, and then finds none.
constexpr int digestsVersion = 1;

} // namespace

// Reads the index written by `keep`. The result serves for looking files up by name and stamp, not
// as an answer: its `digests` list is empty. Null stands for no usable index, after which the
// files are digested from their contents.
Task<std::shared_ptr<const WorkoutSyncJournal::Digested>> WorkoutSyncJournal::kept(QString folder,
                                                                                   QString path) {
    Task<std::shared_ptr<const Digested>> reading = engine::runInBackground(
        [folder = std::move(folder), path = std::move(path)]() -> std::shared_ptr<const Digested> {
            // Whatever stands in its place is written over, or stays and the files are read.
            const std::optional<KeptFile> read = readKeptFile(path, digestsVersion);
            if (!read)
                return nullptr;
            const Json& files = jsonMember(read->json, "files");
            if (!files.is_array())
                return nullptr;
            // Kept digests that are not as `keep` wrote them may be damaged anywhere: none is used.
            Digested digested{.folder = folder};
            // Each entry is an array of ten values: file name, identity, size, modified, changed,
            // start, end or null, record key, fingerprint and least size. The places must stay in
            // step with the array built in `keep`; when their meaning changes, `digestsVersion`
            // has to change too, or an old index would be misread.
            for (const Json& file : files) {
                if (!file.is_array() || file.size() != 10 || !file[0].is_string()
                    || !file[1].is_number_unsigned() || !file[7].is_string()
                    || !file[8].is_string())
                    return nullptr;
                const QString name = QString::fromStdString(file[0].get<std::string>());
                const std::optional<qint64> size = jsonWholeNumber(file[2]);
                const std::optional<qint64> modified = jsonWholeNumber(file[3]);
                const std::optional<qint64> changed = jsonWholeNumber(file[4]);
                const std::optional<qint64> start = jsonWholeNumber(file[5]);
                const std::optional<qint64> end = jsonWholeNumber(file[6]);
                const QString key = QString::fromStdString(file[7].get<std::string>());
                const QString fingerprint = QString::fromStdString(file[8].get<std::string>());
                const std::optional<qint64> least = jsonWholeNumber(file[9]);
                static const engine::WholeTextPattern recordKey(
                    QStringLiteral("workout:[0-9a-f]{64}"));
                // A null end is valid and means that the workout has none, while an end that is
                // neither null nor a whole number spoils the index. File name, key and fingerprint
                // are checked for their shape, not against the files.
                if (!WorkoutFiles::isRecordName(name) || !size || !modified || !changed || !start
                    || (!end && !file[6].is_null()) || !recordKey.matches(key)
                    || !isSyncDigest(fingerprint) || !least || *least < 2)
                    return nullptr;
                const auto instant = [](qint64 at) { return Instant(Instant::Duration(at)); };
                digested.files.insert_or_assign(
                    name,
                    Digested::File{.stamp = {.identity = file[1].get<quint64>(),
                                             .size = *size,
                                             .modified = *modified,
                                             .changed = *changed},
                                   .order = {instant(*start),
                                             end ? std::optional(instant(*end)) : std::nullopt},
                                   .digest = {key, fingerprint, *least}});
            }
            return engine::freedOnWorker(std::move(digested));
        });
    co_return co_await std::move(reading);
}

// Holds its own share of the digests, so they stay alive through the writing even if `m_digested`
// is replaced meanwhile.
Task<> WorkoutSyncJournal::keep(std::shared_ptr<const Digested> digested, QString folder) {
    Task<> writing =
        engine::runInBackground([digested = std::move(digested), folder = std::move(folder)] {
            Json files = Json::array();
            for (const auto& [name, file] : digested->files) {
                const auto& [stamp, order, digest] = file;
                Json end = nullptr;
                if (order.second)
                    end = order.second->sinceEpoch().count();
                files.push_back(Json::array(
                    {name.toStdString(), stamp.identity, stamp.size, stamp.modified, stamp.changed,
                     order.first.sinceEpoch().count(), std::move(end), digest.key.toStdString(),
                     digest.fingerprint.toStdString(), digest.leastSize}));
            }
            // Goes with the check in `kept`: the version and the writer stand beside the list, not
            // in each entry.
            const QByteArray content = encodeJsonUtf8(Json{{"version", digestsVersion},
                                                           {"writtenBy", keptFileWriter()},
                                                           {"files", std::move(files)}});
            try {
                // The folder has to exist before the file can be written into it. Replacing the
                // file atomically means that a reader finds the former index or the new one, not
                // half of one.
                platform::createPrivateFolder(folder);
                platform::writeFileAtomically(folder + '/' + digestsName, content);
            } catch (const Error&) {
                // Without them the next start reads the files again.
            }
        });
    co_await std::move(writing);
}

// Answers with the digests of all records, newest first, or with none when the caller has to read
// the records themselves. It tries the cheapest way first: the folder's time, then the files'
// stamps against known digests, then reading just the files that differ. For one changed file
// among 500 known ones, a single file is read and 499 digests are taken over.
Task<std::optional<SyncDigests>> WorkoutSyncJournal::digests() {
    const WorkoutFiles files;
    const QString folder = files.folderKey();
    // While the folder keeps the time it had at the last listing, once that time had settled, its
    // names and its files' stamps are those listed then, as for the journal's own listing.
    if (m_listed && m_listed->folder == folder) {
        Task<std::optional<platform::FolderTime>> timing = files.folderTime();
        const std::optional<platform::FolderTime> time = co_await std::move(timing);
        if (time && time->modified == m_listed->modified) {
            // The last listing found the history too small to digest; with the folder unchanged
            // that still holds, so the files need not be stamped again.
            if (!m_listed->digested)
                co_return std::nullopt;
            if (m_digested && m_digested->folder == folder)
                co_return m_digested->digests;
        }
    }
    // Dropped before the new listing, so that an early return or a failure below leaves no stale
    // listing for the next call to rely on. It is set again only where the outcome is known and
    // the folder's time had settled.
    m_listed.reset();
    Task<std::pair<QStringList, std::optional<platform::FolderTime>>> listing =
        files.timedRecordNames();
    const std::pair<QStringList, std::optional<platform::FolderTime>> listed =
        co_await std::move(listing);
    const QStringList& names = listed.first;
    const std::optional<platform::FolderTime>& time = listed.second;
    Task<QList<std::optional<platform::FileStamp>>> stamping = files.stamps(names);
    const QList<std::optional<platform::FileStamp>> stamps = co_await std::move(stamping);
    // Taken before the names were listed: a change since gives the folder another time.
    const std::optional<qint64> settled =
        time && time->settled() ? std::optional(time->modified) : std::nullopt;
    const QString keptIn = files.documents().pathOf(digestsFolder);
    // The index is looked for once per place, and only while nothing is known of this folder. The
    // place is noted before the read, so an index that is absent or refused is not tried again on
    // each call.
    if ((!m_digested || m_digested->folder != folder) && m_keptLookedFor != keptIn) {
        m_keptLookedFor = keptIn;
        Task<std::shared_ptr<const Digested>> reading = kept(folder, keptIn + '/' + digestsName);
        m_digested = co_await std::move(reading);
    }
    // A share of its own keeps these digests alive through the tasks below, which refer to them.
    const std::shared_ptr<const Digested> known =
        m_digested && m_digested->folder == folder ? m_digested : nullptr;
    // The outcome of comparing stamps. `bytes` adds up the sizes of all files, not just of those
    // in `names`, since it stands for the size of the whole history; `names` are the files that
    // have to be read and digested.
    struct Unknown {
        bool stamped = true;
        qint64 bytes = 0;
        QStringList names;
    };
    // The locals are captured by reference, which holds because the task is awaited before this
    // coroutine can leave their scope.
    Task<Unknown> sorting = engine::runInBackground([&names, &stamps, &known] {
        Unknown unknown;
        for (qsizetype index = 0; index < names.size(); ++index) {
            const std::optional<platform::FileStamp>& stamp = stamps.at(index);
            // A file listed but without a stamp cannot be matched or remembered, so the whole
            // answer is given up and the partial sums are not used.
            if (!stamp) {
                unknown.stamped = false;
                break;
            }
            unknown.bytes += stamp->size;
            const auto file = known ? known->files.find(names.at(index))
                                    : std::map<QString, Digested::File>::const_iterator();
            // `!known` has to stand first: without known digests `file` is an empty iterator that
            // may be neither compared nor followed.
            if (!known || file == known->files.end() || !(file->second.stamp == *stamp))
                unknown.names.append(names.at(index));
        }
        return unknown;
    });
    const Unknown unknown = co_await std::move(sorting);
    if (!unknown.stamped)
        co_return std::nullopt;
    // A history well within what a write may carry is read whole, as the write that may follow
    // needs it: digesting it first would cost a second read. One digested before is digested on,
    // so that a run that finds it agreed needs no texts either.
    if (!known && unknown.bytes < m_digestFrom) {
        // Without a settled time the decision is not remembered, and the next call lists the
        // folder again.
        if (settled)
            m_listed = Listed{.folder = folder, .modified = *settled, .digested = false};
        co_return std::nullopt;
    }
    m_filesDigested += int(unknown.names.size());
    Task<QList<ArchivedWorkout>> reading = files.tryReadAll(unknown.names);
    QList<ArchivedWorkout> read = co_await std::move(reading);
    // Years of workouts are written out, digested and let go of off the UI thread: each task is
    // awaited as the only holder of what it gives.
    Task<std::shared_ptr<const Digested>> digesting =
        engine::runInBackground([&names, &stamps, &known, read = std::move(read),
                                 folder]() mutable -> std::shared_ptr<const Digested> {
            // Moved into a local of the task, so that the decoded workouts are destroyed on the
            // worker when the lambda ends.
            const QList<ArchivedWorkout> decoded = std::move(read);
            Digested digested{.folder = folder};
            for (const ArchivedWorkout& record : decoded) {
                // One file that gives no workout makes the whole answer none, as a list lacking it
                // would pass for a complete one. The digests known before stay in place.
                if (!record.session)
                    return nullptr;
                const WorkoutSession& session = *record.session;
                const QString text = canonicalSyncJson(session.toJson());
                // The stamp is left empty here and filled in below, together with those of the
                // files taken over.
                digested.files.insert_or_assign(
                    record.fileName,
                    Digested::File{.order = orderOf(session),
                                   .digest = {key(session.id()), syncFingerprint(text),
                                              leastSyncTextSize(text)}});
            }
            std::vector<const Digested::File*> ordered;
            ordered.reserve(names.size());
            // Goes through the listed names, so files that are gone drop out by themselves. A name
            // not found among the fresh digests matched a known one, and its entry is copied. When
            // nothing was known, every name was read, and `known` is not touched as long as the
            // read gives a record for each name.
            for (qsizetype index = 0; index < names.size(); ++index) {
                auto file = digested.files.find(names.at(index));
                if (file == digested.files.end())
                    file =
                        digested.files.insert({names.at(index), known->files.at(names.at(index))})
                            .first;
                // This stamp was taken before the file was read. If the file changed in between,
                // its next stamp differs from this one and it is digested again, so a late change
                // costs a second read and is not missed.
                file->second.stamp = *stamps.at(index);
                // Pointers into the map stay valid while further files are inserted, as a
                // `std::map` does not move its elements.
                ordered.push_back(&file->second);
            }
            // Descending by start and then by end. An absent end is less than any present one, so
            // of two workouts with the same start the one without an end comes last.
            std::ranges::sort(ordered, std::greater(), &Digested::File::order);
            digested.digests.reserve(qsizetype(ordered.size()));
            for (const Digested::File* file : ordered)
                digested.digests.append(file->digest);
            return engine::freedOnWorker(std::move(digested));
        });
    std::shared_ptr<const Digested> digested = co_await std::move(digesting);
    if (!digested)
        co_return std::nullopt;
    m_digested = std::move(digested);
    if (settled)
        m_listed = Listed{.folder = folder, .modified = *settled, .digested = true};
    // The index is written only when it would differ: a file was new or changed, nothing was
    // known, or the number of files is another. The last case covers deletions: with 200 files
    // known and 199 left unchanged no name is unknown, yet the index still lists the one that is
    // gone.
    if (!unknown.names.isEmpty() || !known || std::ssize(known->files) != names.size()) {
        Task<> keeping = keep(m_digested, keptIn);
        co_await keeping;
    }
    co_return m_digested->digests;
}

// Forgets the written texts and the last map that passed the check, so the next read writes out
// every workout and the next `validate` checks every record. The digests stay, being small beside
// the texts. `dropped` exists only to end here, which hands the memory over.
void WorkoutSyncJournal::release() {
    // Years of records' texts are let go of on a worker.
    const std::shared_ptr<const std::pair<std::shared_ptr<const Written>, SyncRecordMap>> dropped =
        engine::freedOnWorker(std::pair(std::exchange(m_written, nullptr), m_checked.take()));
}

// Rebuilds workouts from records, all or none: the first record that fails ends the call by an
// exception.
WorkoutsById WorkoutSyncJournal::decode(const SyncRecordMap& records) {
    return decodeSyncRecords(syncJournalRefused, [&] {
        WorkoutsById workouts;
        for (const auto& [key, text] : records) {
            const Json value = decodeJson(text);
            if (!value.is_object())
                refuseRecord();
            const WorkoutSession session = WorkoutSession::fromJson(value);
            WorkoutJournal::validateArchive(session);
            // The key must be the hash of the id inside, so a record cannot pass for another
            // workout. The text must be exactly what this program would write for the workout: one
            // with its members in another order is refused even if it means the same. That lets
            // `apply` and the digests compare texts in place of workouts.
            if (key != WorkoutSyncJournal::key(session.id())
                || canonicalSyncJson(session.toJson()) != text || hasUndoneOwnSet(session))
                refuseRecord();
            workouts.insert_or_assign(session.id(), session);
        }
        return workouts;
    });
}

// Only the exceptions of `decode` matter here; its workouts are dropped. `m_checked` remembers the
// map that passed, so a repeated check of nearly the same map is cheap.
void WorkoutSyncJournal::validate(const SyncRecordMap& records) const {
    m_checked.check(records, [](const SyncRecordMap& unchecked) { decode(unchecked); });
}

// Replaces the workouts of `before` by those of `after`, provided that the journal still holds
// exactly `before`. The order matters: both maps are checked before the journal is read, and the
// change is fully planned before the journal is asked to store anything, so a refused record
// leaves it untouched.
Task<> WorkoutSyncJournal::apply(SyncRecordMap before, SyncRecordMap after) {
    // Both maps are checked as `validate` checks them: only the records that differ from the
    // last map that passed are rebuilt.
    Task<> checking = engine::runInBackground([this, before, after] {
        validate(before);
        validate(after);
    });
    co_await checking;
    Task<std::shared_ptr<const Written>> reading = readWritten();
    const std::shared_ptr<const Written> written = co_await reading;
    // Years of workouts take long to compare and to let go of: both happen off the UI thread.
    // The workouts that stay are the journal's own, as the read gave them; only those that
    // change are rebuilt from their records. The change is the stored workouts and those that
    // replace them.
    using Change = std::optional<std::pair<WorkoutsById, WorkoutsById>>;
    Task<Change> planning = engine::runInBackground([written, before, after]() mutable {
        // The journal may have changed since `before` was read, for instance by a workout added
        // meanwhile. Going on would then remove or overwrite work the sync has not seen.
        if (!(written->map() == before))
            throw StateError(QString::fromUtf8(syncJournalChanged));
        Change synced;
        // Equal maps leave the plan empty, which differs from a plan holding two empty maps.
        if (before == after)
            return synced;
        // `expected` gets every stored workout, and `next` everything that is to stand afterwards.
        // From before {A, B, C} to after {A, changed B, D}: `expected` is A, B, C; A is carried
        // over as stored, B and D are decoded from their records, and C is missing from `next`,
        // which is how a deletion is expressed.
        WorkoutsById expected;
        WorkoutsById next;
        const QHash<QString, const WorkoutSession*> stored = written->byKey();
        SyncRecordMap changed;
        for (const auto& [key, text] : before) {
            const WorkoutSession* found = stored.value(key);
            if (!found)
                throw StateError(QString::fromUtf8(syncJournalChanged));
            const WorkoutSession& session = *found;
            expected.emplace(session.id(), session);
            const QString* kept = after.find(key);
            if (!kept)
                continue;
            if (*kept == text)
                next.emplace(session.id(), session);
            else
                changed.insert(key, *kept);
        }
        // Keys that both maps hold were settled in the loop above, so just the added records are
        // left.
        for (const auto& [key, text] : after) {
            if (!before.contains(key))
                changed.insert(key, text);
        }
        // The ids cannot clash with the workouts carried over: `decode` has matched each id to its
        // key, and the keys in `changed` are not those of unchanged records.
        for (auto& [id, session] : decode(changed))
            next.insert_or_assign(id, std::move(session));
        synced.emplace(std::move(expected), std::move(next));
        return synced;
    });
    Change synced = co_await planning;
    // The journal's copies share the workouts with these, which are the last to hold them.
    WorkoutJournal& workouts = journal();
    // The lambda refers to `workouts` by reference, so the task is awaited here before that local
    // goes out of scope.
    Task<> applying =
        applySyncedChange(std::move(synced), [&workouts](WorkoutsById expected, WorkoutsById next) {
            return workouts.applySynced(std::move(expected), std::move(next));
        });
    co_await applying;
}

// The same word for every key, as the hash in it holds nothing a user could read; `preview` tells
// workouts apart by title and start.
QString WorkoutSyncJournal::label(const QString&) const {
    return QStringLiteral("Тренировка");
}

// Needs only the record, not the journal, so it can also show a workout that is not stored here.
SyncPreview WorkoutSyncJournal::preview(const QString&, const Json& record) const {
    SyncPreview preview;
    workoutPreviewFields(record, preview.fields);
    preview.title =
        join({jsonText(jsonMember(record, "title")), date(jsonMember(record, "startedAt"))});
    return preview;
}

} // namespace veltram
