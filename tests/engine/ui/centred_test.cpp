/*
 * Checks where Centred places its child as the window narrows, and how much room it asks of a
 * Column for a narrow, a wide and a hidden child.
 */
#include "engine/ui/centred.h"

#include "engine/ui/flex.h"
#include "tests/support/await.h"
#include "tests/support/themed.h"

namespace veltram::engine {
namespace {

using test::block;
using test::TestWindow;

TEST(CentredTest, TheChildStandsInTheMiddleAndNeverWiderThanTheMaximum) {
    auto* child = new Text("Сохранить и закрыть", {.size = 20, .height = 1});
    auto* centred = new Centred(child, 300);
    TestWindow window(new Column({centred}), {500, 200});
    // The spare width is halved: (500 - 300) / 2 = 100 on the left.
    EXPECT_EQ(child->geometry(), QRect(100, 0, 300, 20));
    EXPECT_EQ(centred->height(), 20);

    window.setWidth(260);
    EXPECT_EQ(child->geometry(), QRect(0, 0, 260, 20));

    window.setWidth(301);
    // One spare pixel halves to 0 in whole numbers, so the child stays at the left edge.
    EXPECT_EQ(child->geometry(), QRect(0, 0, 300, 20));
}

TEST(CentredTest, AsksForTheChildsWidthOrTheMaximumAndTakesNoRoomForAHiddenChild) {
    QWidget* narrow = block(120, 30);
    QWidget* wide = block(900, 30);
    auto* byChild = new Centred(narrow, 400);
    auto* capped = new Centred(wide, 400);
    auto* spanning = new Centred(block(120, 30), 400, Centred::Asks::maxWidth);
    TestWindow window(new Column({byChild, capped, spanning}, {.align = Align::start}), {800, 300});
    EXPECT_EQ(byChild->width(), 120);
    EXPECT_EQ(capped->width(), 400);
    EXPECT_EQ(spanning->width(), 400);

    narrow->hide();
    test::drainEvents();
    // A height of 0 lets the next child move up to the top of the Column.
    EXPECT_EQ(byChild->height(), 0);
    EXPECT_EQ(capped->y(), 0);
}

} // namespace
} // namespace veltram::engine
