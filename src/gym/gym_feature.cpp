/*
 * Connects the `GymViews` interface to the pages that do the work. `registerGym` installs one
 * shared `GymWidgets` as the service, and callers reach the pages through the interface from then
 * on. The object holds no state: each method hands its arguments to a free function and returns
 * that function's task, so what the task yields goes straight to the caller.
 */
#include "gym/gym_feature.h"

#include "gym/busy_machine.h"
#include "gym/group_editor.h"
#include "gym/machine_picker.h"
#include "gym/plate_calculator.h"
#include "gym/tempo_metronome_screen.h"
#include "gym/time_budget.h"
#include "platform/service.h"

namespace veltram {

void registerGym(ToolRegistry&) {
    // Nothing is entered in the registry, which is why its parameter has no name.
    platform::installService<GymViews>(std::make_shared<GymWidgets>());
}

Task<std::optional<double>> GymWidgets::calculatePlates(const QWidget* context, double startingKg,
                                                        bool allowApply) {
    return showPlateCalculator(context, startingKg, allowApply);
}

Task<> GymWidgets::openPlateTool(const QWidget* context, WorkoutSession draft,
                                 std::optional<int> exercise) {
    // The `veltram::` is required: inside the member the bare name finds the member first, and the
    // call would come back to this method without end. The draft is a by-value parameter with no
    // later use, so it can be moved on.
    return veltram::openPlateTool(context, std::move(draft), exercise);
}

Task<std::optional<MachineChoice>>
GymWidgets::chooseMachine(const QWidget* context, MachineBook book, WorkoutExercise exercise,
                          std::optional<QString> lastGym, QList<WorkoutSession> history,
                          std::map<QString, WorkoutExercise> previous) {
    return veltram::chooseMachine(context, std::move(book), std::move(exercise), std::move(lastGym),
                                  std::move(history), std::move(previous));
}

Task<> GymWidgets::showTempoMetronome(const QWidget* context, std::optional<int> reps) {
    return veltram::showTempoMetronome(context, reps);
}

Task<std::optional<WorkoutAdaptation>> GymWidgets::adaptTimeBudget(const QWidget* context,
                                                                   WorkoutSession draft) {
    return veltram::adaptTimeBudget(context, std::move(draft));
}

Task<std::optional<WorkoutAdaptation>>
GymWidgets::adaptBusyMachine(const QWidget* context, WorkoutSession draft, int index) {
    return veltram::adaptBusyMachine(context, std::move(draft), index);
}

Task<std::optional<WorkoutGroupResult>> GymWidgets::chooseGroup(const QWidget* context,
                                                                WorkoutSession draft, int index) {
    return veltram::chooseGroup(context, std::move(draft), index);
}

} // namespace veltram
