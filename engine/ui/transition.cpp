#include "engine/ui/transition.h"

#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

#include <cmath>

namespace veltram::engine {
namespace {

constexpr QLatin1String overlayKey("transitionOverlay");

class TransitionOverlay : public QWidget {
public:
    TransitionOverlay(QWidget& parent, Transition transition)
        : QWidget(&parent), m_paint(std::move(transition.paint)) {
        setObjectName(overlayKey);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(parent.rect());
        m_animation.setStartValue(0.0);
        m_animation.setEndValue(1.0);
        m_animation.setDuration(static_cast<int>(transition.duration.count()));
        m_animation.setEasingCurve(QEasingCurve::OutCubic);
        connect(&m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
        connect(&m_animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
        m_animation.start();
    }

    /// Not yet at its end, after which it waits only to be deleted.
    bool playing() const { return m_animation.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_paint(painter, m_animation.currentValue().toReal());
    }

private:
    std::function<void(QPainter&, qreal)> m_paint;
    QVariantAnimation m_animation;
};

/// Turns the updates on again for every widget whose parent has them, unless it turned them off
/// itself.
void giveUpdatesBack(QWidget& window) {
    // Parents come before their children, and a parent turned on turns on those under it.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->updatesEnabled() && !widget->testAttribute(Qt::WA_ForceUpdatesDisabled)
            && widget->parentWidget()->updatesEnabled())
            widget->setUpdatesEnabled(true);
    }
}

} // namespace

QPixmap pictureOf(QWidget& widget, QWidget::RenderFlags flags, QPixmap reused) {
    const QSize size = widget.size() * widget.devicePixelRatio();
    QPixmap picture =
        reused.size() == size && reused.isDetached() ? std::move(reused) : QPixmap(size);
    picture.setDevicePixelRatio(widget.devicePixelRatio());
    picture.fill(Qt::transparent);
    widget.render(&picture, {}, {}, flags);
    giveUpdatesBack(*widget.window());
    return picture;
}

Transition fadeAway(QWidget& widget, std::chrono::milliseconds duration, qreal scale,
                    QPointF shift) {
    return fadeAway(pictureOf(widget), widget.size(), duration, scale, shift);
}

Transition fadeAway(QPixmap picture, QSize size, std::chrono::milliseconds duration, qreal scale,
                    QPointF shift) {
    const QPointF centre = QRectF(QPointF(), size).center();
    return {duration, [=, picture = std::move(picture)](QPainter& painter, qreal progress) {
                const qreal factor = 1 + (scale - 1) * progress;
                const QPointF moved = shift * progress;
                // Qt blends a scaled picture far faster (about 0.7 ms a frame of a full window,
                // against 5 ms) and more evenly when it may filter it. A frame that neither
                // scales it nor moves it by part of a pixel, as the first, is the same filtered
                // or not, and unfiltered it is one plain blend on this thread, where the filter
                // takes even an unscaled picture through Qt's general path in pieces on the
                // shared thread pool and waits for them.
                const bool whole = factor == 1 && moved.x() == std::round(moved.x())
                                   && moved.y() == std::round(moved.y());
                painter.setRenderHint(QPainter::SmoothPixmapTransform, !whole);
                painter.setOpacity(1 - progress);
                painter.translate(centre + moved);
                painter.scale(factor, factor);
                painter.drawPixmap(-centre, picture);
            }};
}

void playTransition(QWidget& widget, Transition transition) {
    delete widget.findChild<QWidget*>(overlayKey, Qt::FindDirectChildrenOnly);
    (new TransitionOverlay(widget, std::move(transition)))->show();
}

QWidget* playingTransition(const QWidget& widget) {
    // Only overlays are named so.
    auto* overlay = static_cast<TransitionOverlay*>(
        widget.findChild<QWidget*>(overlayKey, Qt::FindDirectChildrenOnly));
    return overlay && overlay->playing() ? overlay : nullptr;
}

} // namespace veltram::engine
