/*
 * Checks the callbacks that tell a page its width, one for the width of a widget and one for that
 * of the window it is in. They are registered before the widget has a window, then a test resizes
 * the window, changes the text scale, hides the widget or moves it to another window and reads
 * back what was told.
 */
#include "engine/ui/window_width.h"

#include "engine/ui/flex.h"
#include "tests/support/themed.h"

namespace veltram::engine {
namespace {

/// "Тренировка" below 365 px of the page and "Запись тренировки" from there, as pages name them.
QString titleFor(int width) {
    // The limit grows with the text scale: at 2.5 it is 912.5 px, so a page of 800 px gets the
    // short title.
    return width >= 365 * textScaler().factor() ? "Запись тренировки" : "Тренировка";
}

TEST(WidthRuleTest, IsRedoneWhenAResizeOrTheTextScaleChangesTheWidthsKind) {
    auto* page = new Column;
    auto* title = new Text;
    page->add(title);
    // The block takes 100 px and the page the rest, so a window of 600 px gives the page 500.
    auto* side = test::block(100, 40);
    auto* content = new Row({side, expanded(page)});
    std::vector<int> told;
    watchWidth(page, [&](int width) {
        told.push_back(width);
        title->setText(titleFor(width));
    });
    test::TestWindow window(content, {600, 300});
    EXPECT_EQ(title->text(), "Запись тренировки");
    EXPECT_EQ(told.back(), 500) << "the widget's own width, not its window's";

    // Leaves the page 320 px, below the limit of 365. The 900 that follow leave 800.
    window.setWidth(420);
    EXPECT_EQ(title->text(), "Тренировка");
    window.setWidth(900);
    EXPECT_EQ(title->text(), "Запись тренировки");

    const std::size_t calls = told.size();
    window.resize(900, 500);
    test::drainEvents();
    EXPECT_EQ(told.size(), calls) << "a new height alone asks for nothing";

    {
        const test::ScopedTextScale larger(2.5);
        test::drainEvents();
        EXPECT_EQ(title->text(), "Тренировка") << "800 px is narrow for text at 250 %";
    }
    test::drainEvents();
    EXPECT_EQ(title->text(), "Запись тренировки");

    page->hide();
    // The page would get 340 px, which calls for the short title. While hidden it keeps the long
    // one, and showing it makes up for the missed change.
    window.setWidth(440);
    EXPECT_EQ(title->text(), "Запись тренировки") << "nothing while hidden";
    page->show();
    test::drainEvents();
    EXPECT_EQ(title->text(), "Тренировка") << "told again once shown";
}

TEST(WidthRuleTest, OfTheWindowFollowsTheWindowItIsShownIn) {
    auto* text = new Text;
    watchWindowWidth(text, [text](int width) { text->setText(QString::number(width)); });
    test::TestWindow window(new Row({test::block(100, 40), expanded(text)}), {600, 300});
    // The whole window counts here, including the 100 px of the block beside the text.
    EXPECT_EQ(text->text(), "600");
    window.setWidth(360);
    EXPECT_EQ(text->text(), "360");

    test::TestWindow other(new QWidget, {700, 300});
    text->setParent(&other);
    // `setParent` hides a widget, so it has to be shown again in its new window.
    text->show();
    test::drainEvents();
    EXPECT_EQ(text->text(), "700");
    other.setWidth(720);
    EXPECT_EQ(text->text(), "720");
    window.setWidth(500);
    EXPECT_EQ(text->text(), "720") << "the old window no longer counts";
}

} // namespace
} // namespace veltram::engine
