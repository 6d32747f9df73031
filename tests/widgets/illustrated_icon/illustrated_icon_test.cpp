/*
 * Checks the widget around the glyph: where its size, colour and opacity come from, how it sits in
 * its space and when it repaints. `shown` renders the widget into an image and `shows` compares
 * that with the directly drawn glyph at the expected size, colour and opacity.
 */
#include "widgets/illustrated_icon/illustrated_icon.h"

#include "engine/ui/theme.h"
#include "tests/widgets/illustrated_icon/pixels.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QTest>

namespace veltram::test {
namespace {

using engine::IconTheme;

class CountingIcon : public IllustratedIcon {
public:
    using IllustratedIcon::IllustratedIcon;

    /// Whether the icon has been painted since the last call.
    bool repainted() {
        QCoreApplication::processEvents();
        // Reading clears the flag, so each call reports only the paint events since the previous
        // one.
        return std::exchange(m_painted, false);
    }

private:
    void paintEvent(QPaintEvent* event) override {
        m_painted = true;
        IllustratedIcon::paintEvent(event);
    }

    bool m_painted = false;
};

// Resizes the icon itself, so it must not depend on a layout.
QImage shown(IllustratedIcon& icon, const QSize& space) {
    icon.resize(space);
    QImage image = blankImage(space);
    icon.render(&image, {}, {}, {});
    return image;
}

testing::AssertionResult shows(IllustratedIcon& icon, int side, const QColor& color,
                               qreal opacity = 1) {
    return looksLike(shown(icon, icon.sizeHint()),
                     faded(drawn(icon.glyph(), color, {side, side}), opacity));
}

TEST(IllustratedIcon, TakesWhatItLacksFromTheIconThemeAndThenFromTheTheme) {
    engine::Theme theme = engine::Theme::current();
    // The guard copies the theme before the lines below change it, and reinstalls it even if the
    // test ends early.
    const auto restore = qScopeGuard([theme] { engine::installTheme(theme); });
    theme.iconTheme = {};
    theme.colorScheme.primary = Qt::blue;
    engine::installTheme(theme);
    QWidget parent;
    IllustratedIcon icon(Glyph::book, {}, {}, &parent);
    EXPECT_TRUE(shows(icon, 24, Qt::blue));

    IconTheme{.size = 18, .color = Qt::green}.applyTo(&parent);
    EXPECT_TRUE(shows(icon, 18, Qt::green));

    icon.setSize(40);
    icon.setColor(Qt::red);
    EXPECT_TRUE(shows(icon, 40, Qt::red));
}

TEST(IllustratedIcon, MultipliesTheColoursAlphaByTheClampedThemeOpacity) {
    QWidget parent;
    IllustratedIcon icon(Glyph::chat, 32, QColor::fromRgbF(1, 0, 0, 0.5), &parent);
    // With the colour's alpha of 0.5, 3 is clamped to 1 and gives 0.5, while -1 becomes 0.
    for (const auto& [themeOpacity, expected] : {std::pair{0.5, 0.25}, {3, 0.5}, {-1, 0}}) {
        IconTheme{.opacity = themeOpacity}.applyTo(&parent);
        EXPECT_TRUE(shows(icon, 32, Qt::red, expected)) << themeOpacity;
    }
}

TEST(IllustratedIcon, IsCentredInALargerSpaceAndShrinksInASmallerOne) {
    IllustratedIcon icon(Glyph::flag, 24, Qt::red);
    // The offsets are (60 - 24) / 2 = 18 and (40 - 24) / 2 = 8.
    EXPECT_TRUE(looksLike(shown(icon, {60, 40}),
                          drawn(Glyph::flag, Qt::red, {24, 24}).copy(-18, -8, 60, 40)));
    EXPECT_TRUE(looksLike(shown(icon, {40, 16}), drawn(Glyph::flag, Qt::red, {40, 16})));
}

TEST(IllustratedIcon, RepaintsAndResizesOnlyOnAChange) {
    QWidget window;
    CountingIcon icon(Glyph::moon, 24, Qt::red);
    (new QHBoxLayout(&window))->addWidget(&icon);
    window.resize(200, 200);
    window.show();
    // Waits for the first paint and clears the flag; otherwise that paint would count against the
    // unchanged setters below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return icon.repainted(); }));

    icon.setGlyph(Glyph::moon);
    icon.setSize(24);
    icon.setColor(Qt::red);
    EXPECT_FALSE(icon.repainted());

    icon.setColor(Qt::green);
    EXPECT_TRUE(icon.repainted());
    icon.setGlyph(Glyph::lamp);
    EXPECT_TRUE(icon.repainted());
    icon.setSize(36);
    EXPECT_TRUE(icon.repainted());
    // The layout has applied the new size hint by now, since repainted() processes the pending
    // events.
    EXPECT_EQ(icon.size(), QSize(36, 36));
}

TEST(IllustratedIcon, LeavesTheMouseToWhatHoldsIt) {
    QWidget button;
    IllustratedIcon icon(Glyph::pin, {}, {}, &button);
    // childAt skips hidden children, so without this the result would be null in any case.
    button.show();
    EXPECT_EQ(button.childAt(icon.geometry().center()), nullptr);
}

} // namespace
} // namespace veltram::test
