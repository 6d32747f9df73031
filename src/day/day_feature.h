#pragma once

#include "day/day_views.h"
#include "routes/tool_registry.h"

namespace veltram {

/// The day's page, the calendar and the goals; installs `DayWidgets` as the application's
/// `DayViews`.
void registerDay(ToolRegistry& tools);

/// The day's own screens behind `DayViews`; a test puts them in with
/// `platform::ScopedService<DayViews, DayWidgets>`.
class DayWidgets final : public DayViews {
public:
    Task<bool> planDay(const QWidget* context, std::optional<QDate> day,
                       PlanDayOptions options) override;
};

} // namespace veltram
