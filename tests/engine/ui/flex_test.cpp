/*
 * Lays out real widgets in Row, Column and Wrap inside a test window and compares their geometry
 * with sums worked out by hand. Most tests change the children or the window afterwards and check
 * the new places. Changes to children are generally followed by drainEvents() before the check,
 * while setChildren() must have placed its children by the time it returns. Two tests also cover
 * what surrounds the layout: the focus the window remembers and the range of a scroll bar.
 */
#include "engine/ui/flex.h"

#include "engine/ui/text.h"
#include "tests/support/themed.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace veltram::engine {
namespace {

using test::block;
using test::TestWindow;

const TextStyle style{.size = 20, .height = 1};

TEST(FlexTest, ExpandedChildrenShareTheRestOfARowToThePixel) {
    QWidget* first = block(50, 20);
    auto* second = new QWidget;
    auto* third = new QWidget;
    // The null entry takes no room, so children may be listed conditionally.
    const TestWindow window(new Row({first, gap(10), expanded(second), nullptr, expanded(third, 2)},
                                    {.padding = insets(5)}),
                            {170, 110});
    // Padding leaves 160 by 100, and the fixed child is centred across the row: 5 + (100 - 20) / 2
    // = 45.
    EXPECT_EQ(first->geometry(), QRect(5, 45, 50, 20));
    EXPECT_EQ(second->x(), 65);
    // After 50 and the gap of 10, 100 px remain for shares of 1 and 2. The first gets 33 and the
    // second 67, so no pixel is lost to rounding.
    EXPECT_EQ(second->width(), 33);
    EXPECT_EQ(third->x(), 98);
    EXPECT_EQ(third->width(), 67);
}

TEST(FlexTest, InATightRowTextWrapsAndFixedChildrenKeepTheirSize) {
    auto* text = new Text("жим жим", style);
    QWidget* icon = block(24, 10);
    auto* row = new Row({text, icon});
    // Ten pixels short of the hint, the text no longer fits on one line and breaks into two of 20
    // px.
    const int width = row->sizeHint().width() - 10;
    const TestWindow window(new Column({row}), {width, 200});
    EXPECT_EQ(row->height(), 40);
    EXPECT_EQ(icon->geometry(), QRect(width - 24, 15, 24, 10));
}

TEST(FlexTest, AColumnFollowsChildrenThatHideGoOrCome) {
    QWidget* first = block(10, 10);
    QWidget* second = block(10, 20);
    QWidget* last = block(10, 30);
    auto* column = new Column({first, second, last}, {.spacing = 5});
    const TestWindow window(column);
    // 10 + 5 + 20 + 5 = 40. A hidden child gives up its spacing as well as its height, hence 25
    // below rather than 30.
    EXPECT_EQ(last->y(), 40);

    first->hide();
    test::drainEvents();
    EXPECT_EQ(last->y(), 25);

    delete second;
    test::drainEvents();
    EXPECT_EQ(last->y(), 0);

    column->clear();
    QWidget* added = block(10, 10);
    column->add(spacer());
    column->add(added);
    test::drainEvents();
    EXPECT_TRUE(added->isVisible());
    // The spacer takes all the spare height and pushes the 10 px child to the bottom edge.
    EXPECT_EQ(added->y(), 390);
}

TEST(FlexTest, SetChildrenKeepsThoseItHoldsAddsTheNewAndLetsTheOthersGo) {
    QWidget* kept = block(10, 10);
    // The QPointer turns null when the widget is destroyed, which tells a child merely hidden from
    // one already deleted.
    const QPointer<QWidget> gone = block(10, 20);
    auto* column = new Column({gone.data(), kept}, {.spacing = 5});
    const TestWindow window(column);
    QWidget* added = block(10, 30);
    column->setChildren({added, kept});
    // Placed before any turn of the event loop, as the next frame paints them.
    EXPECT_TRUE(added->isVisible());
    EXPECT_EQ(added->y(), 0);
    EXPECT_EQ(kept->y(), 35);
    // The dropped child is hidden at once but deleted only when events are drained, so pointers to
    // it stay valid until then.
    EXPECT_TRUE(gone && gone->isHidden());
    test::drainEvents();
    EXPECT_FALSE(gone);
    EXPECT_TRUE(kept->isVisible());
    EXPECT_EQ(kept->parentWidget(), column);
    EXPECT_EQ(kept->y(), 35);
}

TEST(FlexTest, AChildLetGoWithTheFocusLeavesItWithTheControlThatTookItMeanwhile) {
    const auto button = [](const QString& name) {
        auto* control = new QPushButton(name);
        control->setObjectName(name);
        return control;
    };
    QPushButton* gone = button("gone");
    auto* column = new Column({gone});
    TestWindow window(column);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    gone->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(gone->hasFocus());

    column->clear();
    QPushButton* first = button("first");
    QPushButton* taken = button("taken");
    column->add(first);
    column->add(taken);
    taken->setFocus(Qt::OtherFocusReason);
    // The user turns to another window before the turn ends: the window keeps its focus for when
    // it is active again.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    test::drainEvents();
    // focusWidget() gives the child the window remembers even while inactive; hasFocus() would be
    // false here whichever child held it.
    EXPECT_EQ(window.focusWidget(), taken);
}

TEST(FlexTest, AWrapBreaksBeforeTheChildThatDoesNotFit) {
    QWidget* third = block(40, 10);
    auto* wrap =
        new Wrap({block(40, 10), block(40, 20), third}, {.spacing = 8, .justify = Align::end});
    TestWindow window(new Column({wrap}), {136, 100});
    // 40 + 8 + 40 + 8 + 40 = 136 just fits. The line is 20 px tall, so the 10 px child is centred
    // at 5.
    EXPECT_EQ(third->pos(), QPoint(96, 5));
    window.setWidth(135);
    // One pixel less sends the third child to a second line at 20 + 8 = 28, against the right edge
    // at 135 - 40 = 95.
    EXPECT_EQ(third->pos(), QPoint(95, 28));
    EXPECT_EQ(wrap->height(), 38);
}

TEST(FlexTest, AChangeDeepInsideReachesTheScrollArea) {
    auto* text = new Text("раз", style);
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(new Column({padded(new Row({expanded(new Column({text}))}), insets(10))}));
    const TestWindow window(area, {200, 100});
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);

    text->setText(QString("раз\n").repeated(9) + "два");
    test::drainEvents();
    EXPECT_EQ(text->size(), QSize(180, 200));
    // Ten lines of 20 px plus insets of 10 above and below make 220, which is 120 more than the
    // 100 px view.
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 120);
}

} // namespace
} // namespace veltram::engine
