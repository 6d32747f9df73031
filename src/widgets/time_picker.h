#pragma once

#include "engine/runtime/task.h"

#include <QTime>

#include <optional>

class QWidget;

namespace veltram {

/// A time of day in 24-hour form, typed or stepped with the arrows; Enter or "Выбрать" chooses it.
/// None when the dialog was closed.
Task<std::optional<QTime>> pickTime(const QWidget* context, QTime initial);

} // namespace veltram
