#pragma once

#include "progress/progress_options.h"
#include "widgets/damaged_journal.h"
#include "workouts/live_workout.h"
#include "workouts/workout_editor_screen.h"

namespace veltram {

/// What became of a draft that could not be read.
enum class DamagedDraft {
    /// It is readable by now, or the failure lies elsewhere: nothing was asked.
    notDamaged,
    /// The user kept it in its place.
    kept,
    /// It is out of the way, kept in the journal's folder under another name.
    setAside,
};

/// Said wherever the stored draft cannot be read.
inline constexpr auto damagedDraftSentence =
    "Не удалось прочитать черновик тренировки: файл повреждён";

/// Offers to set the stored draft aside when it cannot be read, and does so on a yes; the snack
/// bar then names the file it stays in.
Task<DamagedDraft> offerDamagedDraftAside(QWidget* context, WorkoutJournal& journal);

/// The editor as a page of its own over `navigator`; it closes with the saved workout.
engine::TypedRoute<WorkoutSession> pushWorkoutEditor(engine::Navigator& navigator,
                                                     WorkoutEditorOptions options);

/// The editor of a finished workout as a page over the context's navigator, saving to `journal`;
/// the stored workout, or none when it was left otherwise.
Task<std::optional<WorkoutSession>>
editFinishedWorkout(const QWidget* context, WorkoutJournal& journal, WorkoutSession session,
                    QList<WorkoutSession> history, bool partialHistory);

/// `editFinishedWorkout` over `journal`, as the statistics pages are handed it.
FinishedWorkoutEditor finishedWorkoutEditor(WorkoutJournal& journal);

/// The one way into recording a workout: opens the stored draft, or `session` when there is none,
/// in the workout editor, and after a finish marks the program day and shows the workout. A draft
/// that cannot be read is offered to be set aside first. Other failures to read the draft, and
/// those to store the new one, reach the caller.
Task<> openWorkoutEditor(QWidget* context, WorkoutSession session, WorkoutLaunch launch = {},
                         WorkoutJournal& journal = platform::service<WorkoutJournal>());

} // namespace veltram
