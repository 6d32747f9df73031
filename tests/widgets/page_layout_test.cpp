/*
 * Checks the geometry of the page building blocks: the scrolling layout, heading, card, badge and
 * field grid. Each test puts real widgets into a window, changes its width or the text scale and
 * compares the resulting rectangles in pixels. Widths come in pairs on both sides of a limit, such
 * as 600 and 599, so a limit that moves by one pixel fails. Text sizes are taken from the widgets'
 * own hints, which keeps those checks free of font metrics.
 */
#include "widgets/page_layout.h"

#include "tests/support/themed.h"

#include <QAccessible>
#include <QScrollBar>

#include <set>

namespace veltram {
namespace {

using namespace engine;
using test::block;
using test::findText;
using test::rectIn;
using test::ScopedTextScale;
using test::TestWindow;

// Only the height is fixed, so the width a strip ends up with is the one its layout gave it.
QWidget* strip(int height) {
    auto* widget = new QWidget;
    widget->setFixedHeight(height);
    return widget;
}

TEST(PageLayoutTest, PlacesItsContentByTheWidthItIsOffered) {
    struct Case {
        int width;
        int maxWidth;
        Qt::Alignment alignment;
        QRect content;
        int bottomInset;
    };
    // The side margin is 40 from a width of 960, 24 from 600 and 16 below, so 959 leaves 959 - 48
    // = 911. At 1400, centred content starts at (1400 - 820) / 2 = 290. Left-aligned content of
    // 820 starts at 200, the edge of a centred band of 1000, while 1040 exceeds that band and
    // starts at (1400 - 1040) / 2 = 180.
    for (const Case& c : std::vector<Case>{
             {1400, 820, Qt::AlignLeft, {200, 32, 820, 1000}, 48},
             {1400, 820, Qt::AlignHCenter, {290, 32, 820, 1000}, 48},
             {1400, 1040, Qt::AlignLeft, {180, 32, 1040, 1000}, 48},
             {960, 1000, Qt::AlignLeft, {40, 32, 880, 1000}, 48},
             {959, 1000, Qt::AlignLeft, {24, 32, 911, 1000}, 48},
             {600, 1000, Qt::AlignLeft, {24, 32, 552, 1000}, 48},
             {599, 1000, Qt::AlignLeft, {16, 12, 567, 1000}, 28},
             {500, 820, Qt::AlignHCenter, {16, 12, 468, 1000}, 28},
         }) {
        SCOPED_TRACE(c.width);
        QWidget* content = strip(1000);
        auto* controller = new QScrollBar;
        TestWindow window(new PageLayout(content, c.maxWidth, c.alignment, controller), {700, 400});
        // The window opens at 700 and is resized afterwards, so the placement has to follow a
        // change and not just the first layout.
        window.setWidth(c.width);
        EXPECT_EQ(rectIn(window, content), c.content);

        controller->setValue(controller->maximum());
        // At the end of the scroll the bottom inset stays visible under the content. With an inset
        // of 48, the top lies at 400 - 48 - 1000 = -648.
        EXPECT_EQ(rectIn(window, content).y(), 400 - c.bottomInset - 1000);
    }
}

TEST(PageLayoutTest, ScrollsToTheEndOfWrappedTextAndLetsTheWindowShrink) {
    QWidget* last = strip(10);
    auto* page = new PageLayout(
        new Column({new PageHeading("Калькуляторы", QString("Подробное описание. ").repeated(30)),
                    new SurfaceCard(new FieldGrid({new Text("Первое поле"), last}))}));
    TestWindow window(page, {1200, 300});
    // The long subtitle must not become the window's minimum size, or the window could not be made
    // narrow.
    EXPECT_LT(window.minimumWidth(), 100);
    EXPECT_LT(window.minimumHeight(), 100);

    window.setWidth(240);
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    // Left of the strip lie the page margin of 16 and the card's 15, which is an inset of 14 plus
    // a border of 1. That gives x = 31, y = 247 and a width of 240 - 62 = 178.
    EXPECT_EQ(rectIn(window, last), QRect(16 + 15, 300 - 28 - 15 - 10, 240 - 2 * 31, 10));
}

/// Content as tall as a long text, which notes every width it is measured at.
class WidthProbe : public QWidget {
public:
    WidthProbe() {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        asked.insert(width);
        // Narrower means taller, as with wrapped text: a width of 660 gives 30303. The lower bound
        // of 1 avoids a division by zero.
        return 20'000'000 / std::max(width, 1);
    }

    // Mutable because the const `heightForWidth()` fills it. As a set, it ignores repeated
    // questions about the same width.
    mutable std::set<int> asked;
};

TEST(PageLayoutTest, LongContentIsMeasuredOnlyAtTheWidthItIsGiven) {
    // A scroll bar that appears must not make the page measure its content without the bar's
    // width, nor may a hint measure it at the page's natural width: each is a layout of a long
    // text for nothing.
    for (const int width : {1280, 600, 599, 380}) {
        SCOPED_TRACE(width);
        auto* probe = new WidthProbe;
        TestWindow window(new PageLayout(probe, 660, Qt::AlignHCenter, new QScrollBar),
                          {width, 400});
        window.setWidth(width);
        // Forgets the widths asked while the window was being set up; only the changes of height
        // that follow are judged.
        probe->asked.clear();

        window.resize(width, 500);
        probe->updateGeometry();
        test::drainEvents();
        window.resize(width, 300);
        test::drainEvents();

        EXPECT_EQ(probe->asked, std::set<int>{probe->width()});
        // The content must be taller than the window, otherwise no scroll bar would be needed and
        // the check above would be empty.
        EXPECT_GT(probe->height(), 300);
    }
}

TEST(PageHeadingTest, TitleAndSubtitleSizesFollowWidthAndTextScale) {
    struct Case {
        int width;
        qreal factor;
        qreal titleSize;
        qreal subtitleSize;
    };
    TestWindow window(new Column({new PageHeading("Профиль", "Вход")}));
    // The title's steps lie at 520, 280 and 190 and are compared with the width divided by the
    // text scale: 600 / 1.5 = 400 gives 30. The subtitle goes by the plain width, so it keeps 15
    // in that last row.
    for (const Case& c : std::vector<Case>{{520, 1, 36, 15},
                                           {519, 1, 30, 14},
                                           {280, 1, 30, 14},
                                           {279, 1, 23, 14},
                                           {190, 1, 23, 14},
                                           {189, 1, 20, 14},
                                           {600, 1.5, 30, 15}}) {
        SCOPED_TRACE(c.width);
        window.setWidth(c.width);
        // Lasts for one round of the loop, so the next case starts from the normal scale. The
        // events must be drained before the sizes are read.
        const ScopedTextScale scale(c.factor);
        test::drainEvents();
        const Text* title = findText(window, "Профиль");
        const Text* subtitle = findText(window, "Вход");
        EXPECT_EQ(title->textStyle().size, c.titleSize);
        EXPECT_EQ(subtitle->textStyle().size, c.subtitleSize);
        EXPECT_EQ(subtitle->y(), title->heightForWidth(c.width) + 5);
    }
    window.setWidth(1000);
    // However wide the page, the subtitle's lines end at 760.
    EXPECT_EQ(findText(window, "Вход")->width(), 760);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(findText(window, "Профиль"))->role(),
              QAccessible::Heading);
}

TEST(PageHeadingTest, WithASubtitleTheControlDropsBelowInANarrowHeading) {
    QWidget* control = block(100, 48);
    TestWindow window(new Column({new PageHeading("Профиль", "Вход", control)}), {560, 300});
    const Text* subtitle = findText(window, "Вход");
    // Computed anew at each call, because the subtitle moves and wraps as the width changes.
    const auto below = [&] { return QPoint(0, subtitle->y() + subtitle->height() + 10); };
    EXPECT_EQ(control->x(), 460);
    // 560 less the control's 100 and a gap of 20.
    EXPECT_EQ(subtitle->width(), 440);

    window.setWidth(559);
    EXPECT_EQ(control->pos(), below());

    const ScopedTextScale scale(1.25);
    // The limit of 560 grows with the text scale: 560 * 1.25 = 700, so 699 is still too narrow.
    window.setWidth(699);
    EXPECT_EQ(control->pos(), below());
    window.setWidth(700);
    EXPECT_EQ(control->x(), 600);
}

TEST(PageHeadingTest, WithoutASubtitleTheControlStaysOnTheLineWhileItFits) {
    QWidget* control = block(200, 55);
    TestWindow window(new Column({new PageHeading("Полезное", {}, control)}), {400, 300});
    const Text* title = findText(window, "Полезное");
    const QSize line = title->sizeHint();

    // Exactly enough for the title on one line, the gap of 12 and the control of 200. One pixel
    // less, tried below, sends the control under the title.
    window.setWidth(line.width() + 12 + 200);
    EXPECT_EQ(control->pos(), QPoint(line.width() + 12, 0));
    // The control is the taller of the two, so the title is centred against its 55 pixels.
    EXPECT_EQ(title->geometry(), QRect(QPoint(0, (55 - line.height()) / 2), line));

    window.setWidth(line.width() + 11 + 200);
    EXPECT_EQ(control->pos(), QPoint(0, line.height() + 8));
}

TEST(SurfaceCardTest, TheInsetFollowsTheWindowUnlessItIsGiven) {
    QWidget* content = strip(10);
    QWidget* ownInset = strip(10);
    auto* card = new SurfaceCard(content);
    // The card stays 200 wide while the window grows, which shows that the inset goes by the
    // window's width and not by the card's.
    card->setMaximumWidth(200);
    TestWindow window(new Column({card, new SurfaceCard(ownInset, QMargins(3, 4, 5, 6))}),
                      {359, 300});
    for (const auto& [width, inset] : {std::pair{359, 14}, {360, 16}, {599, 16}, {600, 22}}) {
        window.setWidth(width);
        // The border takes one pixel outside the inset. At 359 the edge is 15, so the content is
        // 170 wide and the card 40 high.
        const int edge = inset + 1;
        EXPECT_EQ(content->geometry(), QRect(edge, edge, 200 - 2 * edge, 10));
        EXPECT_EQ(card->height(), 10 + 2 * edge);
        // Given margins hold at every width: 3 and 4 plus the border put the content at (4, 5),
        // and 3 + 5 + 2 = 10 comes off the width.
        EXPECT_EQ(ownInset->geometry(), QRect(4, 5, width - 10, 10));
    }
    EXPECT_EQ(test::pixelAt(*card, {100, 0}), colorScheme().outlineVariant);
    EXPECT_EQ(test::pixelAt(*card, {100, 1}), colorScheme().surface);
    // This point lies inside the card's rectangle but outside its rounded corner, so the page
    // shows through.
    EXPECT_EQ(test::pixelAt(*card, {3, 3}), Theme::current().pageBackground);
}

TEST(StatusBadgeTest, HugsItsLabelInItsColourAndWrapsWhenShortOfRoom) {
    auto* badge = new StatusBadge("Данные сохранены", Icons::check);
    auto* green = new StatusBadge("Готово", Icons::check, Qt::green);
    TestWindow window(new Column({badge, green}));
    Text* label = findText(window, "Данные сохранены");
    EXPECT_EQ(rectIn(*badge, label), QRect(QPoint(35, 7), label->sizeHint()));
    // 35 before the label and 11 after it make 46; 7 above and 7 below make 14.
    EXPECT_EQ(badge->size(), label->size() + QSize(46, 14));
    EXPECT_EQ(label->textStyle().color, colorScheme().primary);
    EXPECT_TRUE(test::hasColor(test::render(*badge->findChild<Icon*>()), colorScheme().primary));
    // A tenth of green over the page.
    EXPECT_NEAR(test::pixelAt(*green, {40, 3}).green(), 0x13 * 0.9 + 25.5, 1);

    // Five pixels too few for the label on one line, so it has to take two.
    window.setWidth(badge->width() - 5);
    EXPECT_EQ(label->height(), 2 * label->sizeHint().height());
}

TEST(FieldGridTest, ColumnsFollowWidthAndTextScale) {
    struct Case {
        int width;
        qreal factor;
        QRect fourthField;
        int height;
    };
    const std::vector<QWidget*> fields{strip(50), strip(70), strip(50), strip(50), strip(50)};
    auto* grid = new FieldGrid(fields);
    TestWindow window(new Column({grid}));
    // The fourth field tells the number of columns: it opens the second row of three columns, ends
    // the second row of two and is the fourth row of one. Gaps are 16 across and 18 down, so three
    // columns are 70 + 18 + 50 = 138 high. The limits of 800 and 520 grow with the text scale: 520
    // * 1.5 = 780, so 779 has one column.
    for (const Case& c : std::vector<Case>{{1000, 1, {0, 88, 323, 50}, 138},
                                           {800, 1, {0, 88, 256, 50}, 138},
                                           {799, 1, {408, 88, 391, 50}, 206},
                                           {700, 1, {358, 88, 342, 50}, 206},
                                           {520, 1, {268, 88, 252, 50}, 206},
                                           {519, 1, {0, 224, 519, 50}, 342},
                                           {1000, 1.5, {508, 88, 492, 50}, 206},
                                           {779, 1.5, {0, 224, 779, 50}, 342}}) {
        SCOPED_TRACE(c.width);
        window.setWidth(c.width);
        const ScopedTextScale scale(c.factor);
        test::drainEvents();
        EXPECT_EQ(fields[3]->geometry(), c.fourthField);
        EXPECT_EQ(grid->height(), c.height);
    }
}

} // namespace
} // namespace veltram
