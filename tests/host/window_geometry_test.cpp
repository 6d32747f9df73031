/*
 * Holds DPI scaling and the choice of monitor to worked numbers.
 */
#include "host/window_geometry.h"

#include "tests/support/testing.h"

namespace veltram::host {
namespace {

TEST(ScaleForDpi, CutsEveryProductTowardZero) {
    const std::pair<int, QRect> cases[] = {
        {96, {10, 10, 1280, 720}},   {110, {11, 11, 1466, 825}},  {120, {12, 12, 1600, 900}},
        {144, {15, 15, 1920, 1080}}, {168, {17, 17, 2240, 1260}}, {192, {20, 20, 2560, 1440}},
    };
    for (const auto& [dpi, expected] : cases)
        EXPECT_EQ(ScaleForDpi({10, 10}, {1280, 720}, dpi), expected) << dpi;
    // -10 * 120 / 96 is -12.5 and gives -12, where rounding down would give -13.
    EXPECT_EQ(ScaleForDpi({-10, 30}, {1, 1}, 120).topLeft(), QPoint(-12, 37));
}

TEST(NearestMonitor, IsTheOneHoldingThePointOrWithTheClosestEdge) {
    const QList<QRect> monitors = {{100, 0, 4000, 2000}, {-800, 300, 800, 600}};
    EXPECT_EQ(NearestMonitor(monitors, {150, 400}), 0);
    EXPECT_EQ(NearestMonitor(monitors, {-1, 400}), 1);
    // Monitor 1 is closer sideways but starts at y = 300, so monitor 0, 90 units to the right,
    // wins.
    EXPECT_EQ(NearestMonitor(monitors, {10, 10}), 0);
    EXPECT_EQ(NearestMonitor(monitors, {10, 400}), 1);
}

} // namespace
} // namespace veltram::host
