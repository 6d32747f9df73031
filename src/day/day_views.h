#pragma once

// What the day's screens offer other features. Their views install the application's
// implementation (`registerDay`); another feature reaches it as `platform::service<DayViews>()`,
// without linking those views.

#include "day/day_task.h"
#include "engine/runtime/task.h"

#include <QDate>

#include <functional>
#include <optional>

class QWidget;

namespace veltram {

/// What the task form opens with.
struct PlanDayOptions {
    /// The task to change or remove; none adds one.
    std::optional<DayTask> edit;
    TaskKind kind = TaskKind::note;
    QString note;
    QString title;
    /// The planned workout of a task from a program day: the kind is then fixed.
    std::optional<WorkoutSession> workout;
    /// Called when a removed task was put back while the calling page is still there.
    std::function<void()> onRestored;
};

class DayViews {
public:
    virtual ~DayViews() = default;

    /// `planDay`: the task form for the day, or for today without one, prefilled with the
    /// options; true when the form ended with a save or a removal and the calling page is still
    /// there.
    virtual Task<bool> planDay(const QWidget* context, std::optional<QDate> day,
                               PlanDayOptions options) = 0;
};

} // namespace veltram
