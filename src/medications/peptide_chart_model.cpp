#include "medications/peptide_chart_model.h"

#include "calculators/residue_comparison.h"
#include "data/calendar_dates.h"
#include "data/numbers.h"
#include "engine/runtime/errors.h"
#include "medications/peptide_curve.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace veltram {
namespace {

using namespace std::chrono;

/// 24 × ln 2: a residue times this over the half-life in hours is its decrease per day.
constexpr double dailyDecay = 16.635532333438686;

} // namespace

PeptideChartCalculation calculatePeptideChart(const PeptidePlan& plan, Instant now, bool forecast,
                                              int days, std::optional<Instant> until) {
    PeptideChartCalculation chart;
    if (forecast) {
        chart.start = ClockTime::local(now);
        chart.end = journalCalendarTime(chart.start, days);
    } else {
        chart.end = ClockTime::local(until.value_or(now));
        chart.start = journalCalendarTime(chart.end, -days);
        chart.noRecords = std::ranges::none_of(
            plan.records(), [&](const PeptideDose& dose) { return dose.at() <= chart.end.at; });
    }
    if (!chart.noRecords) {
        try {
            chart.points = peptideCurve(plan, chart.end, now, chart.start);
        } catch (const ArgumentError&) {
            chart.points.clear();
            chart.error = QStringLiteral(
                "Не удалось рассчитать график. Проверьте дозы и период полувыведения");
        }
    }
    for (const PeptidePoint& point : chart.points)
        chart.maxValue = std::max(chart.maxValue, point.amount);
    if (!forecast) {
        chart.sampleIndex = chart.points.empty() ? 0 : qsizetype(chart.points.size()) - 1;
    } else {
        qsizetype index = 0;
        while (index + 1 < qsizetype(chart.points.size())
               && chart.points[size_t(index + 1)].time.at == chart.start.at
               && !chart.points[size_t(index + 1)].forecast)
            ++index;
        chart.sampleIndex = index;
    }
    return chart;
}

std::optional<Instant> peptideChartUntil(QDate picked, Instant now) {
    const Instant last = localMidnight(picked.addDays(1)) - microseconds(1);
    if (last > now)
        return std::nullopt;
    return last;
}

QString peptideChartUnit(const PeptidePlan& plan, bool rate) {
    return label(plan.unit()) + (rate ? QStringLiteral("/сут") : QString());
}

QString peptideChartValue(double amount, const PeptidePlan& plan, bool rate) {
    if (amount == 0)
        return QStringLiteral("0");
    double value = amount;
    if (plan.unit() == PeptideUnit::mcg)
        value *= 1000;
    if (rate)
        value *= dailyDecay / plan.halfLifeHours().value_or(0);
    if (!std::isfinite(value))
        return QStringLiteral("вне диапазона");
    if (value == 0 || std::abs(value) < 0.001)
        return QStringLiteral("< 0,001");
    if (std::abs(value) >= 10'000'000) {
        QString text = pointNotation(value, std::chars_format::scientific, 2);
        const qsizetype sign = text.indexOf(u'e') + 2;
        while (text.size() > sign + 1 && text[sign] == u'0')
            text.remove(sign, 1);
        return text.replace(u'.', u',');
    }
    return roundedDecimal(value, std::chars_format::fixed, 3);
}

QString describePeptideSample(const PeptidePoint& point, const PeptidePlan& plan, bool rate) {
    const QDateTime shown = point.time.toDateTime();
    return shown.date().toString(QStringLiteral("dd.MM.yyyy")) + ", "
           + shown.time().toString(QStringLiteral("HH:mm")) + " · "
           + peptideChartValue(point.amount, plan, rate) + ' ' + peptideChartUnit(plan, rate);
}

QString spokenPeptideSample(const std::vector<PeptidePoint>& points, qsizetype index,
                            const PeptidePlan& plan, bool rate) {
    const auto at = size_t(index);
    QString text = describePeptideSample(points[at], plan, rate);
    if (at + 1 < points.size() && points[at + 1].time.at == points[at].time.at)
        text += QStringLiteral(", до введения");
    else if (at > 0 && points[at - 1].time.at == points[at].time.at)
        text += QStringLiteral(", после введения");
    return text;
}

std::optional<PeptideChartSelection> peptideChartSelectionAt(const PeptideChartCalculation& chart,
                                                             double x, double width, Instant now) {
    if (!(width - 8 > 0) || chart.points.empty())
        return std::nullopt;
    const double fraction = std::clamp((x - 4) / (width - 8), 0.0, 1.0);
    const Instant at =
        chart.start.at
        + microseconds(std::llround(double((chart.end.at - chart.start.at).count()) * fraction));
    const std::optional<double> value = comparisonValueAt(chart.points, at);
    if (!value)
        return std::nullopt;
    PeptideChartSelection selection;
    selection.index = std::max<qsizetype>(0, firstComparisonPointAfter(chart.points, at) - 1);
    if (chart.points[size_t(selection.index)].time.at != at)
        selection.free =
            PeptidePoint{.time = {at, chart.start.utc}, .amount = *value, .forecast = at > now};
    return selection;
}

} // namespace veltram
