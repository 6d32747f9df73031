#include "progress/progress_feature.h"

#include "platform/service.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

// The journal, the editor and the launch reach the statistics screens only through what the
// registration installs, and the statistics screens add no tool of their own.
TEST(ProgressFeature, RegisteringInstallsTheStatisticsViewsAndNoTool) {
    const std::shared_ptr<ProgressViews> before = platform::installService<ProgressViews>(nullptr);
    ToolRegistry tools;
    registerProgress(tools);
    const std::shared_ptr<ProgressViews> installed = platform::installService(before);
    EXPECT_TRUE(std::dynamic_pointer_cast<ProgressWidgets>(installed));
    EXPECT_TRUE(tools.tools().empty());
}

} // namespace
} // namespace veltram::test
