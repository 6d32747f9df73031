#include "engine/ui/tappable.h"

#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/navigation_bar.h"
#include "tests/support/themed.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

namespace veltram::engine {
namespace {

using test::pixelAt;
using test::TestWindow;

class TappableTest : public testing::Test {
protected:
    Action count() {
        return [this] { ++taps; };
    }

    int taps = 0;

private:
    test::ScopedReducedAnimations m_noAnimations;
};

TEST_F(TappableTest, ClickSpaceAndEnterActivateUnlessDisabled) {
    auto* button = new FilledButton(Icons::check, "Сохранить", count());
    TestWindow window(centered(button));
    const auto useEveryWay = [&] {
        test::click(button);
        button->setFocus();
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_A})
            window.press(key);
    };
    useEveryWay();
    EXPECT_EQ(taps, 4);
    button->setEnabled(false);
    useEveryWay();
    EXPECT_EQ(taps, 4);
}

TEST_F(TappableTest, AnActionMayDestroyItsOwnControl) {
    QPointer<TextButton> button = new TextButton("Удалить", [&] { delete button; });
    const TestWindow window(centered(button));
    test::click(button);
    EXPECT_TRUE(button.isNull());
}

TEST_F(TappableTest, FocusShowsOnlyWhileTheKeyboardIsInUse) {
    auto* first = new TextButton("Раз");
    auto* second = new TextButton("Два");
    TestWindow window(new Column({first, second}));
    const auto hasRing = [](QWidget* button) {
        return pixelAt(*button, {50, 0}) == colorScheme().primary;
    };
    test::click(first);
    first->setFocus();
    EXPECT_FALSE(hasRing(first));

    window.press(Qt::Key_Tab);
    EXPECT_TRUE(hasRing(second));
    EXPECT_FALSE(hasRing(first));

    test::click(first);
    EXPECT_FALSE(hasRing(second));
}

TEST_F(TappableTest, HoverAndPressLightenTheSurfaceWithinTheCardsCorners) {
    auto* tile = new ListTile({.title = "Дневник", .onTap = count()});
    TestWindow window(new Column({new Card(tile)}));
    const QPoint inside(400, 20);
    QTest::mouseMove(window.windowHandle(), {400, 300});
    const QColor corner = pixelAt(*tile, {0, 0});
    const int atRest = pixelAt(*tile, inside).lightness();

    QTest::mouseMove(window.windowHandle(), inside);
    const int hovered = pixelAt(*tile, inside).lightness();
    EXPECT_GT(hovered, atRest);

    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, inside);
    EXPECT_GT(pixelAt(*tile, inside).lightness(), hovered);
    EXPECT_EQ(pixelAt(*tile, {0, 0}), corner);

    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, inside);
    EXPECT_EQ(pixelAt(*tile, inside).lightness(), hovered);
}

TEST_F(TappableTest, ARowWithoutAnActionLetsTheTapThrough) {
    auto* tile = new ListTile({.title = "Дневник"});
    const TestWindow window(new Tappable(count(), tile));
    test::click(tile);
    EXPECT_EQ(taps, 1);
}

TEST_F(TappableTest, AssistiveTechnologySeesASelectedButtonAndCanPressIt) {
    auto* tile = new ListTile({.title = "Новости & статьи", .onTap = count(), .selected = true});
    const TestWindow window(tile);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(tile);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Новости & статьи");
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(accessible->state().selected);
}

TEST_F(TappableTest, AssistiveTechnologyGetsNothingForAControlBeingDestroyed) {
    auto* tile = new ListTile({.title = "Новости", .onTap = count()});
    bool asked = false;
    QAccessibleInterface* late = nullptr;
    // Qt's cache forgets a widget on destroyed(); what it made after that would outlive it.
    QObject::connect(tile, &QObject::destroyed, [&](QObject* gone) {
        asked = true;
        late = QAccessible::queryAccessibleInterface(gone);
    });
    delete tile;
    EXPECT_TRUE(asked);
    EXPECT_EQ(late, nullptr);
}

TEST_F(TappableTest, ANavigationBarReportsTapsAndLeavesTheSelectionToItsOwner) {
    std::vector<int> chosen;
    auto* bar = new NavigationBar(
        {.destinations = {{Icons::info, "Раз", {}, "first"}, {Icons::check, "Два", {}, "second"}},
         .onDestinationSelected = [&](int index) { chosen.push_back(index); }});
    const TestWindow window(new Column({bar}));
    auto* first = bar->findChild<Tappable*>("first");
    auto* second = bar->findChild<Tappable*>("second");
    test::click(second);
    test::click(first);
    EXPECT_THAT(chosen, testing::ElementsAre(1, 0));
    EXPECT_TRUE(first->isSelected() && !second->isSelected());

    bar->setSelectedIndex(1);
    EXPECT_TRUE(second->isSelected() && !first->isSelected());
    EXPECT_EQ(second->geometry(), QRect(300, 0, 300, 66));
}

TEST_F(TappableTest, EveryDestinationOfANavigationBarShowsItsFocusRingAlsoOnThePill) {
    QWidget* const icons[] = {new Icon(Icons::info), new Icon(Icons::check)};
    auto* bar = new NavigationBar(
        {.destinations = {{icons[0], "Раз", {}, "first"}, {icons[1], "Два", {}, "second"}},
         .indicator = {colorScheme().primary, 11},
         .indicatorSize = {44, 32}});
    TestWindow window(new Column({bar}));
    const auto ringColorAt = [&](int index, const QColor& color) {
        auto* destination = bar->findChild<Tappable*>(index == 0 ? "first" : "second");
        // The left end of the pill, half way down, where no icon is.
        const QPoint middle = test::rectIn(*destination, icons[index]).center();
        const QRect edge(middle.x() - 22, middle.y() - 4, 4, 8);
        return test::hasColor(test::render(*destination, edge), color);
    };
    ASSERT_TRUE(ringColorAt(0, colorScheme().primary)) << "the pill itself";
    EXPECT_FALSE(ringColorAt(0, colorScheme().onSurface));
    EXPECT_FALSE(ringColorAt(1, colorScheme().primary));

    window.press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "second");
    EXPECT_TRUE(ringColorAt(1, colorScheme().primary));
    EXPECT_FALSE(ringColorAt(0, colorScheme().onSurface));
    window.press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "first");
    EXPECT_TRUE(ringColorAt(0, colorScheme().onSurface)) << "the selected one";
    EXPECT_FALSE(ringColorAt(1, colorScheme().primary));
}

} // namespace
} // namespace veltram::engine
