/*
 * Checks how IconTheme values are inherited through parent widgets and which colours iconImage()
 * draws. The image tests read single pixels of the rendered pixmaps, since an icon does not expose
 * its colour.
 */
#include "engine/ui/icon_theme.h"
#include "engine/ui/icons.h"

#include "tests/support/themed.h"

#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <set>

namespace veltram::engine {
namespace {

TEST(IconThemeTest, EachValueComesFromTheNearestAncestorThatSetsIt) {
    QWidget outer;
    QWidget inner(&outer);
    QWidget icon(&inner);
    EXPECT_EQ(IconTheme::of(&icon), Theme::current().iconTheme);

    IconTheme{.color = Qt::red, .opacity = 0.5}.applyTo(&outer);
    IconTheme{.color = Qt::green}.applyTo(&inner);
    // Colour comes from the inner widget, opacity from the outer one, and size, which neither
    // sets, from the current theme.
    EXPECT_EQ(IconTheme::of(&icon), (IconTheme{.size = 24, .color = Qt::green, .opacity = 0.5}));
}

/// The opaque colours of an image, ignoring the antialiased edge.
std::set<QRgb> solidColours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Edge pixels are only partly covered and so have an alpha below 255; the fully opaque
            // ones carry the exact colour.
            if (qAlpha(image.pixel(x, y)) == 255)
                colours.insert(image.pixel(x, y) | 0xff000000);
        }
    }
    return colours;
}

TEST(IconImageTest, TakesTheGivenColourAndTheDisabledOneOnATransparentGround) {
    const QColor ink(200, 40, 10);
    const QIcon icon = iconImage(Icons::chevronLeft, 24, ink);
    const QImage normal = icon.pixmap(24, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(24, QIcon::Disabled).toImage();
    EXPECT_EQ(qAlpha(normal.pixel(0, 0)), 0);
    // Comparing with a set of one also fails when no pixel is opaque, so a blank image cannot
    // pass.
    EXPECT_EQ(solidColours(normal), std::set<QRgb>{ink.rgb()});
    // The disabled colour is translucent: no pixel is more opaque than it.
    int opaquest = 0;
    for (int y = 0; y < disabled.height(); ++y) {
        for (int x = 0; x < disabled.width(); ++x)
            opaquest = std::max(opaquest, qAlpha(disabled.pixel(x, y)));
    }
    EXPECT_NEAR(opaquest, colorScheme().disabledContent().alpha(), 2);
}

} // namespace
} // namespace veltram::engine
