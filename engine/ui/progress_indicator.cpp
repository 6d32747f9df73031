/*
 * Paints progress as a bar or a ring: filled up to a value or, without one, as a stretch that
 * keeps travelling. The base class holds the value and the animation, whose steps only ask for a
 * repaint; both shapes then read `span` as they paint. The animation runs only while there is no
 * value and the widget is shown, so it is started and stopped from `setValue` and from the show
 * and hide events.
 */
#include "engine/ui/progress_indicator.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/painting.h"
#include "engine/ui/theme.h"

#include <QPainter>

namespace veltram::engine {

ProgressIndicator::ProgressIndicator(std::optional<qreal> value) {
    setAccessibleRole(this, QAccessible::ProgressBar);
    m_cycle.setStartValue(0.0);
    m_cycle.setEndValue(1.0);
    m_cycle.setDuration(1500);
    m_cycle.setLoopCount(-1);
    connect(&m_cycle, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setValue(value);
}

// The comparison with 0 fails for negative shares too, so these become 0, while 1.3 becomes 1.
void ProgressIndicator::setValue(std::optional<qreal> value) {
    // A share of nothing is not a number; it shows as no progress.
    m_value = value ? std::optional(*value > 0 ? std::min(*value, 1.0) : 0.0) : std::nullopt;
    // A hidden widget, as in the constructor, leaves the start to `showEvent`.
    if (!m_value && isVisible())
        m_cycle.start();
    else
        m_cycle.stop();
    update();
}

std::pair<qreal, qreal> ProgressIndicator::span() const {
    if (m_value)
        return {0, *m_value};
    // The head sets off first and the tail catches up with it.
    constexpr qreal lag = 0.3;
    const QEasingCurve ease(QEasingCurve::InOutQuad);
    // The curve holds its input between 0 and 1, so the tail waits at 0 until phase 0.3 and the
    // head at 1 from 0.7 on. At 0.35 the head is at 0.5 and the tail at about 0.01.
    return {ease.valueForProgress((phase() - lag) / (1 - lag)),
            ease.valueForProgress(phase() / (1 - lag))};
}

void ProgressIndicator::showEvent(QShowEvent*) {
    if (!m_value)
        m_cycle.start();
}

void ProgressIndicator::hideEvent(QHideEvent*) {
    m_cycle.stop();
}

LinearProgressIndicator::LinearProgressIndicator(std::optional<qreal> value, int height)
    : ProgressIndicator(value) {
    setFixedHeight(height);
}

void LinearProgressIndicator::setColor(const QColor& color) {
    m_color = color;
    update();
}

void LinearProgressIndicator::paintEvent(QPaintEvent*) {
    const ProgressIndicatorTheme& theme = Theme::current().progressIndicator;
    const auto [from, to] = span();
    QPainter painter(this);
    paintSurface(painter, rect(), {.color = theme.linearTrack, .radius = theme.radius});
    paintSurface(painter, QRectF(from * width(), 0, (to - from) * width(), height()),
                 {.color = m_color.value_or(theme.color), .radius = theme.radius});
}

CircularProgressIndicator::CircularProgressIndicator(std::optional<qreal> value, int diameter)
    : ProgressIndicator(value) {
    setFixedSize(diameter, diameter);
}

void CircularProgressIndicator::paintEvent(QPaintEvent*) {
    constexpr int fullTurn = 360 * 16;
    constexpr qreal shortestSpinningArc = 0.05;
    const auto [from, to] = span();
    // Adding the phase turns the arc as a whole once a cycle, on top of its growing and shrinking.
    // The least sweep keeps it in sight where head and tail meet.
    const qreal start = value() ? 0 : from + phase();
    const qreal sweep = value() ? to : to - from + shortestSpinningArc;
    const qreal stroke = std::max(2.0, width() / 9.0);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(Theme::current().progressIndicator.color, stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts sixteenths of a degree anticlockwise from three o'clock, so 0.25 is the top and a
    // negative sweep runs clockwise: a value of 0.5 goes from 90 degrees through -180. Half the
    // stroke is taken off each side to keep the line inside the widget.
    painter.drawArc(QRectF(rect()) - QMarginsF(stroke, stroke, stroke, stroke) / 2,
                    qRound((0.25 - start) * fullTurn), qRound(-sweep * fullTurn));
}

} // namespace veltram::engine
