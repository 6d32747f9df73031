#pragma once

#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <chrono>
#include <functional>

class QPainter;

namespace veltram::engine {

/// An animation painted over widgets that have already changed, so it never delays input.
struct Transition {
    std::chrono::milliseconds duration;
    /// Paints one frame; `progress` is eased and runs from 0 to 1.
    std::function<void(QPainter& painter, qreal progress)> paint;
};

/// A picture of `widget` as it looks now, painted with `flags` on a transparent ground. Qt first
/// delivers the resizes that hidden widgets anywhere in the window have waiting, turning each
/// one's updates off meanwhile, and what a resize builds under them (a page covered by another
/// laying itself out anew for the width the window took meanwhile) keeps its updates off and would
/// show blank when it is uncovered; they are given back here. A `reused` picture of the same size
/// that nothing else holds is drawn over in place, so that no new memory is written.
QPixmap pictureOf(QWidget& widget,
                  QWidget::RenderFlags flags = QWidget::DrawWindowBackground
                                               | QWidget::DrawChildren,
                  QPixmap reused = {});

/// A picture of `widget` as it looks now that fades out, growing to `scale` and moving by `shift`.
Transition fadeAway(QWidget& widget, std::chrono::milliseconds duration, qreal scale = 1,
                    QPointF shift = {});
/// The same of a picture taken before, of a widget of `size`.
Transition fadeAway(QPixmap picture, QSize size, std::chrono::milliseconds duration,
                    qreal scale = 1, QPointF shift = {});

/// Plays the transition over `widget`, in place of one that is still playing there.
void playTransition(QWidget& widget, Transition transition);

/// What paints the transition still playing over `widget`, or null: a child of `widget` that
/// stays above its other children only while none is added after it.
QWidget* playingTransition(const QWidget& widget);

} // namespace veltram::engine
