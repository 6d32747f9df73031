#pragma once

// Residues of different origins side by side on calendar time: the rows of the elimination
// calculator as a forecast from a chosen start, and the lookups and window arithmetic that every
// comparison of dated curves shares.

#include "calculators/half_life_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace veltram {

/// The index of the first point strictly later than `at`; the curve's length when none is.
qsizetype firstComparisonPointAfter(std::span<const PeptidePoint> curve, Instant at);

/// The curve's value at `at`: the last point at or before it (so after a dose at a dose instant),
/// decayed with its half-life, or else interpolated towards the next point, geometrically when
/// both amounts are positive. None outside the curve.
std::optional<double> comparisonValueAt(std::span<const PeptidePoint> curve, Instant at);

/// The calculator's plot offered for comparison, as if its regimens began on `start`.
class ComparisonScenario {
public:
    ComparisonScenario(ClockTime start, HalfLifePlot plot, QStringList rowLabels,
                       QList<qint64> rowIds);

    ClockTime start() const { return m_start; }
    const HalfLifePlot& plot() const { return m_plot; }
    const QStringList& rowLabels() const { return m_rowLabels; }
    const QList<qint64>& rowIds() const { return m_rowIds; }

    /// The row's doses as a dated forecast from `from` to `to`, doses before `from` carried in as
    /// residue; empty where the plot does not reach. The ArgumentErrors of `datedDecayCurve` pass.
    std::vector<PeptidePoint> curve(size_t row, ClockTime from, ClockTime to) const;

private:
    ClockTime m_start;
    HalfLifePlot m_plot;
    QStringList m_rowLabels;
    QList<qint64> m_rowIds;
};

/// The part of a compared period that a chart of `width` logical pixels shows: 24 pixels a day,
/// one day at least, placed by a scroll fraction from 0 (the period's start) to 1 (its end).
struct ComparisonWindow {
    /// The period, the visible span and what is left to scroll, in microseconds.
    qint64 period = 0;
    qint64 visible = 0;
    qint64 range = 0;
    Instant start;
    Instant end;
    /// The cursor clamped to the window.
    Instant cursor;
    /// A 48th of the visible span.
    qint64 cursorStep = 0;
    double width = 0;

    static ComparisonWindow of(Instant periodStart, Instant periodEnd, Instant cursor,
                               double scrollFraction, double width);

    /// The cursor moved by `count` steps, kept inside the window.
    Instant step(int count) const;
    /// The instant under a horizontal position of a chart of the window's width.
    Instant pick(double x) const;
    /// Whether the period needs paging.
    bool pages() const { return range > 0; }
    /// The fraction one visible span before (-1) or after (+1), not clamped.
    double page(double fraction, int direction) const;
    /// The fraction after a drag of `distance` pixels, not clamped; the curves follow the pointer.
    double drag(double fraction, double distance) const;
};

/// A comparison's value: "0", four significant digits in their shortest plain form (123,5,
/// 0,01235), and an exponent with two decimals below 0.0001 and from 10,000,000 (1,23e+7).
QString comparisonNumberText(double value);

} // namespace veltram
