#pragma once

#include "day/day_views.h"

#include <functional>

namespace veltram {

/// Opens the task form for the day, or for today without one, prefilled with the options; a
/// task is added only when the user saves it, and the form's message then shows in a snack bar.
/// True when the form was saved and the calling page is still there.
Task<bool> planDay(const QWidget* context, std::optional<QDate> day, PlanDayOptions options = {});

/// The way out of a stored task list that cannot be read: what becomes of it, and the button
/// "setDamagedAside".
QWidget* damagedCalendarOffer(std::function<void()> onSetAside, bool enabled = true);
/// Sets such a list of the active profile aside at the user's wish and says in a snack bar where
/// it stays; true when it was moved.
Task<bool> setDamagedCalendarAside(const QWidget* context, DayTaskStore store = DayTaskStore());

} // namespace veltram
