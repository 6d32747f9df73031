#pragma once

// The report for a coach over a chosen period, offered in the personal-data share dialog with the
// period button and the comparison of the load with the period before.

#include "engine/runtime/task.h"
#include "workouts/workout_week_report.h"

class QWidget;

namespace veltram {

/// The periods of the report, in the order of its period dialog.
enum class WorkoutReportChoice { rolling, currentWeek, previousWeek, fortnight, cycle, custom };

/// "Последние 7 дней", "Эта неделя", "Прошлая неделя", "Последние 14 дней", "Последние 28 дней",
/// "Свои даты".
QString label(WorkoutReportChoice choice);

/// The period of a choice other than `custom` at `now`.
WorkoutPeriod workoutReportPeriod(WorkoutReportChoice choice, Instant now);

/// Opens the report over the journal's finished workouts and finishes when it has closed.
Task<> showWorkoutReport(const QWidget* context, std::optional<WorkoutSession> draft,
                         QList<WorkoutSession> history, bool partialHistory);

} // namespace veltram
