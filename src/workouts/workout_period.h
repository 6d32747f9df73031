#pragma once

// A period of whole local days, as the training reports and the body analytics compare them: the
// period, the one just before it, and its label.

#include "platform/instant.h"

#include <QDate>
#include <QString>

namespace veltram {

/// The local calendar days from `start` to `end`, both included.
class WorkoutPeriod {
public:
    /// Both ends cut to their local days; an ArgumentError "Начало периода позже окончания" when
    /// the start's day is after the end's. With `sameWeekdays` the period compares with the same
    /// weekdays of the week before instead of the days just before it.
    WorkoutPeriod(QDate start, QDate end, bool sameWeekdays = false);
    WorkoutPeriod(Instant start, Instant end, bool sameWeekdays = false);

    /// The `n` days ending with the local day of `end`.
    static WorkoutPeriod lastDays(Instant end, qint64 n);
    /// Monday of the current week through today, compared with the same weekdays a week before.
    static WorkoutPeriod currentWeek(Instant now);
    /// Monday through Sunday of the week before the current one.
    static WorkoutPeriod previousWeek(Instant now);

    QDate firstDay() const { return m_first; }
    QDate lastDay() const { return m_last; }
    bool sameWeekdays() const { return m_sameWeekdays; }
    /// Local midnight of the first day.
    Instant start() const;
    /// Local midnight of the last day.
    Instant end() const;
    /// Local midnight after the last day.
    Instant afterEnd() const;

    /// Calendar days, both ends included: a change of summer time inside changes nothing.
    qint64 days() const { return m_first.daysTo(m_last) + 1; }
    /// Not before the start and before the midnight after the end.
    bool contains(Instant at) const;
    /// As many days just before, or the same weekdays a week before; never `sameWeekdays`.
    WorkoutPeriod previous() const;
    /// "5 мар 2025" for one day; "28 фев — 6 мар 2025", the start's year only when it differs.
    QString label() const;

    bool operator==(const WorkoutPeriod&) const = default;

private:
    QDate m_first;
    QDate m_last;
    bool m_sameWeekdays = false;
};

} // namespace veltram
