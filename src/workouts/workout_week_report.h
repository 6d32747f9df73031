#pragma once

// The report of a period for the athlete's coach: the totals against the period before, the
// training days, the load per muscle group, the best progress per exercise and the sets left
// unmarked at finishing. Plain text in sections; nothing is stored.

#include "workouts/workout_muscles.h"
#include "workouts/workout_period.h"

namespace veltram {

/// The finished workouts of a period and of the one before it, and the report's text.
class WorkoutReport {
public:
    /// Takes from `history` each finished workout once that finished by `now` and not before it
    /// started, into the period or the previous one by its start; `draft` is mentioned only when
    /// it is open, not in the history and started within the period by `now`.
    WorkoutReport(const QList<WorkoutSession>& history, Instant now, WorkoutPeriod period,
                  const std::optional<WorkoutSession>& draft = {}, bool partialHistory = false);

    const WorkoutPeriod& period() const { return m_period; }
    bool partialHistory() const { return m_partialHistory; }
    const QList<WorkoutSession>& sessions() const { return m_sessions; }
    const QList<WorkoutSession>& previousSessions() const { return m_previousSessions; }
    const std::optional<WorkoutSession>& draft() const { return m_draft; }

    /// Sets, repetitions and tonnage of the period's workouts; `exercises` stays 0.
    const WorkoutTotals& totals() const { return m_totals; }
    const WorkoutTotals& previousTotals() const { return m_previousTotals; }
    const MuscleSummary& muscles() const { return m_muscles; }
    const MuscleSummary& previousMuscles() const { return m_previousMuscles; }
    /// The whole history is read and both periods have working sets.
    bool comparable() const;

    /// The sections in order: summary, training days, muscle load, progress, unmarked sets.
    QList<QString> records() const;

    /// "Неделя тренеру" for seven days, "Отчёт тренеру" otherwise.
    QString heading() const;

private:
    WorkoutPeriod m_period;
    bool m_partialHistory;
    QList<WorkoutSession> m_sessions;
    QList<WorkoutSession> m_previousSessions;
    std::optional<WorkoutSession> m_draft;
    WorkoutTotals m_totals;
    WorkoutTotals m_previousTotals;
    MuscleSummary m_muscles;
    MuscleSummary m_previousMuscles;
};

/// "+2", "−3" (U+2212) or "0", the number in the `workoutNumber` form.
QString workoutSignedNumber(double value);

/// The days the report's date range picker offers: from the earlier of the same date a year
/// before today and the first workout's day, through today.
struct WorkoutDayRange {
    QDate first;
    QDate last;

    bool operator==(const WorkoutDayRange&) const = default;
};

WorkoutDayRange workoutReportPickerRange(Instant now, const QList<WorkoutSession>& history);

} // namespace veltram

namespace veltram {

/// One row of the report's muscle bars: the group (none for exercises without one), the sets of
/// the period and, when the report is comparable, those of the period before.
struct WorkoutMuscleBar {
    std::optional<MuscleGroup> group;
    double now = 0;
    std::optional<double> prior;

    bool operator==(const WorkoutMuscleBar&) const = default;
};

/// The groups with sets in either period, most sets now first, equal ones in group order and the
/// row without a group last among its equals.
QList<WorkoutMuscleBar> workoutReportBars(const WorkoutReport& report);

} // namespace veltram
