#pragma once

#include "day/day_views.h"

namespace veltram {

/// Opens the task form for the day, or for today without one, prefilled with the options; a
/// task is added only when the user saves it, and the form's message then shows in a snack bar.
/// True when the form was saved and the calling page is still there.
Task<bool> planDay(const QWidget* context, std::optional<QDate> day, PlanDayOptions options = {});

} // namespace veltram
