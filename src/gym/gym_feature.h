#pragma once

#include "gym/gym_views.h"
#include "routes/tool_registry.h"

namespace veltram {

/// The gym tools have no tool of their own: this installs `GymWidgets` as the application's
/// `GymViews`.
void registerGym(ToolRegistry& tools);

/// The gym tools' own pages behind `GymViews`; a test puts them in with
/// `platform::ScopedService<GymViews, GymWidgets>`.
class GymWidgets final : public GymViews {
public:
    Task<std::optional<double>> calculatePlates(const QWidget* context, double startingKg,
                                                bool allowApply) override;
    Task<> openPlateTool(const QWidget* context, WorkoutSession draft,
                         std::optional<int> exercise) override;
    Task<std::optional<MachineChoice>>
    chooseMachine(const QWidget* context, MachineBook book, WorkoutExercise exercise,
                  std::optional<QString> lastGym, QList<WorkoutSession> history,
                  std::map<QString, WorkoutExercise> previous) override;
    Task<> showTempoMetronome(const QWidget* context, std::optional<int> reps) override;
    Task<std::optional<WorkoutAdaptation>> adaptTimeBudget(const QWidget* context,
                                                           WorkoutSession draft) override;
    Task<std::optional<WorkoutAdaptation>>
    adaptBusyMachine(const QWidget* context, WorkoutSession draft, int index) override;
    Task<std::optional<WorkoutGroupResult>> chooseGroup(const QWidget* context,
                                                        WorkoutSession draft, int index) override;
};

} // namespace veltram
