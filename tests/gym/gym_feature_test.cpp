#include "gym/gym_feature.h"

#include "platform/service.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

// The workout editor reaches the gym pages only through what the registration installs, and the
// gym tools add no tool of their own.
TEST(GymFeature, RegisteringInstallsTheGymsOwnViewsAndNoTool) {
    const std::shared_ptr<GymViews> before = platform::installService<GymViews>(nullptr);
    ToolRegistry tools;
    registerGym(tools);
    const std::shared_ptr<GymViews> installed = platform::installService(before);
    EXPECT_TRUE(std::dynamic_pointer_cast<GymWidgets>(installed));
    EXPECT_TRUE(tools.tools().empty());
}

} // namespace
} // namespace veltram::test
