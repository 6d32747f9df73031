/*
 * Exercises a form field that opens its options as a menu route on top of the page. `show()` puts
 * a field with numbered options into a navigator, the tests open the menu by mouse or keyboard,
 * and `changes` collects what `onChanged` reports. Whether the menu is open is read from the
 * navigator, since a closed menu leaves nothing to pop.
 */
#include "widgets/option_field.h"

#include "engine/ui/list_tile.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/scroll_view.h"
#include "tests/support/themed.h"

#include <numeric>

namespace veltram {
namespace {

using namespace engine;
using test::findText;
using test::rectIn;

class OptionFieldTest : public testing::Test {
protected:
    // Options are the numbers from 1 to `optionCount`, so a value equals its place in the menu:
    // `show(3, 2)` offers "1 кг" to "3 кг" with the second one chosen. The validator signals a
    // valid choice by an empty text.
    void show(int optionCount, std::optional<int> value, const QString& unit = "кг") {
        std::vector<int> options(optionCount);
        std::iota(options.begin(), options.end(), 1);
        field = new OptionField<int>(
            {.label = "Вес",
             .value = value,
             .options = options,
             .optionLabel = [unit](int option) { return QString("%1 %2").arg(option).arg(unit); },
             .onChanged = [this](int option) { changes.push_back(option); },
             .validator = [](std::optional<int> chosen) { return chosen ? "" : "Выберите вес"; }});
        navigator->start([this](const QString&) {
            return std::make_unique<PageRoute>(
                [this](QWidget*) { return new Column({field}, {.padding = insets(20)}); });
        });
        test::drainEvents();
    }

    // This is the menu only while it is open; otherwise the top route is the page with the field.
    QWidget& menu() const { return *navigator->topRoute(); }

    test::ScopedReducedAnimations noAnimations;
    // Has to stay declared before `window`, whose initializer uses it.
    Navigator* navigator = new Navigator;
    test::TestWindow window{navigator, {300, 600}};
    OptionField<int>* field = nullptr;
    std::vector<int> changes;
};

TEST_F(OptionFieldTest, ChoosingAnEntryReportsItsValueAndSatisfiesTheValidator) {
    show(3, {});
    // Nothing has been chosen yet, so validation fails and also writes its message into the field.
    EXPECT_FALSE(field->validate());
    EXPECT_TRUE(findText(*field, "Выберите вес"));

    test::click(field);
    QStringList entries;
    for (const ListTile* tile : menu().findChildren<ListTile*>())
        entries.push_back(tile->title());
    EXPECT_EQ(entries, (QStringList{"1 кг", "2 кг", "3 кг"}));

    test::click(findText(menu(), "2 кг"));
    EXPECT_THAT(changes, testing::ElementsAre(2));
    EXPECT_FALSE(navigator->canPop());
    EXPECT_TRUE(findText(*field, "2 кг"));
    EXPECT_TRUE(field->validate());
}

TEST_F(OptionFieldTest, ADismissedMenuChangesNothing) {
    show(3, 2);
    test::click(field);
    ASSERT_TRUE(navigator->canPop());
    // Escape closes the route without a choice: `onChanged` stays silent and the value remains 2.
    window.press(Qt::Key_Escape);
    EXPECT_FALSE(navigator->canPop());
    EXPECT_THAT(changes, testing::IsEmpty());
    EXPECT_EQ(field->value(), 2);
}

TEST_F(OptionFieldTest, ALongMenuScrollsToTheCurrentEntryAndFollowsTheKeyboard) {
    show(40, 25);
    field->setFocus();
    window.press(Qt::Key_Space);
    // Measured once and used again after the key presses: scrolling moves the entries, not the
    // panel around them.
    const QRect panel = rectIn(window, menu().findChild<QScrollArea*>()->parentWidget());
    EXPECT_EQ(panel.height(), 340);
    EXPECT_TRUE(panel.contains(rectIn(window, findText(menu(), "25 кг"))));
    test::saveScreenshot("option_field_menu", window);

    // The keyboard starts from the current entry, so ten steps down lead from 25 to 35, which has
    // to be scrolled into view.
    for (int step = 0; step < 10; ++step)
        window.press(Qt::Key_Down);
    EXPECT_TRUE(panel.contains(rectIn(window, findText(menu(), "35 кг"))));
    window.press(Qt::Key_Return);
    EXPECT_THAT(changes, testing::ElementsAre(35));
    // Focus has to return to the field, or a keyboard user would lose their place in the form.
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(OptionFieldTest, ALongLabelIsOneLineInTheFieldAndWholeInTheMenu) {
    const QString unit = "килограмм без учёта грифа, замков и прочего снаряжения";
    show(1, 1, unit);
    const Text* closed = findText(*field, "1 " + unit);
    // A text's size hint is that of one unwrapped line. Equal height means the closed field did
    // not wrap the label; the greater height below means the menu did.
    EXPECT_EQ(closed->height(), closed->sizeHint().height());

    test::click(field);
    const Text* entry = findText(menu(), "1 " + unit);
    EXPECT_GT(entry->height(), entry->sizeHint().height());
    EXPECT_EQ(menu().findChild<ListTile*>()->height(), entry->height() + 16);
}

TEST_F(OptionFieldTest, AFieldThatGoesAwayTakesItsMenuAlong) {
    show(3, 1);
    test::click(field);
    // The menu is still open at this point. Its route must go too, since its entries would
    // otherwise act for a field that no longer exists.
    delete field;
    test::drainEvents();
    EXPECT_FALSE(navigator->canPop());
}

} // namespace
} // namespace veltram
