#pragma once

// What the day's screens offer other features. Their views install the application's
// implementation (`registerDay`); another feature reaches it as `platform::service<DayViews>()`,
// without linking those views.

#include "day/day_task.h"
#include "engine/runtime/task.h"

#include <QDate>

#include <optional>

class QWidget;

namespace veltram {

/// What the task form opens with.
struct PlanDayOptions {
    TaskKind kind = TaskKind::note;
    QString note;
    QString title;
};

class DayViews {
public:
    virtual ~DayViews() = default;

    /// `planDay`: the task form for the day, or for today without one, prefilled with the
    /// options; true when the form was saved and the calling page is still there.
    virtual Task<bool> planDay(const QWidget* context, std::optional<QDate> day,
                               PlanDayOptions options) = 0;
};

} // namespace veltram
