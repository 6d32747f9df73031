#include "day/day_feature.h"

#include "platform/service.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

// Other features plan into the day only through what the registration installs.
TEST(DayFeature, RegisteringInstallsTheDaysOwnViews) {
    const std::shared_ptr<DayViews> before = platform::installService<DayViews>(nullptr);
    ToolRegistry tools;
    registerDay(tools);
    const std::shared_ptr<DayViews> installed = platform::installService(before);
    EXPECT_TRUE(std::dynamic_pointer_cast<DayWidgets>(installed));
    EXPECT_TRUE(tools.route("/calendar"));
}

} // namespace
} // namespace veltram::test
