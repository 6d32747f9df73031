#include "widgets/tick_box.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/theme.h"

#include <QPainter>

namespace veltram {

using namespace engine;

TickBox::TickBox(Action onTap) : Tappable(std::move(onTap)) {
    setFixedSize(40, 40);
    setSurface({.radius = 20});
    setAccessibleRole(this, QAccessible::CheckBox);
}

void TickBox::paintEvent(QPaintEvent* event) {
    Tappable::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(11, 11, 18, 18);
    const QColor color = isEnabled() ? colorScheme().primary : colorScheme().disabledContent();
    if (isSelected()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(box, 3, 3);
        painter.setPen(QPen(colorScheme().onPrimary, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF({{14.5, 20}, {18, 23.5}, {25.5, 16}}));
    } else {
        painter.setPen(QPen(colorScheme().onSurfaceVariant, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
    }
}

} // namespace veltram
