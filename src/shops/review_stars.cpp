/*
 * Paints a rating as five stars whose mouse events pass through to the widget beneath. ReviewStars
 * sets its stars once when built, so a changed rating needs a new row; a lone ReviewStar can be
 * refilled through setFilled(), which repaints only on a real change.
 */
#include "shops/review_stars.h"

#include "engine/ui/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace veltram {

ReviewStar::ReviewStar(bool filled, int size, QColor color)
    : m_filled(filled), m_color(std::move(color)) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ReviewStar::setFilled(bool filled) {
    if (m_filled == filled)
        return;
    m_filled = filled;
    update();
}

void ReviewStar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // The lower tips reach only 0.81 of the radius, so the star is set slightly low to balance it.
    const QPointF center = area.center() + QPointF(0, area.height() * 0.04);
    const qreal outer = area.width() / 2;
    const qreal inner = outer * 0.45;
    QPainterPath star;
    for (int point = 0; point < 10; ++point) {
        // Ten corners stand 36 degrees apart from the top, even ones on the outer radius, odd ones
        // on the inner: point 1 is the notch at -54 degrees.
        const qreal angle = qDegreesToRadians(-90.0 + point * 36.0);
        const qreal radius = point % 2 == 0 ? outer : inner;
        const QPointF at = center + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
        if (point == 0)
            star.moveTo(at);
        else
            star.lineTo(at);
    }
    star.closeSubpath();
    // Size 18 gives a 1.5 px line; below 14.4 the floor of 1.2 applies.
    QPen pen(m_color, std::max(1.2, width() / 12.0));
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(m_filled ? QBrush(m_color) : Qt::NoBrush);
    painter.drawPath(star);
}

ReviewStars::ReviewStars(int rating, int size) : m_rating(rating) {
    setObjectName("reviewStars");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(2);
    for (int n = 1; n <= 5; ++n)
        row->addWidget(new ReviewStar(n <= rating, size, engine::colorScheme().primary));
    row->addStretch();
    setAccessibleName(QStringLiteral("Оценка %1 из 5").arg(rating));
}

} // namespace veltram
