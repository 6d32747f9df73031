#pragma once

// What the gym tools offer the workout editor: the plate calculator, "Мой зал", the metronome and
// the pages that adapt the open workout. Their views install the application's implementation
// (`registerGym`); the editor reaches it as `platform::service<GymViews>()`, without linking those
// views.

#include "engine/runtime/task.h"
#include "gym/group_choice.h"
#include "gym/machine_form.h"
#include "workouts/workout_adaptation.h"

#include <map>
#include <optional>

class QWidget;

namespace veltram {

class GymViews {
public:
    virtual ~GymViews() = default;

    /// The plate calculator from a starting weight in kilograms; the kilograms to apply, or none
    /// when the page was left otherwise.
    virtual Task<std::optional<double>> calculatePlates(const QWidget* context, double startingKg,
                                                        bool allowApply) = 0;
    /// The calculator for reference, from the weight of the exercise's first open set.
    virtual Task<> openPlateTool(const QWidget* context, WorkoutSession draft,
                                 std::optional<int> exercise) = 0;
    /// "Мой зал" for the exercise; none when it was left without a choice.
    virtual Task<std::optional<MachineChoice>>
    chooseMachine(const QWidget* context, MachineBook book, WorkoutExercise exercise,
                  std::optional<QString> lastGym, QList<WorkoutSession> history,
                  std::map<QString, WorkoutExercise> previous) = 0;
    /// "Метроном" with the repetitions to count when given; finishes when it has closed.
    virtual Task<> showTempoMetronome(const QWidget* context, std::optional<int> reps) = 0;
    /// "Сколько есть времени?"; the adaptation it closes with, none when the user goes back.
    virtual Task<std::optional<WorkoutAdaptation>> adaptTimeBudget(const QWidget* context,
                                                                   WorkoutSession draft) = 0;
    /// "Тренажёр занят" for the exercise at `index`.
    virtual Task<std::optional<WorkoutAdaptation>>
    adaptBusyMachine(const QWidget* context, WorkoutSession draft, int index) = 0;
    /// "Группы и подходы" for the exercise at `index`.
    virtual Task<std::optional<WorkoutGroupResult>>
    chooseGroup(const QWidget* context, WorkoutSession draft, int index) = 0;
};

} // namespace veltram
