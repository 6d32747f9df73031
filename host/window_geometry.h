#pragma once

#include <QList>
#include <QRect>

namespace veltram::host {

/// A rectangle given at 96 DPI in the physical pixels of a monitor with `dpi`, cut toward zero.
QRect ScaleForDpi(QPoint origin, QSize size, int dpi);

/// The index of the monitor that holds `point` or lies nearest to it; there must be one.
qsizetype NearestMonitor(const QList<QRect>& monitors, QPoint point);

/// Where a new window goes, in Qt's coordinates: `origin` and `size` scaled for the monitor
/// nearest to the origin.
QRect InitialGeometry(QPoint origin, QSize size);

} // namespace veltram::host
