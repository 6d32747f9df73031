#pragma once

#include "tests/support/widgets.h"
#include "widgets/illustrated_icon/glyph_painter.h"

#include <QPainter>

namespace veltram {

inline void PrintTo(Glyph glyph, std::ostream* out) {
    *out << toString(glyph);
}

} // namespace veltram

namespace veltram::test {

inline QImage blankImage(const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

/// The glyph's shapes drawn straight into an image, without the cache.
inline QImage drawn(Glyph glyph, const QColor& color, const QSize& size) {
    QImage image = blankImage(size);
    QPainter canvas(&image);
    GlyphPainter(glyph, color).paint(canvas, size);
    return image;
}

/// The largest difference between the same channels of two pixels.
inline int difference(QRgb a, QRgb b) {
    return std::max({std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                     std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

/// Whether two images of one format show the same picture, apart from rounding.
inline testing::AssertionResult looksLike(const QImage& actual, const QImage& expected) {
    constexpr int rounding = 6;
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << "the sizes differ";
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (const int by = difference(actual.pixel(x, y), expected.pixel(x, y)); by > rounding)
                return testing::AssertionFailure() << x << ", " << y << " differs by " << by;
        }
    }
    return testing::AssertionSuccess();
}

inline QImage faded(const QImage& image, qreal opacity) {
    QImage result = blankImage(image.size());
    QPainter painter(&result);
    painter.setOpacity(opacity);
    painter.drawImage(0, 0, image);
    return result;
}

} // namespace veltram::test
