#pragma once

// What only the workouts' screens open for other features: recording a workout, the detail page
// of a finished one with its editing, the exercise picker, the set dialog and the pause editor of
// an exercise. Their views install the application's implementation (`registerWorkouts`); another
// feature reaches it as `platform::service<WorkoutViews>()`, without linking those views. What
// several features' screens draw alike (the figures of a workout, the muscle figures, the sides
// card, the guide button) is no part of it: they link those widgets (`veltram_workouts_parts`).

#include "engine/runtime/task.h"
#include "workouts/workout_models.h"
#include "workouts/workout_set_form.h"

#include <QSet>

#include <functional>
#include <optional>

class QWidget;

namespace veltram {

/// What runs when a workout that was resumed is finished: a coach's task completes through it.
using ResumeFinish = std::function<Task<>(QWidget* context, WorkoutSession saved)>;

/// Marks a day of a program done.
using MarkProgramDay = std::function<Task<>(QString programId, QString dayId)>;

/// How a screen asks for a workout to be recorded.
struct WorkoutLaunch {
    /// The finished workouts the caller has read already; read here when none.
    std::optional<QList<WorkoutSession>> knownHistory;
    bool knownPartialHistory = false;
    /// Runs when this workout is finished later through an editor reopened from the dock.
    ResumeFinish onResumeFinish;
    /// Kept beside the draft together with `onResumeFinish`, so that a finish after a restart of
    /// the program can still be completed by whoever owns the workout's source (the coach's plan
    /// for "coach-" programs). Never a secret: it is stored as the draft is.
    std::optional<Json> followUp;
    /// Told that the program day is done; a plain progress store when none.
    MarkProgramDay markDay;
    /// A draft of another workout is never continued without asking, even of the same day.
    bool requireSameDraft = false;
    /// Only reopens the stored draft, when it is this workout.
    bool resumeOnly = false;
};

class WorkoutViews {
public:
    virtual ~WorkoutViews() = default;

    /// `openWorkoutEditor` with the application's journal.
    virtual Task<> record(QWidget* context, WorkoutSession session, WorkoutLaunch launch) = 0;
    /// "Итоги тренировки" of a finished workout over the context's navigator, editable in the
    /// application's journal; finishes when the page has closed.
    virtual Task<> showDetail(const QWidget* context, WorkoutSession workout,
                              QList<WorkoutSession> history, bool partialHistory) = 0;
    /// The exercise picker over the context's navigator, offering nothing of `presentKeys`; the
    /// exercise chosen, without sets, or none.
    virtual Task<std::optional<WorkoutExercise>> pickExercise(const QWidget* context,
                                                              QList<WorkoutSession> history,
                                                              QSet<QString> presentKeys) = 0;
    /// The set dialog; none when it was closed without a submit.
    virtual Task<std::optional<WorkoutSetResult>> editSets(QWidget* context,
                                                           WorkoutSetDialogParams params) = 0;
    /// The row that shows and edits the exercise's pause between repetitions, outside a running
    /// workout, so that it counts nothing down. `changed` gets the new pause, none when it was
    /// switched off.
    virtual QWidget* pauseEditor(WorkoutExercise exercise,
                                 std::function<void(std::optional<int>)> changed) = 0;
};

} // namespace veltram
