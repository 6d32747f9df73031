#include "calculators/residue_comparison.h"

#include "data/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace veltram {
namespace {

using namespace std::chrono;

constexpr double ln2 = 0.6931471805599453;
constexpr double microsecondsPerHour = 3'600'000'000.0;
constexpr double microsecondsPerDay = 86'400'000'000.0;

qint64 micros(Instant at) {
    return at.sinceEpoch().count();
}

/// "1.23e+7": two decimals, the exponent without padding.
QString exponential(double value) {
    QString text = pointNotation(value, std::chars_format::scientific, 2);
    const qsizetype sign = text.indexOf(u'e') + 2;
    while (sign > 1 && text.size() > sign + 1 && text[sign] == u'0')
        text.remove(sign, 1);
    return text;
}

} // namespace

qsizetype firstComparisonPointAfter(std::span<const PeptidePoint> curve, Instant at) {
    size_t low = 0;
    size_t high = curve.size();
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (at < curve[middle].time.at)
            high = middle;
        else
            low = middle + 1;
    }
    return qsizetype(low);
}

std::optional<double> comparisonValueAt(std::span<const PeptidePoint> curve, Instant at) {
    if (curve.empty() || at < curve.front().time.at || at > curve.back().time.at)
        return std::nullopt;
    const auto after = size_t(firstComparisonPointAfter(curve, at));
    const PeptidePoint& before = curve[after - 1];
    if (before.time.at == at || after == curve.size())
        return before.amount;
    const auto elapsed = double((at - before.time.at).count());
    if (before.halfLifeHours)
        return before.amount
               * std::exp(-ln2 * (elapsed / microsecondsPerHour) / *before.halfLifeHours);
    const PeptidePoint& next = curve[after];
    const double d = elapsed / double((next.time.at - before.time.at).count());
    if (before.amount > 0 && next.amount > 0)
        return std::exp(std::log(before.amount) * (1 - d) + std::log(next.amount) * d);
    return before.amount * (1 - d) + next.amount * d;
}

ComparisonScenario::ComparisonScenario(ClockTime start, HalfLifePlot plot, QStringList rowLabels,
                                       QList<qint64> rowIds)
    : m_start(start), m_plot(std::move(plot)), m_rowLabels(std::move(rowLabels)),
      m_rowIds(std::move(rowIds)) {}

std::vector<PeptidePoint> ComparisonScenario::curve(size_t row, ClockTime from,
                                                    ClockTime to) const {
    if (m_plot.pointCount() == 0 || row >= m_plot.rowCount() || to.at < from.at)
        return {};
    // The day offsets count from the scenario's start, whatever start the plot was made with.
    const HalfLifeTime& own = m_plot.timeAt();
    const bool ownFits = own && own(0) == m_start;
    JournalCalendar fresh(m_start);
    const auto timeAt = [&](double day) { return ownFits ? own(day) : fresh.timeAt(day); };

    const ClockTime first = timeAt(m_plot.days().front());
    const ClockTime last = timeAt(m_plot.days().back());
    if (to.at < first.at || from.at > last.at)
        return {};

    const HalfLifeRegimen& regimen = m_plot.regimens()[row];
    const qint64 count = m_plot.administrations()[row];
    std::vector<DatedDose> doses;
    for (qint64 i = 0; i < count; ++i) {
        const double day =
            regimen.startWeek * 7 + regimen.weekdayOffset - 7 + double(i) * regimen.intervalDays;
        const Instant at = timeAt(day).at;
        if (at > to.at)
            break;
        doses.push_back({regimen.doseMg, at});
    }
    const ClockTime begin = from.at > first.at ? from : first;
    const ClockTime end = to.at < last.at ? to : last;
    return datedDecayCurve(end, doses, begin, regimen.halfLifeDays * 24);
}

ComparisonWindow ComparisonWindow::of(Instant periodStart, Instant periodEnd, Instant cursor,
                                      double scrollFraction, double width) {
    ComparisonWindow window;
    window.width = width;
    window.period = micros(periodEnd) - micros(periodStart);
    const auto fits = qint64(std::llround(std::max(width / 24, 1.0) * microsecondsPerDay));
    window.visible = std::min(window.period, fits);
    window.range = window.period - window.visible;
    window.start = periodStart + microseconds(std::llround(double(window.range) * scrollFraction));
    window.end = window.start + microseconds(window.visible);
    window.cursor = std::clamp(cursor, window.start, std::max(window.start, window.end));
    window.cursorStep = window.visible / 48;
    return window;
}

Instant ComparisonWindow::step(int count) const {
    const qint64 moved = (cursor - start).count() + cursorStep * count;
    return start + microseconds(std::clamp<qint64>(moved, 0, std::max<qint64>(visible, 0)));
}

Instant ComparisonWindow::pick(double x) const {
    const double fraction = std::clamp((x - 2) / std::max(width - 4, 1.0), 0.0, 1.0);
    return start + microseconds(std::llround(double(visible) * fraction));
}

double ComparisonWindow::page(double fraction, int direction) const {
    return range > 0 ? fraction + direction * double(visible) / double(range) : fraction;
}

double ComparisonWindow::drag(double fraction, double distance) const {
    if (range < 1)
        return fraction;
    return fraction - distance * double(visible) / (std::max(width, 1.0) * double(range));
}

QString comparisonNumberText(double value) {
    if (value == 0)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return QStringLiteral("вне диапазона");
    if (value < 0.0001 || value >= 10'000'000)
        return exponential(value).replace(u'.', u',');
    return roundedDecimal(value, std::chars_format::scientific, 3);
}

} // namespace veltram
