/*
 * Checks that a path string becomes the equivalent QPainterPath and that malformed strings throw.
 */
#include "widgets/illustrated_icon/path_data.h"

#include "tests/support/testing.h"

namespace veltram::art {
namespace {

TEST(PathData, ReadsEveryCommand) {
    QPainterPath expected({1, -2.5});
    expected.setFillRule(Qt::WindingFill);
    expected.lineTo(3, 4);
    expected.quadTo(5, 6, 7, 8);
    expected.cubicTo(9, 10, 11, 12, 0.5, 14);
    expected.closeSubpath();
    EXPECT_EQ(path("M1 -2.5 L3 4 Q5 6 7 8 C9 10 11 12 0.5 14 Z "), expected);
}

TEST(PathData, RefusesMistypedData) {
    // In turn: a missing coordinate, a surplus number, too few points for Q, a lowercase command
    // and a comma.
    for (const char* data : {"M1", "M1 2 3", "M1 2 Q3 4 Z", "M1 2 l3 4", "M1,5 2"})
        EXPECT_THROW(path(data), std::invalid_argument) << data;
}

} // namespace
} // namespace veltram::art
