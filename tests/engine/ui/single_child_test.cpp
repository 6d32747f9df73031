#include "engine/ui/single_child.h"

#include "engine/ui/tappable.h"
#include "tests/support/themed.h"

#include <QPointer>

namespace veltram::engine {
namespace {

using test::block;
using test::TestWindow;

TEST(SingleChildTest, TheChildItAlreadyShowsStaysAsItIs) {
    auto* holder = new SingleChild;
    TestWindow window(holder, {300, 200});
    const QPointer child = new QWidget;
    holder->setChild(child);
    holder->setChild(child);
    EXPECT_EQ(holder->child(), child);
    ASSERT_TRUE(child);
    EXPECT_TRUE(child->isVisible());

    window.setWidth(240);
    test::drainEvents();
    ASSERT_TRUE(child);
    EXPECT_EQ(child->geometry(), holder->rect());
    EXPECT_EQ(child->width(), 240);
}

TEST(SingleChildTest, AReplacedChildIsHiddenAtOnceAndDeletedLater) {
    auto* holder = new SingleChild;
    TestWindow window(holder, {300, 200});
    const QPointer first = new QWidget;
    holder->setChild(first);
    const QPointer second = new QWidget;
    holder->setChild(second);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(holder->child(), second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->geometry(), holder->rect());

    test::drainEvents();
    EXPECT_FALSE(first);
    holder->setChild(nullptr);
    EXPECT_EQ(holder->child(), nullptr);
    test::drainEvents();
    EXPECT_FALSE(second);
}

TEST(SingleChildTest, AControlInsideMayReplaceWhatHoldsIt) {
    auto* holder = new SingleChild;
    TestWindow window(holder, {300, 200});
    const QPointer<QWidget> next = new QWidget;
    QPointer<Tappable> button;
    bool stayedForTheRestOfTheTap = false;
    button = new Tappable(
        [&] {
            holder->setChild(next);
            stayedForTheRestOfTheTap = button && !button->isVisible();
        },
        block(40, 20));
    holder->setChild(button);
    test::click(button);
    EXPECT_TRUE(stayedForTheRestOfTheTap);
    EXPECT_FALSE(button);
    EXPECT_EQ(holder->child(), next);
    EXPECT_TRUE(next->isVisible());
}

TEST(SingleChildTest, AChildDeletedByItsOwnerIsForgotten) {
    auto* holder = new SingleChild;
    TestWindow window(holder, {300, 200});
    holder->setChild(new QWidget);
    delete holder->child();
    EXPECT_EQ(holder->child(), nullptr);
    window.setWidth(200);
    const QPointer child = new QWidget;
    holder->setChild(child);
    EXPECT_EQ(child->geometry(), holder->rect());
}

} // namespace
} // namespace veltram::engine
