/*
 * Checks the frame around the sections: which navigation is shown at which width and text scale,
 * how much room is left for the content, and how selection, focus and fades behave. The tests
 * resize one open shell or change the text scale under a guard, let the events settle and then
 * read visible names, rectangles, colours or single pixels. The sidebar, the standard bar and the
 * large text sheet name their entries `nav0` to `nav5` alike, so the same steps work on each of
 * them. Focus mode, which hides the navigation altogether, is driven through LiveWorkout.
 */
#include "app/shell/standard_navigation.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/paragraph.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "news/news_screen.h"
#include "tests/app/shell/shell_fixture.h"
#include "tests/support/themed.h"

#include <QElapsedTimer>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;

class ShellFrameTest : public ShellFixture {
protected:
    // Lists the visible parts in the fixed order of the array, joined with spaces; an empty string
    // means that no navigation is shown.
    QString navigation() const {
        QStringList keys;
        for (const char* key :
             {"desktopSidebar", "shellAppBar", "standardNavigation", "largeTextNavigation"}) {
            if (visible(key))
                keys << key;
        }
        return keys.join(' ');
    }

    QRect place(const QString& key) const { return rectIn(*window, visible(key)); }
};

TEST_F(ShellFrameTest, TheNavigationFollowsTheWidthAndTheTextScale) {
    const QString standard = "shellAppBar standardNavigation";
    const QString large = "shellAppBar largeTextNavigation";
    // The cases sit in pairs on both sides of a limit. From 760 the sidebar wins at either scale;
    // below it the standard bar needs 288 at scale 1 and 648 at scale 1.5, and at a width of 400
    // it gives way between 1.33 and 1.34.
    const struct {
        int width;
        qreal scale;
        QString expected;
    } cases[] = {
        {760, 1, "desktopSidebar"},
        {759, 1, standard},
        {288, 1, standard},
        {287, 1, large},
        {400, 1.33, standard},
        {400, 1.34, large},
        {647, 1.5, large},
        {648, 1.5, standard},
        {759, 2, large},
        {760, 2, "desktopSidebar"},
    };
    openShell();
    // Kept to prove that the page is the same widget after each change of layout; a rebuilt page
    // would lose what the reader had done in it.
    const auto* news = dynamic_cast<NewsScreen*>(visible("news"));
    for (const auto& [width, scale, expected] : cases) {
        resize(width);
        // Lives for one round only, so the next width starts from the normal scale again.
        const ScopedTextScale text(scale);
        settle();
        EXPECT_EQ(navigation(), expected) << width << " at " << scale;
        EXPECT_EQ(visible("news"), news);
        // The news page switches its own layout at the same 760 as the navigation.
        EXPECT_EQ(news->showToday(), width >= 760);
    }
}

TEST_F(ShellFrameTest, TheContentTakesWhatTheNavigationLeaves) {
    openShell();
    saveScreenshot("shell_wide", *window);
    // The sidebar takes 248 of the 1280, which leaves 1032 for the page over the full height.
    EXPECT_EQ(place("news"), QRect(248, 0, 1032, 720));
    // The sidebar keeps its width up to a scale of 1.3 and is wider by 24 at 1.4.
    for (const auto& [scale, sidebarWidth] : {std::pair(1.3, 248), {1.4, 272}}) {
        const ScopedTextScale text(scale);
        settle();
        EXPECT_EQ(place("sectionContent").left(), sidebarWidth);
    }

    resize(420);
    choose(AppSection::useful);
    showSnackBar(shell, "Запись восстановлена");
    saveScreenshot("shell_narrow", *window);
    // Of the 720 in height the app bar takes 54 and the navigation at the bottom 66, which leaves
    // 600.
    EXPECT_EQ(place("useful"), QRect(0, 54, 420, 600));
    EXPECT_LT(place("snackBar").bottom(), place("standardNavigation").top());
}

TEST_F(ShellFrameTest, BarLabelsShrinkUntilTheLongestFitsItsSlot) {
    // A wide bar does not enlarge its labels: 12 is the size at the widest window that still has a
    // bar.
    EXPECT_EQ(StandardNavigation::navigationLabelStyle(759).size, 12);
    const TextStyle narrow = StandardNavigation::navigationLabelStyle(300);
    // A sixth of 300 is a slot of 50; less 4 for the margins, the longest label may take 46.
    EXPECT_NEAR(measureLine("Калькулятор", narrow).width(), 300 / 6 - 4, 1);
}

TEST_F(ShellFrameTest, TheLargeTextBarSwitchesThroughItsSheet) {
    const ScopedTextScale text(1.5);
    openShell({}, {400, 720});
    saveScreenshot("shell_large_text", *window);
    click(visible("largeTextNavigation"));
    saveScreenshot("shell_large_text_sheet", *window);
    // Escape closes the sheet and leaves the section as it was.
    press(Qt::Key_Escape);
    EXPECT_EQ(showing(), "news");

    click(visible("largeTextNavigation"));
    // `choose` works here only while the sheet is open, because its rows carry the `nav` names.
    choose(AppSection::calculators);
    EXPECT_FALSE(visible("bottomSheet"));
    EXPECT_EQ(showing(), "calculators");
}

TEST_F(ShellFrameTest, TheLargeTextSheetStartsAtTheCurrentSectionAndFollowsTheArrows) {
    const ScopedTextScale text(1.5);
    openShell({}, {400, 720});
    click(visible("largeTextNavigation"));
    choose(AppSection::calculators);
    // Opens the sheet from the keyboard alone, by giving the focus to the tile inside the bar.
    const auto openSheet = [&] {
        visible("largeTextNavigation")->findChild<ListTile*>()->setFocus();
        press(Qt::Key_Return);
        EXPECT_TRUE(visible("bottomSheet"));
    };

    openSheet();
    // The calculators were chosen last and have index 2, so the focus starts there and not on the
    // first row.
    EXPECT_EQ(focused(), "nav2");
    saveScreenshot("shell_large_text_sheet_focus", *window);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), "nav3");
    // Two steps up from `nav3` pass the current section and end on `nav1`, the library.
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), "nav1");
    press(Qt::Key_Return);
    EXPECT_FALSE(visible("bottomSheet"));
    EXPECT_EQ(showing(), "library");

    click(visible("largeTextNavigation"));
    EXPECT_EQ(focused(), "nav1") << "also when the mouse opened it";
    press(Qt::Key_Escape);
    EXPECT_EQ(showing(), "library");
}

TEST_F(ShellFrameTest, TheKeyboardReachesEverySectionInTheSidebarAndTheStandardBar) {
    openShell();
    for (const int width : {1280, 420}) {
        resize(width);
        choose(AppSection::news);
        visible("nav0")->setFocus();
        // Five Tabs lead from `nav0` through the remaining entries in order, so the loop ends with
        // the focus on the profile.
        for (int index = 1; index < 6; ++index) {
            press(Qt::Key_Tab);
            EXPECT_EQ(focused(), "nav" + QString::number(index)) << width;
        }
        press(Qt::Key_Return);
        EXPECT_EQ(showing(), "profile") << width;
        visible("nav2")->setFocus();
        press(Qt::Key_Space);
        EXPECT_EQ(showing(), "calculators") << width;
        // The entry keeps the focus after it was used, so the keyboard can go on from the same
        // place.
        EXPECT_EQ(focused(), "nav2") << width;
    }
}

TEST_F(ShellFrameTest, TheSidebarsSelectedFillFadesUnlessAnimationsAreReduced) {
    openShell();
    // Moves the pointer well to the right of the sidebar, so that a hover effect does not tint the
    // pixels read below.
    const auto awayFromTheSidebar = [this] {
        QTest::mouseMove(window->windowHandle(), {900, 400});
    };
    awayFromTheSidebar();
    settle();
    // One pixel stands for the fill: 12 in from the right edge of the entry and half way down.
    const auto fill = [this](int index) {
        QWidget* entry = visible("nav" + QString::number(index));
        return pixelAt(*entry, {entry->width() - 12, entry->height() / 2});
    };
    // The shell starts on the news, so entry 0 gives the selected colour and entry 2 the idle one.
    const QColor chosen = fill(0);
    const QColor idle = fill(2);
    ASSERT_NE(chosen, idle);
    // The fixture reduces animations: the fill changes at once.
    choose(AppSection::library);
    EXPECT_EQ(fill(0), idle);
    choose(AppSection::news);
    awayFromTheSidebar();
    EXPECT_EQ(fill(1), idle);

    // Made before the setting is changed, since it has to remember the reduced state the other
    // tests expect.
    const ScopedReducedAnimations restored; // Restores the setting at the end.
    setReducedAnimations(false);
    QElapsedTimer fade;
    fade.start();
    choose(AppSection::library);
    awayFromTheSidebar();
    EXPECT_NE(fill(0), idle) << "the old fill goes gradually";
    ASSERT_TRUE(waitUntil([&] { return fill(0) == idle; }));
    // The fade may last longer on a slow machine, so there is only a lower bound.
    EXPECT_GE(fade.elapsed(), 150);
    ASSERT_TRUE(waitUntil([&] { return fill(1) == chosen; }));
}

TEST_F(ShellFrameTest, TheBrandNameAndItsSubtitleShrinkTogether) {
    // The unscaled size serves as the base of the ratio below, as 22 does for the name.
    const qreal subtitleSize = textTheme().bodySmall.size;
    openShell({}, {900, 720});
    for (const qreal scale : {1.0, 3.0}) {
        const ScopedTextScale text(scale);
        settle();
        QWidget* titles = visible("brandTitles");
        ASSERT_TRUE(titles);
        Text* name = findText(*titles, "Велтрам");
        Text* subtitle = findText(*titles, "Для спортсменов");
        ASSERT_TRUE(name && subtitle);
        // The share of the full size the name has kept: 1 when it fits and, for example, 0.5 when
        // it is drawn at 11.
        const qreal zoom = name->textStyle().size / 22;
        EXPECT_DOUBLE_EQ(subtitle->textStyle().size / subtitleSize, zoom) << scale;
        // One pixel of tolerance allows for rounding of the text width.
        EXPECT_LE(name->sizeHint().width(), titles->width() + 1) << scale;
        if (scale == 1)
            EXPECT_EQ(zoom, 1);
        else
            EXPECT_LT(zoom, 0.9);
    }
}

TEST_F(ShellFrameTest, FocusModeHidesTheNavigationOnlyInsideTheUsefulSection) {
    openShell();
    choose(AppSection::useful);
    LiveWorkout& live = *LiveWorkout::of(shell);
    // Serves only as the identity of an editor; `attach` and `detach` have to be given the same
    // object.
    const QObject editor;
    const WorkoutSession draft = WorkoutSession::start();
    // A workout attached with false leaves the navigation alone; the same draft attached with true
    // hides it.
    live.attach(&editor, draft, false);
    live.remember(draft, -1, true);
    settle();
    EXPECT_EQ(navigation(), "desktopSidebar");

    live.attach(&editor, draft, true);
    live.remember(draft, -1, true);
    settle();
    EXPECT_EQ(navigation(), "");
    EXPECT_EQ(place("useful"), window->rect());
    // Leaving the section brings the navigation back without ending the focus mode, so returning
    // hides it again. Only `detach` ends it.
    live.showNews();
    EXPECT_EQ(navigation(), "desktopSidebar");
    live.showUseful();
    EXPECT_EQ(navigation(), "");
    live.detach(&editor);
    settle();
    EXPECT_EQ(navigation(), "desktopSidebar");
}

} // namespace
} // namespace veltram::test
