#include "workouts/workout_sync_journal.h"

#include "engine/runtime/async.h"
#include "engine/runtime/text_checks.h"
#include "platform/service.h"
#include "workouts/workout_models.h"
#include "workouts/workout_muscle_group.h"
#include "workouts/workout_setup.h"

#include <QCryptographicHash>

#include <algorithm>

namespace veltram {
namespace {

using namespace sync_format;

[[noreturn]] void refuseRecord() {
    throw FormatError(QString::fromUtf8(syncJournalRefused));
}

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
    const QString reps = left.is_null() && right.is_null()
                             ? QStringLiteral("повторы ") + repsOf(jsonMember(set, "reps"))
                             : QStringLiteral("слева ") + repsOf(left)
                                   + QStringLiteral(" · справа ") + repsOf(right);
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

void workoutPreviewFields(const Json& workout, SyncFields& fields) {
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

    QList<const Json*> exercises;
    for (const Json& item : listOrEmpty(workout, "exercises")) {
        if (item.is_object())
            exercises.append(&item);
    }
    if (exercises.isEmpty())
        return;
    qsizetype setCount = 0;
    for (const Json* exercise : exercises)
        setCount += std::ssize(listOrEmpty(*exercise, "sets"));
    fields.append({QStringLiteral("Упражнений"), QString::number(exercises.size())});
    fields.append({QStringLiteral("Подходов"), QString::number(setCount)});

    for (qsizetype index = 0; index < exercises.size(); ++index) {
        const Json& exercise = *exercises.at(index);
        const QString n = QString::number(index + 1);
        const auto name = jsonText(jsonMember(exercise, "name"));
        const QString named =
            n + QStringLiteral(". ") + name.value_or(QStringLiteral("Упражнение"));
        const Json& sets = listOrEmpty(exercise, "sets");
        if (sets.empty())
            fields.append(
                {QStringLiteral("Упражнение ") + n, join({name, QStringLiteral("Без подходов")})});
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

bool WorkoutSyncJournal::owns(const QString& key) const {
    static const engine::WholeTextPattern pattern(QStringLiteral("workout:[0-9a-f]{64}"));
    return pattern.matches(key);
}

QString WorkoutSyncJournal::key(const QString& workoutId) {
    return QStringLiteral("workout:")
           + QString::fromLatin1(
               QCryptographicHash::hash(workoutId.toUtf8(), QCryptographicHash::Sha256).toHex());
}

WorkoutJournal& WorkoutSyncJournal::journal() const {
    return m_workouts ? *m_workouts : platform::service<WorkoutJournal>();
}

/// Each workout's key and text by the identity of its fields, which never change: the journal
/// gives the very same fields again for a workout it still holds unchanged, and the workout kept
/// here keeps that identity from being taken by another.
struct WorkoutSyncJournal::Written {
    struct Record {
        WorkoutSession session;
        QString key;
        QString text;
    };

    std::map<std::weak_ptr<const void>, Record, std::owner_less<>> records;
    /// The workouts as the read was given them, in their order, and the map it gave.
    QList<WorkoutSession> sessions;
    SyncRecordMap map;
};

namespace {

/// The very same workouts, in the same order.
bool sameWorkouts(const QList<WorkoutSession>& first, const QList<WorkoutSession>& second) {
    return std::ranges::equal(first, second,
                              [](const WorkoutSession& one, const WorkoutSession& other) {
                                  return !one.identity().owner_before(other.identity())
                                         && !other.identity().owner_before(one.identity());
                              });
}

} // namespace

Task<std::pair<SyncRecordMap, std::shared_ptr<const WorkoutSyncJournal::Written>>>
WorkoutSyncJournal::readWritten() {
    const WorkoutHistory history = co_await journal().readHistory();
    if (history.unreadable > 0)
        throw FormatError(QStringLiteral("Не удалось прочитать все тренировки"));
    // Years of workouts take long to write out: off the UI thread, and only those that were not
    // written out by the last read. What that read wrote is let go of there too.
    using Result = std::pair<SyncRecordMap, std::shared_ptr<const Written>>;
    Task<Result> encoding = engine::runInBackground(
        [sessions = history.sessions, previous = std::exchange(m_written, nullptr)]() mutable {
            const std::shared_ptr<const Written> last = std::move(previous);
            // A journal that gives the very same workouts again gives the same map.
            if (last && sameWorkouts(last->sessions, sessions))
                return Result(last->map, last);
            auto written = std::make_shared<Written>();
            SyncRecordMap records;
            for (const WorkoutSession& session : sessions) {
                const Written::Record* known = nullptr;
                if (last) {
                    const auto found = last->records.find(session.identity());
                    if (found != last->records.end())
                        known = &found->second;
                }
                const Written::Record record =
                    known ? *known
                          : Written::Record{session, key(session.id()),
                                            canonicalSyncJson(session.toJson())};
                records.insert(record.key, record.text);
                written->records.emplace(session.identity(), record);
            }
            written->sessions = sessions;
            written->map = records;
            return Result(std::move(records), std::move(written));
        });
    Result result = co_await encoding;
    m_written = result.second;
    co_return result;
}

Task<SyncRecordMap> WorkoutSyncJournal::read() {
    Task<std::pair<SyncRecordMap, std::shared_ptr<const Written>>> reading = readWritten();
    co_return (co_await reading).first;
}

WorkoutsById WorkoutSyncJournal::decode(const SyncRecordMap& records) {
    return decodeSyncRecords(syncJournalRefused, [&] {
        WorkoutsById workouts;
        for (const auto& [key, text] : records) {
            const Json value = decodeJson(text);
            if (!value.is_object())
                refuseRecord();
            const WorkoutSession session = WorkoutSession::fromJson(value);
            WorkoutJournal::validateArchive(session);
            if (key != WorkoutSyncJournal::key(session.id())
                || canonicalSyncJson(session.toJson()) != text || hasUndoneOwnSet(session))
                refuseRecord();
            workouts.insert_or_assign(session.id(), session);
        }
        return workouts;
    });
}

void WorkoutSyncJournal::validate(const SyncRecordMap& records) const {
    SyncRecordMap checked;
    {
        const QMutexLocker lock(&m_checkedLock);
        checked = m_checked;
    }
    // An exchange checks the device's map, the cloud's and the merged one, which share most of
    // their records, and an import checks the merged one again.
    SyncRecordMap unchecked;
    for (const auto& [key, text] : records) {
        const QString* passed = checked.find(key);
        if (!passed || *passed != text)
            unchecked.insert(key, text);
    }
    decode(unchecked);
    const QMutexLocker lock(&m_checkedLock);
    m_checked = records;
}

/// What an apply hands to the journal: the stored workouts and those that replace them.
struct SyncedWorkouts {
    WorkoutsById expected;
    WorkoutsById next;
};

Task<> WorkoutSyncJournal::apply(SyncRecordMap before, SyncRecordMap after) {
    // Both maps are checked as `validate` checks them: only the records that differ from the
    // last map that passed are rebuilt.
    Task<> checking = engine::runInBackground([this, before, after] {
        validate(before);
        validate(after);
    });
    co_await checking;
    Task<std::pair<SyncRecordMap, std::shared_ptr<const Written>>> reading = readWritten();
    std::pair<SyncRecordMap, std::shared_ptr<const Written>> readBack = co_await reading;
    SyncRecordMap current = std::move(readBack.first);
    const std::shared_ptr<const Written> written = std::move(readBack.second);
    // Years of workouts take long to compare and to let go of: both happen off the UI thread.
    // The workouts that stay are the journal's own, as the read gave them; only those that
    // change are rebuilt from their records.
    Task<std::shared_ptr<SyncedWorkouts>> planning =
        engine::runInBackground([current = std::move(current), written, before, after]() mutable {
            const SyncRecordMap read = std::move(current);
            if (!(read == before))
                throw StateError(QString::fromUtf8(syncJournalChanged));
            std::shared_ptr<SyncedWorkouts> synced;
            if (before == after)
                return synced;
            synced = std::make_shared<SyncedWorkouts>();
            QHash<QString, const WorkoutSession*> stored;
            stored.reserve(qsizetype(written->records.size()));
            for (const auto& [identity, record] : written->records)
                stored.insert(record.key, &record.session);
            SyncRecordMap changed;
            for (const auto& [key, text] : before) {
                const WorkoutSession* found = stored.value(key);
                if (!found)
                    throw StateError(QString::fromUtf8(syncJournalChanged));
                const WorkoutSession& session = *found;
                synced->expected.emplace(session.id(), session);
                const QString* kept = after.find(key);
                if (!kept)
                    continue;
                if (*kept == text)
                    synced->next.emplace(session.id(), session);
                else
                    changed.insert(key, *kept);
            }
            for (const auto& [key, text] : after) {
                if (!before.contains(key))
                    changed.insert(key, text);
            }
            for (auto& [id, session] : decode(changed))
                synced->next.insert_or_assign(id, std::move(session));
            return synced;
        });
    std::shared_ptr<SyncedWorkouts> synced = co_await planning;
    if (synced) {
        // The journal's copies share the workouts with these, which are the last to hold them.
        Task<> applying =
            journal().applySynced(std::move(synced->expected), std::move(synced->next));
        co_await applying;
    }
    Task<> releasing =
        engine::runInBackground([held = std::move(synced)]() mutable { held.reset(); });
    co_await releasing;
}

QString WorkoutSyncJournal::label(const QString&) const {
    return QStringLiteral("Тренировка");
}

SyncPreview WorkoutSyncJournal::preview(const QString&, const Json& record) const {
    SyncPreview preview;
    workoutPreviewFields(record, preview.fields);
    preview.title =
        join({jsonText(jsonMember(record, "title")), date(jsonMember(record, "startedAt"))});
    return preview;
}

} // namespace veltram
