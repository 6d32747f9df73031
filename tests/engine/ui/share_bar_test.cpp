#include "engine/ui/share_bar.h"

#include "engine/ui/flex.h"
#include "tests/support/await.h"
#include "tests/support/themed.h"

namespace veltram::engine {
namespace {

using test::pixelAt;
using test::TestWindow;

const QColor track(200, 200, 200);
const QColor fill(20, 90, 200);

// Where the bar shows its fill along its middle line, from the start.
int filledLength(ShareBar& bar) {
    int length = 0;
    while (length < bar.width() && pixelAt(bar, {length, bar.height() / 2}) == fill)
        ++length;
    return length;
}

TEST(ShareBarTest, FillsItsShareOfTheWidthAndAtLeastTheLeastLength) {
    struct Case {
        qreal share;
        qreal least;
        int filled;
    };
    const Case cases[] = {{0.5, 0, 100}, {1, 0, 200}, {0.01, 12, 12}, {0, 12, 0}, {-0.5, 12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        auto* bar = new ShareBar(
            c.share, {.height = 10, .radius = 2, .track = track, .fill = fill, .least = c.least});
        TestWindow window(new Column({bar}), {200, 40});
        EXPECT_EQ(bar->width(), 200);
        EXPECT_EQ(bar->height(), 10);
        EXPECT_EQ(filledLength(*bar), c.filled);
        if (c.filled < 200) {
            EXPECT_EQ(pixelAt(*bar, {199, 5}), track);
        }
    }
}

TEST(ShareBarTest, ACutFillEndsSquareAtTheShareAndANewShareRepaints) {
    auto* bar =
        new ShareBar(0.25, {.height = 10, .radius = 5, .track = track, .fill = fill, .cut = true});
    TestWindow window(new Column({bar}), {200, 40});
    // Square: the fill reaches its end at the top and the bottom rows as in the middle.
    EXPECT_EQ(pixelAt(*bar, {49, 1}), fill);
    EXPECT_EQ(pixelAt(*bar, {49, 8}), fill);
    EXPECT_EQ(pixelAt(*bar, {50, 5}), track);

    bar->setShare(0.75);
    test::drainEvents();
    EXPECT_EQ(filledLength(*bar), 150);
}

} // namespace
} // namespace veltram::engine
