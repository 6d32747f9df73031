#pragma once

// The painting of one dated curve over a window of time: solid where it is calculated from the
// doses taken, dashed (6 on, 3 off) where it is a forecast, the forecast starting exactly where
// the calculated line ends.

#include "calculators/journal_calendar.h"

#include <QColor>
#include <QRectF>

#include <span>

class QPainter;

namespace veltram {

/// Where a point of the window `from` … `to` lies in `rect`, `upper` at its top; every point
/// lies on the bottom edge when `upper` is 0.
QPointF journalTracePosition(const QRectF& rect, Instant from, Instant to, double upper,
                             const PeptidePoint& point);

/// Paints the curve into `rect` from the last point before `from` to the first one after `to`,
/// 2 wide with round joins and clipped to the rectangle grown by 1. Within one pixel column only
/// the first, lowest, highest and last points of a line are joined, which draws the same line.
void drawJournalTrace(QPainter& painter, const QRectF& rect, const QColor& color, Instant to,
                      std::span<const PeptidePoint> curve, Instant from, double upper);

} // namespace veltram
