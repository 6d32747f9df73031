#pragma once

#include <QPointF>

#include <chrono>
#include <functional>

class QPainter;
class QWidget;

namespace veltram::engine {

/// An animation painted over widgets that have already changed, so it never delays input.
struct Transition {
    std::chrono::milliseconds duration;
    /// Paints one frame; `progress` is eased and runs from 0 to 1.
    std::function<void(QPainter& painter, qreal progress)> paint;
};

/// A picture of `widget` as it looks now that fades out, growing to `scale` and moving by `shift`.
Transition fadeAway(QWidget& widget, std::chrono::milliseconds duration, qreal scale = 1,
                    QPointF shift = {});

/// Plays the transition over `widget`, in place of one that is still playing there.
void playTransition(QWidget& widget, Transition transition);

} // namespace veltram::engine
