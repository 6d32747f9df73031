#pragma once

// What the pose routines share: the phase pick and a rectangle from two corners.

#include "illustrations/exercise_art.h"

namespace veltram::art {

/// `start` in the start position, `end` in the end position.
template <typename T>
T at(bool atEnd, T start, T end) {
    return atEnd ? end : start;
}

inline QPointF at(bool atEnd, QPointF start, QPointF end) {
    return atEnd ? end : start;
}

inline QRectF rect(qreal x1, qreal y1, qreal x2, qreal y2) {
    return QRectF(QPointF(x1, y1), QPointF(x2, y2));
}

/// The point `t` of the way from `a` to `b`.
inline QPointF lerp(QPointF a, QPointF b, qreal t) {
    return a + (b - a) * t;
}

} // namespace veltram::art
