#include "programs/athlete_goal_preference.h"

#include "data/browser_records_native.h"

namespace veltram {
namespace {

constexpr auto storage = ProfileSecureStorage::scoped();
constexpr auto goalKey = AthleteGoalPreference::key;

} // namespace

Task<std::optional<TrainingGoal>> AthleteGoalPreference::read() const {
    const std::optional<QString> stored = co_await storage.read(goalKey);
    co_return stored ? enumFromName<TrainingGoal>(*stored) : std::nullopt;
}

Task<> AthleteGoalPreference::write(TrainingGoal goal) const {
    return storage.write(goalKey, enumName(goal));
}

} // namespace veltram
