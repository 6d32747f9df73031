/*
 * Paints a bar from one stored share and a style: the track first, then a fill whose length is
 * worked out at each paint, so a resize needs no bookkeeping.
 */
#include "engine/ui/share_bar.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace veltram::engine {

ShareBar::ShareBar(qreal share, ShareBarStyle style) : m_share(share), m_style(std::move(style)) {
    setFixedHeight(m_style.height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ShareBar::setShare(qreal share) {
    if (share == m_share)
        return;
    m_share = share;
    update();
}

void ShareBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = m_style.radius;
    if (m_style.cut) {
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(track, m_style.track);
        // Leaves before the least length applies, or an empty share would still paint a stub.
        if (m_share <= 0)
            return;
        painter.setClipPath(track);
        painter.fillRect(QRectF(0, 0, std::max(m_style.least, width() * m_share), height()),
                         m_style.fill);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_style.track);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    if (m_share <= 0)
        return;
    // With a width of 200, a share of 0.02 and a least of 8, the share gives 4, so the fill is 8
    // long.
    painter.setBrush(m_style.fill);
    painter.drawRoundedRect(QRectF(0, 0, std::max(m_style.least, width() * m_share), height()),
                            radius, radius);
}

} // namespace veltram::engine
