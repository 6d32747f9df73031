#pragma once

// Day offsets of a chart's time axis turned into wall-clock time, and the residue of dated doses
// over a window, which every chart of the drug calculators and of the journal draws.

#include "platform/instant.h"

#include <QDateTime>

#include <optional>
#include <unordered_map>
#include <vector>

namespace veltram {

/// A moment and the clock on which its calendar fields are read: the local one or UTC.
struct ClockTime {
    Instant at;
    bool utc = false;

    static ClockTime local(Instant at) { return {at, false}; }
    static ClockTime inUtc(Instant at) { return {at, true}; }
    /// To the millisecond; the microseconds are dropped.
    QDateTime toDateTime() const;

    bool operator==(const ClockTime&) const = default;
};

/// Maps day offsets from a start to wall-clock time in steps of half days: the boundaries keep the
/// start's clock time (08:00 and 20:00 stay so across a change of summer time), and a fraction of a
/// half day is placed in proportion to that half day's real length, 11, 12 or 13 hours.
class JournalCalendar {
public:
    explicit JournalCalendar(ClockTime start) : m_start(start) {}

    ClockTime start() const { return m_start; }
    /// Any finite offset, negative ones included. Remembers the boundaries it computed.
    ClockTime timeAt(double dayOffset);

private:
    Instant boundary(qint64 halfDay);

    ClockTime m_start;
    std::unordered_map<qint64, Instant> m_boundaries;
};

/// `timeAt` of a new calendar on that start.
ClockTime journalCalendarTime(ClockTime start, double dayOffset);

struct DatedDose {
    double amount = 0;
    Instant at;
};

struct PeptidePoint {
    /// In UTC when the curve's start is, otherwise local.
    ClockTime time;
    double amount = 0;
    /// After the present moment, or the curve was computed without one.
    bool forecast = true;
    /// What the curve was computed with; absent on points that a chart made for its cursor.
    std::optional<double> halfLifeHours;

    bool operator==(const PeptidePoint&) const = default;
};

/// The amount of one substance from `start` to `end`: the residue of earlier doses, the doses in
/// the window (two points at each, before and after), 179 evenly spaced instants between the
/// ends, the present moment when it falls inside, and points enough between them that a straight
/// line misses the curve by at most 0.1 % of its peak. An infinite half-life keeps every dose.
/// "Проверьте период графика" when the window runs backwards or the half-life is not above
/// zero, "Значения слишком велики для графика" when the amounts overflow (ArgumentErrors).
std::vector<PeptidePoint> datedDecayCurve(ClockTime end, const std::vector<DatedDose>& doses,
                                          ClockTime start, double halfLifeHours,
                                          std::optional<Instant> now = std::nullopt);

} // namespace veltram
