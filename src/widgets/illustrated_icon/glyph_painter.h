#pragma once

#include "widgets/illustrated_icon/glyph.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace veltram {

/// "Glyph." and the member's name.
QString toString(Glyph glyph);

/// Draws the shapes of one glyph. Widgets use `paintGlyph`, which remembers the result.
class GlyphPainter {
public:
    /// The colour's alpha is ignored: translucent shapes would show through one another.
    GlyphPainter(Glyph glyph, const QColor& color);

    /// Draws into the largest square centred in an area at the canvas's origin, without clipping.
    void paint(QPainter& canvas, const QSizeF& area) const;

private:
    Glyph m_glyph;
    QColor m_color;
};

/// Paints a glyph into the largest square centred in `area`, snapped to the device's pixels.
/// The colour's alpha and the painter's opacity fade the icon as a whole.
void paintGlyph(QPainter& painter, const QRectF& area, Glyph glyph, const QColor& color);

} // namespace veltram
