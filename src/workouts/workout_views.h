#pragma once

// What the workouts' screens offer other features: the way into recording a workout and editing a
// finished one, the exercise picker, the set dialog, the pieces of an exercise card, the muscle
// figures and the editor's questions. Their views
// install the application's implementation (`registerWorkouts`); another feature reaches it as
// `platform::service<WorkoutViews>()`, without linking those views.

#include "engine/runtime/task.h"
#include "platform/instant.h"
#include "workouts/muscle_figure_load.h"
#include "workouts/workout_models.h"
#include "workouts/workout_set_form.h"

#include <QSet>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace veltram {

class WorkoutJournal;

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

/// How the guide button of an exercise looks.
struct GuideButtonOptions {
    /// A book icon button.
    bool iconOnly = false;
    /// A picture icon button; wins over `iconOnly`.
    bool thumbnailOnly = false;
    /// The labelled button carries a picture in place of the book.
    bool withThumbnail = false;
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
    /// The button that opens the technique guide of a catalog exercise; null for an exercise
    /// without a preset or a guide.
    virtual QWidget* guideButton(const WorkoutExercise& exercise, GuideButtonOptions options) = 0;
    /// The row that shows and edits the exercise's pause between repetitions, outside a running
    /// workout, so that it counts nothing down. `changed` gets the new pause, none when it was
    /// switched off.
    virtual QWidget* pauseEditor(WorkoutExercise exercise,
                                 std::function<void(std::optional<int>)> changed) = 0;
    /// "График упражнений" over the finished workouts given, showing the exercise of that key
    /// first. The workouts it opens cannot be edited from there, as no journal comes with them.
    virtual Task<> exerciseCharts(QWidget* context, QList<WorkoutSession> workouts,
                                  std::optional<QString> exerciseKey) = 0;
    /// A question of a workout page with "Отмена" and the action; true only when the action was
    /// pressed.
    virtual Task<bool> confirmStep(const QWidget* context, QString title, QString text,
                                   QString action) = 0;
    /// The editor of a finished workout over the context's navigator, saving to `journal`; the
    /// stored workout, or none when it was left otherwise.
    virtual Task<std::optional<WorkoutSession>>
    editFinished(const QWidget* context, WorkoutJournal& journal, WorkoutSession session,
                 QList<WorkoutSession> history, bool partialHistory) = 0;
    /// A few figures of a workout as labels and values, formatted by the caller.
    virtual QWidget* metrics(std::vector<std::pair<QString, QString>> items) = 0;
    /// The front and back body figures tinted by load.
    virtual QWidget* muscleFigures(MuscleFigureOptions options) = 0;
    /// The sides of an exercise: the warning about a side not recorded and the totals of 30 days;
    /// it takes no room with nothing to say.
    virtual QWidget* sidesCard(const WorkoutExercise& exercise,
                               const QList<WorkoutSession>& history, Instant now,
                               const std::optional<WorkoutSession>& draft) = 0;
};

} // namespace veltram
