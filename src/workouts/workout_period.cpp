#include "workouts/workout_period.h"

#include "data/calendar_dates.h"
#include "engine/runtime/errors.h"
#include "workouts/workout_format.h"

namespace veltram {

WorkoutPeriod::WorkoutPeriod(QDate start, QDate end, bool sameWeekdays)
    : m_first(start), m_last(end), m_sameWeekdays(sameWeekdays) {
    if (!start.isValid() || !end.isValid() || start > end)
        throw engine::ArgumentError("Начало периода позже окончания");
}

WorkoutPeriod::WorkoutPeriod(Instant start, Instant end, bool sameWeekdays)
    : WorkoutPeriod(civil(start), civil(end), sameWeekdays) {}

WorkoutPeriod WorkoutPeriod::lastDays(Instant end, qint64 n) {
    const QDate last = civil(end);
    return WorkoutPeriod(last.addDays(1 - n), last);
}

WorkoutPeriod WorkoutPeriod::currentWeek(Instant now) {
    const QDate today = civil(now);
    return WorkoutPeriod(today.addDays(1 - today.dayOfWeek()), today, true);
}

WorkoutPeriod WorkoutPeriod::previousWeek(Instant now) {
    const QDate today = civil(now);
    const QDate lastSunday = today.addDays(-today.dayOfWeek());
    return WorkoutPeriod(lastSunday.addDays(-6), lastSunday);
}

Instant WorkoutPeriod::start() const {
    return localMidnight(m_first);
}

Instant WorkoutPeriod::end() const {
    return localMidnight(m_last);
}

Instant WorkoutPeriod::afterEnd() const {
    return localMidnight(m_last.addDays(1));
}

bool WorkoutPeriod::contains(Instant at) const {
    return at >= start() && at < afterEnd();
}

WorkoutPeriod WorkoutPeriod::previous() const {
    const qint64 shift = m_sameWeekdays ? 7 : days();
    return WorkoutPeriod(m_first.addDays(-shift), m_last.addDays(-shift));
}

QString WorkoutPeriod::label() const {
    if (m_first == m_last)
        return workoutDate(end());
    return workoutDate(start(), m_first.year() != m_last.year()) + " — " + workoutDate(end());
}

} // namespace veltram
