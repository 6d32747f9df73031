/*
 * Paints a rounded surface behind a column's content, and draws dividing lines. The border takes
 * up part of the contents margins, so the content starts inside it, and children that paint to
 * their edges can trim their shapes with clip.
 */
#include "engine/ui/card.h"

#include "engine/ui/ancestor.h"
#include "engine/ui/painting.h"

#include <QPainter>
#include <QtMath>

namespace veltram::engine {

Card::Card(QWidget* content, const QMargins& padding, const Surface& surface)
    : Column({expanded(content)}), m_surface(surface) {
    setPadding(padding);
}

void Card::setPadding(const QMargins& padding) {
    // A padding of 16 and a border 1.5 wide give margins of 18, as the border is rounded up to 2.
    setContentsMargins(padding + borderWidth());
}

QPainterPath Card::clip(const QWidget* widget, const QPainterPath& shape) {
    const Card* card = findAncestor<Card>(widget);
    if (!card)
        return shape;
    // For a widget at (10, 20) in a card with a border of 1 and a radius of 12, the inner outline
    // starts at (-9, -19) in the widget's coordinates, with a radius of 11.
    const QRect inside = card->rect() - insets(card->borderWidth());
    const QPainterPath outline = roundedRect(inside.translated(-widget->mapTo(card, QPoint())),
                                             card->m_surface.radius - card->borderWidth());
    if (outline.contains(shape.boundingRect()))
        return shape;
    // Intersecting flattens curves; enlarged, they keep enough corners to look round.
    const QTransform enlarge = QTransform::fromScale(8, 8);
    return enlarge.inverted().map(enlarge.map(shape).intersected(enlarge.map(outline)));
}

void Card::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSurface(painter, rect(), m_surface);
}

int Card::borderWidth() const {
    return m_surface.border.color.isValid() ? qCeil(m_surface.border.width) : 0;
}

Divider::Divider(const DividerOptions& options) {
    // A thickness of 1 and a margin of 8 make 17, of which the contents margins leave the 1 in the
    // middle to be painted.
    const int extent = Theme::current().divider.thickness + 2 * options.margin;
    if (options.orientation == Qt::Horizontal) {
        setFixedHeight(extent);
        setContentsMargins(insets(options.indent, options.margin));
    } else {
        setFixedWidth(extent);
        setContentsMargins(insets(options.margin, options.indent));
    }
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(contentsRect(), Theme::current().divider.color);
}

} // namespace veltram::engine
