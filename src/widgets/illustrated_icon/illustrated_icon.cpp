/*
 * Paints one glyph in a widget that lets mouse events through to whatever lies below it. Size and
 * colour are resolved in the same order: the icon's own value, then the icon theme, then a
 * default. The result is worked out at each use instead of being stored, so a paint reads the
 * theme as it is then. Each setter changes one field and requests only the work that field
 * affects.
 */
#include "widgets/illustrated_icon/illustrated_icon.h"

#include "engine/ui/theme.h"
#include "widgets/illustrated_icon/glyph_painter.h"

#include <QPainter>
#include <QtMath>

namespace veltram {

namespace {

constexpr qreal defaultSide = 24;

qreal sideOf(std::optional<qreal> size, const engine::IconTheme& theme) {
    return size.value_or(theme.size.value_or(defaultSide));
}

} // namespace

IllustratedIcon::IllustratedIcon(Glyph glyph, std::optional<qreal> size,
                                 std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), m_glyph(glyph), m_size(size), m_color(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IllustratedIcon::setGlyph(Glyph glyph) {
    if (std::exchange(m_glyph, glyph) != glyph)
        update();
}

void IllustratedIcon::setSize(std::optional<qreal> size) {
    if (std::exchange(m_size, size) != size) {
        // The size hint depends on this field, so the layout has to ask again; a new glyph or
        // colour needs only a repaint.
        updateGeometry();
        update();
    }
}

void IllustratedIcon::setColor(std::optional<QColor> color) {
    if (std::exchange(m_color, color) != color)
        update();
}

QSize IllustratedIcon::sizeHint() const {
    // Layouts ask often; the ambient theme matters only to an icon without a size of its own.
    const int side = qCeil(m_size ? *m_size : sideOf(m_size, engine::IconTheme::of(this)));
    return {side, side};
}

void IllustratedIcon::paintEvent(QPaintEvent*) {
    const auto theme = engine::IconTheme::of(this);
    const qreal side = sideOf(m_size, theme);
    // Each side is limited separately: a side of 24 in a widget of 16 by 40 gives an area of 16 by
    // 24, which the next line centres at (8, 20).
    QRectF area(QPointF(), QSizeF(side, side).boundedTo(size()));
    area.moveCenter(QRectF(rect()).center());

    QPainter painter(this);
    painter.setOpacity(std::clamp(theme.opacity.value_or(1), 0.0, 1.0));
    paintGlyph(painter, area, m_glyph,
               m_color.value_or(theme.color.value_or(engine::colorScheme().primary)));
}

} // namespace veltram
