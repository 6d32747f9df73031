#include "workouts/workouts_feature.h"

#include "platform/service.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

// Other features reach the workouts' screens only through what the registration installs.
TEST(WorkoutsFeature, RegisteringInstallsTheWorkoutsOwnViews) {
    const std::shared_ptr<WorkoutViews> before = platform::installService<WorkoutViews>(nullptr);
    ToolRegistry tools;
    registerWorkouts(tools);
    const std::shared_ptr<WorkoutViews> installed = platform::installService(before);
    EXPECT_TRUE(std::dynamic_pointer_cast<WorkoutWidgets>(installed));
    EXPECT_TRUE(tools.route("/workout"));
}

} // namespace
} // namespace veltram::test
