#include "workouts/workout_sync_journal.h"

#include "engine/runtime/text_checks.h"
#include "platform/service.h"

#include <QCryptographicHash>

namespace veltram {
namespace {

[[noreturn]] void refuse() {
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

} // namespace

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

Task<SyncRecordMap> WorkoutSyncJournal::read() {
    SyncRecordMap records;
    const WorkoutHistory history = co_await journal().readHistory();
    if (history.unreadable > 0)
        throw FormatError(QStringLiteral("Не удалось прочитать все тренировки"));
    for (const WorkoutSession& session : history.sessions)
        records.insert(key(session.id()), canonicalSyncJson(session.toJson()));
    co_return records;
}

WorkoutsById WorkoutSyncJournal::decode(const SyncRecordMap& records) {
    return decodeSyncRecords(syncJournalRefused, [&] {
        WorkoutsById workouts;
        for (const auto& [key, text] : records) {
            const Json value = decodeJson(text);
            if (!value.is_object())
                refuse();
            const WorkoutSession session = WorkoutSession::fromJson(value);
            WorkoutJournal::validateArchive(session);
            if (key != WorkoutSyncJournal::key(session.id())
                || canonicalSyncJson(session.toJson()) != text || hasUndoneOwnSet(session))
                refuse();
            workouts.insert_or_assign(session.id(), session);
        }
        return workouts;
    });
}

void WorkoutSyncJournal::validate(const SyncRecordMap& records) const {
    decode(records);
}

Task<> WorkoutSyncJournal::apply(SyncRecordMap before, SyncRecordMap after) {
    const WorkoutsById previous = decode(before);
    const WorkoutsById next = decode(after);
    const SyncRecordMap current = co_await read();
    if (!(current == before))
        throw StateError(QString::fromUtf8(syncJournalChanged));
    if (!(before == after))
        co_await journal().applySynced(previous, next);
}

} // namespace veltram
