#pragma once

#include "engine/runtime/notifier.h"
#include "engine/runtime/task.h"
#include "platform/service.h"
#include "workouts/workout_models.h"

#include <QDate>
#include <QStringList>

#include <map>

namespace veltram {

struct WorkoutHistory {
    /// Newest first.
    QList<WorkoutSession> sessions;
    /// The number of listed finished workouts whose files could not be read, were gone by then or
    /// are invalid. Whoever needs the whole history stops when it is above 0.
    int unreadable = 0;
};

using WorkoutsById = std::map<QString, WorkoutSession>;

struct PendingWorkouts;

/// The first step of reading the history, for a screen that shows its first rows at once.
struct HistoryStart {
    /// The newest workouts, newest first, as the whole history begins. Only a file that names
    /// another start than its record has could put them out of place; the whole history has the
    /// last word.
    QList<WorkoutSession> newest;
    /// What the second step decodes.
    std::shared_ptr<const PendingWorkouts> rest;
};

/// The user's workouts: at most one open workout, the draft, and any number of finished ones.
///
/// The application has one, `platform::service<WorkoutJournal>()`, made at its first use; a test
/// installs a fresh one with `platform::ScopedService<WorkoutJournal>`. Each instance has a chain
/// of operations and a notifier of its own, which its pending operations keep alive.
///
/// An operation works on the journal of the record scope in which it was requested. All but
/// `readHistory` run one at a time in the order of their requests, under the folder's lock. An
/// invalid workout or file is a FormatError; a change whose premise no longer holds, a StateError.
class WorkoutJournal {
public:
    WorkoutJournal();
    ~WorkoutJournal();
    Q_DISABLE_COPY_MOVE(WorkoutJournal)

    static std::shared_ptr<WorkoutJournal> createDefault();

    /// The draft's file, as `damagedFiles` names it.
    static constexpr auto draftFileName = "draft.json";

    /// The open workout. A damaged draft fails this and whatever else must know the draft.
    Task<std::optional<WorkoutSession>> draft();
    /// Raised whenever the stored draft is written or removed.
    engine::ValueNotifier<int>& draftChanged();

    /// Stores the open workout; what is kept beside the draft stays while it is this workout.
    Task<> saveDraft(WorkoutSession session);

    /// What `keepFollowUp` put beside the draft, when the draft is the workout `sessionId`.
    Task<std::optional<Json>> followUp(QString sessionId);
    /// Keeps `followUp` (none removes it) beside the stored draft, which must be the workout
    /// `sessionId`: a StateError otherwise. It goes with the draft when the workout is finished,
    /// deleted or replaced, and is not synced.
    Task<> keepFollowUp(QString sessionId, std::optional<Json> followUp);

    /// Moves the stored draft, in the given state, into the history: what was not done is dropped
    /// and noted as the unfinished plan. Finishing again gives the same record.
    Task<WorkoutSession> finish(WorkoutSession draft);

    /// Rewrites the finished workout that the caller `read`; it keeps its duration.
    Task<WorkoutSession> updateCompleted(WorkoutSession read, WorkoutSession edited);

    /// Reads every finished workout anew, off the UI thread. A file that cannot be read, or that
    /// is gone by the time it is read, is counted and left out.
    Task<WorkoutHistory> readHistory();
    /// The history in two steps: this decodes only the newest `count` workouts, by the start each
    /// file names, and reads only those and the files whose start the folder's index does not
    /// hold; `readHistoryRest` reads and decodes the others and gives what `readHistory` would
    /// have given.
    Task<HistoryStart> readHistoryStart(int count);
    static Task<WorkoutHistory> readHistoryRest(HistoryStart start);
    /// The finished workouts that started on the local days from `first` to `last`, newest
    /// first, off the UI thread: this reads every file but decodes only those whose start, as the
    /// file names it, falls on those days, and those that name none plainly. What `unreadable`
    /// counts is what `readHistory` counts among those.
    Task<WorkoutHistory> readDays(QDate first, QDate last);

    /// Removes the draft or the finished workout, provided it is stored exactly as given.
    Task<> deleteEntry(WorkoutSession session);
    /// Undoes `deleteEntry`. Pass the value that was deleted, not an equal one: whether a draft
    /// was backdated is remembered by its identity.
    Task<> restoreEntry(WorkoutSession session);

    /// Replaces the finished workouts, which must be exactly `expected`, by `next`. Nothing is
    /// written before everything has been checked.
    Task<> applySynced(WorkoutsById expected, WorkoutsById next);
    /// A FormatError unless the workout may be stored as a finished one.
    static void validateArchive(const WorkoutSession& session);

    /// The files, the draft's among them, that cannot be read.
    Task<QStringList> damagedFiles();
    /// Takes those of the files that still cannot be read out of the journal, at the user's wish.
    /// They stay in the folder under the names given back, in the order of `fileNames`.
    Task<QStringList> removeDamaged(QStringList fileNames);

    /// What an instance's operations share; they hold it until they end.
    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace veltram
