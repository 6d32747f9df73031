#pragma once

// The date range picker of the training reports: one calendar on which the first and the last day
// are tapped in turn, within fixed bounds.

#include "engine/runtime/task.h"
#include "workouts/workout_week_report.h"

class QWidget;

namespace veltram {

struct WorkoutRangeRequest {
    /// The dialog's title, such as "Период отчёта".
    QString helpText;
    QString confirmLabel = "Выбрать";
    /// Shown chosen at first; kept within the bounds.
    std::optional<WorkoutDayRange> initial;
    WorkoutDayRange bounds;
};

/// The range chosen, or none when the dialog was cancelled.
Task<std::optional<WorkoutDayRange>> askWorkoutDayRange(const QWidget* context,
                                                        WorkoutRangeRequest request);

/// The initial range within the bounds, or none where nothing of it is left.
std::optional<WorkoutDayRange> clampedRange(const std::optional<WorkoutDayRange>& range,
                                            const WorkoutDayRange& bounds);

} // namespace veltram
