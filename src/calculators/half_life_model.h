#pragma once

// How the amount of one to six drugs rises and falls over a dosing scheme: every dose enters at
// once, and each row is eliminated on its own at the rate ln 2 ÷ half-life. The axis counts days
// from the start of the plot; the decay runs over the real time between the wall-clock instants
// of those days, so a half day across a change of summer time decays over 11 or 13 hours.

#include "calculators/journal_calendar.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace veltram {

/// One row of the scheme: a single dose at a fixed interval from a start week to an end week.
struct HalfLifeRegimen {
    QString id;
    double doseMg = 0;
    double intervalDays = 0;
    /// 1-based.
    int startWeek = 1;
    /// The last week with administrations, included.
    int endWeek = 1;
    double halfLifeDays = 0;
    /// Days from the first day of the start week to the first administration, 0..6.
    int weekdayOffset = 0;

    bool operator==(const HalfLifeRegimen&) const = default;
};

/// The amounts (mg) and elimination rates (mg per day) of every row at one day offset.
struct HalfLifePoint {
    double day = 0;
    std::vector<double> amounts;
    std::vector<double> rates;

    bool operator==(const HalfLifePoint&) const = default;
};

using HalfLifeTime = std::function<ClockTime(double day)>;

/// The result of the model, immutable and cheap to copy: copies share the samples. The samples are
/// kept row by row, as the chart draws them; `point` gathers one.
class HalfLifePlot {
public:
    /// An empty plot.
    HalfLifePlot();

    /// In ascending order. At an administration two samples share the day: the amounts just
    /// before the doses, then just after.
    std::span<const double> days() const { return m_data->days; }
    std::span<const double> amounts(size_t row) const { return m_data->amounts[row]; }
    std::span<const double> rates(size_t row) const { return m_data->rates[row]; }
    size_t pointCount() const { return m_data->days.size(); }
    size_t rowCount() const { return m_data->regimens.size(); }
    HalfLifePoint point(size_t index) const;

    /// Administrations per row.
    const std::vector<qint64>& administrations() const { return m_data->administrations; }
    const std::vector<HalfLifeRegimen>& regimens() const { return m_data->regimens; }
    const HalfLifeTime& timeAt() const { return m_data->timeAt; }

    /// The point at any day: before the first sample the first one, beyond the last the last one,
    /// at an administration the amounts just after it, and between samples the exact decay of the
    /// sample before. None for an empty plot.
    std::optional<HalfLifePoint> pointAt(double day) const;

    /// Whether both are the same calculation, not only equal values.
    bool isSameAs(const HalfLifePlot& other) const { return m_data == other.m_data; }

private:
    struct Data {
        std::vector<double> days;
        std::vector<std::vector<double>> amounts;
        std::vector<std::vector<double>> rates;
        std::vector<qint64> administrations;
        std::vector<HalfLifeRegimen> regimens;
        HalfLifeTime timeAt;
    };
    explicit HalfLifePlot(std::shared_ptr<const Data> data) : m_data(std::move(data)) {}

    std::shared_ptr<const Data> m_data;

    friend class HalfLifeCalculation;
};

/// The plot of 1..6 rows over 1..52 weeks, with `timeAt` mapping day offsets to wall-clock time
/// (the elimination screen passes a JournalCalendar's). Refuses bad rows, and values or counts
/// the chart cannot show, with an ArgumentError whose message is a sentence for the user.
HalfLifePlot calculateHalfLifePlot(HalfLifeTime timeAt, const std::vector<HalfLifeRegimen>& rows,
                                   int weeks);

/// A calendar's `timeAt` that keeps its memo with it.
HalfLifeTime halfLifeTimeFrom(ClockTime start);

} // namespace veltram
