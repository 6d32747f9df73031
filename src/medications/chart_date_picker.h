#pragma once

#include "engine/runtime/task.h"

#include <QDate>

#include <optional>

class QWidget;

namespace veltram {

/// A day from a month calendar between `first` and `last`, or none when the dialog was closed.
Task<std::optional<QDate>> pickChartDay(const QWidget* context, QDate initial, QDate first,
                                        QDate last);

} // namespace veltram
