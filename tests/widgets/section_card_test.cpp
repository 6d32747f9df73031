#include "widgets/section_card.h"

#include "tests/support/themed.h"

#include <QPainter>

namespace veltram {
namespace {

using namespace engine;
using test::findText;
using test::pixelAt;
using test::rectIn;
using test::TestWindow;

template <typename T>
T* visibleChild(const QWidget& root) {
    const auto children = root.findChildren<T*>();
    const auto found = std::ranges::find_if(children, &QWidget::isVisible);
    return found == children.end() ? nullptr : *found;
}

class SectionCardTest : public testing::Test {
protected:
    SectionCard* makeCard(const QString& title, bool grouped = false) {
        return new SectionCard({.title = title,
                                .glyph = Glyph::dumbbell,
                                .onTap = [this, title] { tapped.push_back(title); },
                                .grouped = grouped});
    }

    SectionCard* makeIllustrated(bool onTop = false) {
        return new SectionCard(
            {.title = "Зал",
             .subtitle = "План",
             .glyph = Glyph::dumbbell,
             .accent = Qt::green,
             .illustration = [this](QPainter&, const QRectF& rect) { m_picture = rect.size(); },
             .illustrationOnTop = onTop});
    }

    QSizeF paintedPicture(QWidget& card) {
        m_picture = {0, 0};
        test::render(card);
        return m_picture;
    }

    QStringList tapped;

private:
    QSizeF m_picture;
    test::ScopedReducedAnimations m_noAnimations;
};

TEST_F(SectionCardTest, AnIllustratedCardFollowsTheWindowNotItsOwnWidth) {
    struct Case {
        int window;
        qreal factor;
        qreal titleSize;
        int inset;
        int picture;
    };
    SectionCard* card = makeIllustrated();
    card->setMaximumWidth(300);
    TestWindow window(new Column({card}));
    for (const Case& c : std::vector<Case>{{800, 1, 23, 24, 128},
                                           {799, 1, 20, 16, 100},
                                           {360, 1, 20, 16, 100},
                                           {359, 1, 20, 16, 78},
                                           {310, 1, 20, 16, 78},
                                           {309, 1, 16, 14 + 40 + 12, 0},
                                           {1000, 1.5, 20, 16, 100}}) {
        SCOPED_TRACE(c.window);
        window.setWidth(c.window);
        const test::ScopedTextScale scale(c.factor);
        test::drainEvents();
        const Text* title = findText(window, "Зал");
        EXPECT_EQ(title->textStyle().size, c.titleSize);
        EXPECT_EQ(rectIn(*card, title).x(), c.inset + 1);
        EXPECT_EQ(findText(window, "План")->y(), title->height() + 6);
        EXPECT_EQ(paintedPicture(*card), QSizeF(c.picture, c.picture));

        Icon* arrow = visibleChild<Icon>(*card);
        EXPECT_EQ(arrow->icon(), c.picture > 0 ? Icons::arrowForward : Icons::chevronRight);
        EXPECT_TRUE(test::hasColor(test::render(*arrow), Qt::green));
        EXPECT_GT(pixelAt(*card, {280, 4}).green(),
                  pixelAt(*card, {20, card->height() - 4}).green() + 15);
    }
}

TEST_F(SectionCardTest, APictureOnTopTakesTheHeightThatTheTextLeaves) {
    SectionCard* card = makeIllustrated(true);
    const TestWindow window(card, {1000, 300});
    const int text = findText(window, "Зал")->parentWidget()->height();
    EXPECT_EQ(paintedPicture(*card), QSizeF(1000 - 50, 300 - 50 - 18 - text));
}

TEST_F(SectionCardTest, APlainCardDropsItsEmblemInATinyWindow) {
    struct Case {
        int window;
        int titleLeft;
        int height;
    };
    SectionCard* card = makeCard("Зал");
    TestWindow window(new Column({card}));
    for (const Case& c :
         std::vector<Case>{{800, 79, 94}, {799, 67, 66}, {285, 67, 66}, {284, 15, 47}}) {
        SCOPED_TRACE(c.window);
        window.setWidth(c.window);
        EXPECT_EQ(rectIn(*card, findText(window, "Зал")).x(), c.titleLeft);
        EXPECT_EQ(card->height(), c.height);
        EXPECT_EQ(visibleChild<ToolIcon>(*card) != nullptr, c.window >= 285);
    }
    EXPECT_EQ(pixelAt(*card, {100, 0}), colorScheme().outlineVariant);
    EXPECT_EQ(pixelAt(*card, {260, 4}), colorScheme().surface);
}

TEST_F(SectionCardTest, AStackedGroupHasOneBorderAndEachCardItsOwnTap) {
    SectionCard* first = makeCard("Раз", true);
    SectionCard* second = makeCard("Два", true);
    auto* group = new SectionGroup({first, second});
    TestWindow window(new Column({group}));
    EXPECT_EQ(rectIn(*group, second), QRect(1, 66, 598, 64));
    EXPECT_EQ(pixelAt(*group, {16, 65}), colorScheme().surface);
    EXPECT_EQ(pixelAt(*group, {17, 65}), colorScheme().outlineVariant);
    EXPECT_EQ(pixelAt(*second, {300, 0}), colorScheme().surface);

    test::click(second);
    EXPECT_EQ(tapped, QStringList{"Два"});

    // The focus highlight is square where the cards meet and round at the group's corner.
    first->setFocus();
    window.press(Qt::Key_Space);
    EXPECT_GT(pixelAt(*first, {0, 63}).red(), colorScheme().surface.red() + 30);
    EXPECT_EQ(pixelAt(*first, {1, 1}), Theme::current().pageBackground);
}

TEST_F(SectionCardTest, CardsSideBySideShareTheWidthAndTheTallestHeight) {
    SectionCard* low = makeCard("Раз", true);
    SectionCard* tall = makeCard("1\n2\n3\n4", true);
    auto* group = new SectionGroup({low, tall}, true);
    const TestWindow window(new Column({group}), {603, 300});
    EXPECT_EQ(rectIn(*group, low), QRect(1, 1, 300, 108));
    EXPECT_EQ(rectIn(*group, tall), QRect(302, 1, 300, 108));
    EXPECT_EQ(pixelAt(*group, {301, 18}), colorScheme().surface);
    EXPECT_EQ(pixelAt(*group, {301, 19}), colorScheme().outlineVariant);
}

TEST_F(SectionCardTest, AToolIconGlowsFromAboveTheLeft) {
    auto* icon = new ToolIcon(Glyph::dumbbell, Qt::green);
    const TestWindow window(centered(icon));
    EXPECT_GT(pixelAt(*icon, {12, 5}).green(), pixelAt(*icon, {32, 35}).green() + 10);
    EXPECT_EQ(pixelAt(*icon, {1, 1}), Theme::current().pageBackground);
}

} // namespace
} // namespace veltram
