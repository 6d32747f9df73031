/*
 * Turns day offsets from a start into clock times, and computes how much of a dosed substance
 * remains over a window. The calendar works out half-day boundaries, remembers them and
 * interpolates between neighbours. The curve folds earlier doses into a starting residue, then
 * walks sorted instants once, decaying the running amount over the gaps and adding doses as it
 * meets them.
 */
#include "calculators/journal_calendar.h"

#include "engine/runtime/errors.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace veltram {
namespace {

using namespace std::chrono;
using engine::ArgumentError;

constexpr double ln2 = 0.6931471805599453;
constexpr double microsecondsPerHour = 3'600'000'000.0;

// Rounds down where C++ division rounds toward zero, so hours before midnight land on the previous
// day: -4 / 24 is 0 with a remainder, which gives -1.
qint64 floorDivide(qint64 value, qint64 divisor) {
    return value / divisor - (value % divisor != 0 && (value < 0) != (divisor < 0));
}

} // namespace

QDateTime ClockTime::toDateTime() const {
    const qint64 ms = floor<milliseconds>(at.sinceEpoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms, utc ? Qt::UTC : Qt::LocalTime);
}

Instant JournalCalendar::boundary(qint64 halfDay) {
    if (halfDay == 0)
        return m_start.at;
    if (const auto found = m_boundaries.find(halfDay); found != m_boundaries.end())
        return found->second;
    Instant at;
    if (m_start.utc) {
        // UTC has no changes of the clock: its calendar fields run evenly.
        at = m_start.at + hours(12 * halfDay);
    } else {
        const QDateTime shown = m_start.toDateTime();
        // QTime holds nothing finer than milliseconds, so the microseconds are set apart here and
        // added back to the result.
        const microseconds rest =
            m_start.at.sinceEpoch() - floor<milliseconds>(m_start.at.sinceEpoch());
        // From 20:00, half day 1 gives hour 32, which is 08:00 one day on; from 08:00, half day -1
        // gives hour -4, which is 20:00 the day before.
        const qint64 hour = shown.time().hour() + 12 * halfDay;
        const QTime time(int(hour - 24 * floorDivide(hour, 24)), shown.time().minute(),
                         shown.time().second(), shown.time().msec());
        at = Instant::fromLocal(shown.date().addDays(floorDivide(hour, 24)), time) + rest;
    }
    m_boundaries.emplace(halfDay, at);
    return at;
}

ClockTime JournalCalendar::timeAt(double dayOffset) {
    const double halves = 2 * dayOffset;
    const double whole = std::floor(halves);
    const auto index = qint64(whole);
    const Instant from = boundary(index);
    // A whole number of halves is the boundary itself. Otherwise, 0.75 days gives 1.5 halves:
    // boundary 1 plus half the way to boundary 2.
    if (halves == whole)
        return {from, m_start.utc};
    const double length = double((boundary(index + 1) - from).count());
    return {from + microseconds(qint64(std::round(length * (halves - whole)))), m_start.utc};
}

ClockTime journalCalendarTime(ClockTime start, double dayOffset) {
    return JournalCalendar(start).timeAt(dayOffset);
}

std::vector<PeptidePoint> datedDecayCurve(ClockTime end, const std::vector<DatedDose>& doses,
                                          ClockTime start, double halfLifeHours,
                                          std::optional<Instant> now) {
    // The negated test also turns away a NaN half-life, which a plain <= 0 would let through.
    if (end.at < start.at || !(halfLifeHours > 0))
        throw ArgumentError(QStringLiteral("Проверьте период графика"));
    const double hourly = -ln2 / halfLifeHours;
    const auto decay = [hourly](qint64 elapsed) {
        return std::exp((double(elapsed) / microsecondsPerHour) * hourly);
    };
    const qint64 first = start.at.sinceEpoch().count();
    const qint64 last = end.at.sinceEpoch().count();
    const std::optional<qint64> present =
        now ? std::optional(now->sinceEpoch().count()) : std::nullopt;

    // Earlier doses shrink to what is left of them at the start, doses at one instant add up, and
    // doses after the end are left out.
    double residue = 0;
    std::map<qint64, double> given;
    for (const DatedDose& dose : doses) {
        const qint64 at = dose.at.sinceEpoch().count();
        if (at < first)
            residue += dose.amount * decay(first - at);
        else if (at <= last)
            given[at] += dose.amount;
    }
    if (!std::isfinite(residue))
        throw ArgumentError(QStringLiteral("Значения слишком велики для графика"));

    std::vector<qint64> instants{first, last};
    instants.reserve(given.size() + 183);
    for (const auto& entry : given)
        instants.push_back(entry.first);
    for (int i = 1; i < 180; ++i)
        instants.push_back(first + qint64(std::round((double(i) / 180) * double(last - first))));
    if (present && first <= *present && *present <= last)
        instants.push_back(*present);
    // The walk below needs rising instants without repeats; a repeated dose instant would add its
    // dose twice.
    std::ranges::sort(instants);
    instants.erase(std::unique(instants.begin(), instants.end()), instants.end());

    std::vector<PeptidePoint> points;
    points.reserve(instants.size() * 2);
    const auto add = [&](qint64 at, double amount, std::optional<bool> forecast = {}) {
        points.push_back({.time = {Instant(microseconds(at)), start.utc},
                          .amount = amount,
                          .forecast = forecast.value_or(!present || at > *present),
                          .halfLifeHours = halfLifeHours});
    };
    const double perMicrosecond = ln2 / halfLifeHours / microsecondsPerHour;
    double current = residue;
    double peak = residue;
    qint64 previous = first;
    for (const qint64 instant : instants) {
        const qint64 span = instant - previous;
        double refined = current;
        for (qint64 step = 0; step < span;) {
            if (!(refined > 0 && peak > 0 && refined / peak > 0.001))
                break;
            // With decay rate k, a straight line over a step h misses the curve by at most amount
            // × (k h)² / 8; setting that to 0.001 of the peak gives this step. At the peak it is
            // about 0.13 half-lives, or 3.1 h for a half-life of 24 h. An infinite half-life makes
            // it infinite, and the loop ends before the cast.
            const double allowed = std::sqrt(0.008 / (refined / peak)) / perMicrosecond;
            if (allowed >= double(span - step))
                break;
            step += std::max<qint64>(1, qint64(allowed));
            if (step >= span)
                break;
            refined = current * decay(step);
            add(previous + step, refined);
        }
        current *= decay(span);
        add(instant, current);
        if (const auto dosed = given.find(instant); dosed != given.end()) {
            current += dosed->second;
            if (!std::isfinite(current))
                throw ArgumentError(QStringLiteral("Значения слишком велики для графика"));
            peak = std::max(peak, current);
            add(instant, current);
        }
        // Repeats the present point as forecast, so that the past and forecast parts of the curve
        // meet; at the window's end no forecast part follows.
        if (present && instant == *present && instant < last)
            add(instant, current, true);
        previous = instant;
    }
    return points;
}

} // namespace veltram
