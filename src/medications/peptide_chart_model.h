#pragma once

// What the chart of one plan shows: a forecast from now or a look back through the journal over
// 3 to 90 days, the selected moment on the curve and the texts it is read out and shared with.

#include "calculators/journal_calendar.h"
#include "medications/peptide_plan.h"

#include <optional>
#include <vector>

namespace veltram {

/// The result of one calculation of the chart.
struct PeptideChartCalculation {
    ClockTime start;
    ClockTime end;
    std::vector<PeptidePoint> points;
    /// The largest amount; 0 without samples.
    double maxValue = 0;
    /// The last sample of a look back; in a forecast the last calculated sample at `start`.
    qsizetype sampleIndex = 0;
    /// A look back that ends before the plan's first dose.
    bool noRecords = false;
    std::optional<QString> error;
};

/// The window and curve of the plan: from `now` for `days` calendar days (a forecast), or those
/// days up to `until`, else up to `now` (a look back). A plan the curve refuses gives the error
/// sentence and no samples.
PeptideChartCalculation calculatePeptideChart(const PeptidePlan& plan, Instant now, bool forecast,
                                              int days, std::optional<Instant> until);

/// The end of the look back after the user picked a day: its last microsecond, or none (so the
/// window ends at now) when that lies after `now`.
std::optional<Instant> peptideChartUntil(QDate picked, Instant now);

/// "мг", "мкг", "ед. ручки", with "/сут" in rate mode.
QString peptideChartUnit(const PeptidePlan& plan, bool rate);
/// An amount of the curve as the chart writes it: in mcg for mcg plans, as a decrease per day in
/// rate mode, "< 0,001" for what is smaller, 1,23e+7 from ten million, three decimals at most.
QString peptideChartValue(double amount, const PeptidePlan& plan, bool rate);
/// "12.03.2026, 09:30 · 0,25 мг".
QString describePeptideSample(const PeptidePoint& point, const PeptidePlan& plan, bool rate);
/// `describePeptideSample` with ", до введения" or ", после введения" where two samples share
/// the dose instant.
QString spokenPeptideSample(const std::vector<PeptidePoint>& points, qsizetype index,
                            const PeptidePlan& plan, bool rate);

/// A selection made by the pointer: the last sample at or before the moment and, between
/// samples, a free point at the moment itself.
struct PeptideChartSelection {
    qsizetype index = 0;
    std::optional<PeptidePoint> free;
};

/// The selection under horizontal position `x` of a drawing `width` wide, which plots the window
/// 4 pixels in from each side; none where nothing can be selected.
std::optional<PeptideChartSelection> peptideChartSelectionAt(const PeptideChartCalculation& chart,
                                                             double x, double width, Instant now);

} // namespace veltram
