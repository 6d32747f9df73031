/*
 * Runs the calculators' start screen inside a real navigator and checks its cards, its two layouts
 * and the routes the cards open. The layout tests steer the width of the cards rather than of the
 * window, because the change from stacked to side by side is pinned to the pixel there. A separate
 * test draws the vials painter straight into an image, without a window.
 */
#include "calculators/calculators_screen.h"

#include "calculators/vials_painter.h"
#include "engine/ui/page_route.h"
#include "engine/ui/snack_bar.h"
#include "tests/support/screens_test.h"
#include "widgets/section_card.h"

#include <QPainter>

namespace veltram::test {
namespace {

using namespace engine;

class CalculatorsScreenTest : public FormFixture {
protected:
    void SetUp() override {
        auto* messenger = new SnackBarMessenger;
        auto* root = new Navigator(messenger);
        messenger->setChild(root);
        // Routes other than "/" get a placeholder keyed with the route's name, so a test can tell
        // which one opened by looking that name up, without building the real page.
        root->start([](const QString& name) -> std::unique_ptr<Route> {
            if (name == "/")
                return std::make_unique<PageRoute>([](QWidget*) { return new CalculatorsScreen; },
                                                   name);
            return std::make_unique<PageRoute>(keyed(name), name);
        });
        open(messenger);
    }

    /// Whether the featured card stands beside the group.
    bool sideBySide() const {
        const QWidget* featured = visible("consumptionCard");
        const QWidget* group = visible("eliminationCard");
        return rectIn(*window, group).left() > rectIn(*window, featured).right();
    }

    /// Resizes the window until the cards get `width`.
    void giveCardsWidth(int width) {
        QWidget* cards = visible("calculatorCards");
        int windowWidth = window->width();
        // The window grows or shrinks by what the cards still lack, then the cards are measured
        // again, since the space around them need not stay the same at another window width. For
        // example, cards at 900 that should be 740 take 160 off the window. Eight tries keep the
        // loop from running forever.
        for (int attempt = 0; attempt < 8 && cards->width() != width; ++attempt) {
            windowWidth += width - cards->width();
            resize(windowWidth);
        }
        // The loop can also end by running out of tries, so the width is checked before a test
        // relies on it.
        ASSERT_EQ(cards->width(), width);
    }
};

TEST_F(CalculatorsScreenTest, ShowsTheFourTools) {
    EXPECT_TRUE(findText(*window, "Калькулятор") && findText(*window, "Расчёты и личные дневники"));
    const std::pair<const char*, const char*> cards[] = {
        {"consumptionCard", "Расход препарата"},
        {"eliminationCard", "Выведение препарата"},
        {"peptidesCard", "Калькулятор пептидов"},
        {"dosageCard", "Расчёт дозировок"},
    };
    for (const auto& [key, title] : cards)
        EXPECT_EQ(visible(key)->accessibleName(), QString(title));
    EXPECT_EQ(visible("dosageCard")->accessibleDescription(),
              "В разработке · только проверка параметров");
    saveScreenshot("calculators_wide", *window);
}

TEST_F(CalculatorsScreenTest, CardsStandSideBySideFrom740Pixels) {
    giveCardsWidth(739);
    EXPECT_FALSE(sideBySide());
    giveCardsWidth(740);
    EXPECT_TRUE(sideBySide());
    const QRect featured = rectIn(*window, visible("consumptionCard"));
    QWidget* groupCard = visible("eliminationCard");
    // Climbs from one card to the group around it, whose edges are the ones to measure. This
    // relies on the card having a SectionGroup among its ancestors.
    while (!qobject_cast<SectionGroup*>(groupCard))
        groupCard = groupCard->parentWidget();
    const QRect group = rectIn(*window, groupCard);
    // The gap of 18 comes off first and the featured card takes four tenths of the rest: 722 × 4 /
    // 10 is 288 in whole pixels.
    EXPECT_EQ(featured.width(), (740 - 18) * 4 / 10);
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1 to get the true
    // gap.
    EXPECT_EQ(group.left() - featured.right() - 1, 18);
    // Shrinking after the cards stood side by side shows that the layout also finds its way back.
    giveCardsWidth(600);
    EXPECT_FALSE(sideBySide());
    saveScreenshot("calculators_narrow", *window);
}

TEST_F(CalculatorsScreenTest, LargerTextNeedsAWiderPage) {
    const ScopedTextScale larger(1.25);
    settle();
    // The threshold grows with the text: 740 × 1.25 is 925, so 924 is still one pixel short.
    giveCardsWidth(924);
    EXPECT_FALSE(sideBySide());
    giveCardsWidth(925);
    EXPECT_TRUE(sideBySide());
}

TEST_F(CalculatorsScreenTest, EachCardOpensItsRoute) {
    for (const QString& route :
         QStringList{"/consumption", "/elimination", "/peptides", "/dosage"}) {
        // Card keys follow the routes: "/peptides" without its slash, plus "Card", gives
        // "peptidesCard". Renaming either side breaks this lookup.
        tap(route.mid(1) + "Card");
        EXPECT_EQ(navigator().topRoute()->name(), route);
        EXPECT_TRUE(visible(route));
        navigator().pop();
        settle();
    }
}

TEST(VialsPainter, RepaintsOnlyForAnotherColour) {
    const VialsPainter blue(Qt::blue);
    EXPECT_FALSE(blue.shouldRepaint(VialsPainter(Qt::blue)));
    EXPECT_TRUE(blue.shouldRepaint(VialsPainter(Qt::red)));

    QImage image(112, 112, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so without this fill the transparent corner checked
    // below would prove nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    blue.paint(painter, image.rect());
    painter.end();
    // The front vial's label band is the colour itself, left of the centre.
    EXPECT_EQ(image.pixelColor(47, 70), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

} // namespace
} // namespace veltram::test
