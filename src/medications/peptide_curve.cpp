#include "medications/peptide_curve.h"

#include "data/calendar_dates.h"
#include "engine/runtime/errors.h"

#include <algorithm>
#include <chrono>

namespace veltram {
namespace {

using namespace std::chrono;

/// Farther from a moment than this, an instant cannot fall on the same local day, whatever the
/// changes of the clock.
constexpr auto sameDayReach = days(3);

Instant::Duration distance(Instant first, Instant second) {
    return first < second ? second - first : first - second;
}

/// The doses taken on `today` up to `from`, newest first.
std::vector<Instant> takenOn(const PeptidePlan& plan, QDate today, Instant from) {
    std::vector<Instant> taken;
    for (const PeptideDose& record : plan.records()) {
        if (record.at() < from - sameDayReach)
            break;
        if (record.at() <= from && civil(record.at()) == today)
            taken.push_back(record.at());
    }
    return taken;
}

void addIntervalDates(std::vector<Instant>& planned, const PeptidePlan& plan, Instant from,
                      Instant to, QDate today, bool takenToday) {
    const QDateTime start = plan.start().toLocal();
    const QDate base = start.date();
    const QTime clock = start.time();
    // The clock time of every dose keeps the start's microseconds, which QTime cannot hold.
    const Instant::Duration fraction =
        plan.start().sinceEpoch() - floor<milliseconds>(plan.start().sinceEpoch());
    const qint64 interval = plan.intervalDays();
    const qint64 first = base.daysTo(today);
    const qint64 last = base.daysTo(civil(to));
    for (qint64 k = first > 0 ? first - first % interval : 0; k <= last; k += interval) {
        // Calendar days, so that the dose keeps its clock time across a change of summer time.
        const Instant candidate = Instant::fromLocal(base.addDays(k), clock) + fraction;
        if (candidate > from && candidate <= to && !(takenToday && civil(candidate) == today))
            planned.push_back(candidate);
        if (k + interval > last)
            break;
    }
}

void addListedDates(std::vector<Instant>& planned, const QList<Instant>& dates, Instant from,
                    Instant to, QDate today, const std::vector<Instant>& taken) {
    // Only dates near `from` can be today's; the list is ascending.
    const auto near = std::ranges::lower_bound(dates, from - sameDayReach);
    const auto far = std::ranges::upper_bound(dates, from + sameDayReach);
    std::vector<qsizetype> todays;
    for (auto date = near; date != far; ++date) {
        if (civil(*date) == today)
            todays.push_back(date - dates.begin());
    }

    // Each dose of today takes the planned date closest to it, the earlier one of a tie.
    std::vector<qsizetype> consumed;
    for (const Instant dose : taken) {
        if (todays.empty())
            break;
        const auto closest = std::ranges::min_element(
            todays, std::less(), [&](qsizetype index) { return distance(dates[index], dose); });
        consumed.push_back(*closest);
        todays.erase(closest);
    }

    for (auto date = std::ranges::upper_bound(dates, from); date != dates.end(); ++date) {
        if (*date > to)
            break;
        if (std::ranges::find(consumed, date - dates.begin()) == consumed.end())
            planned.push_back(*date);
    }
}

double inMilligrams(double amount, PeptideUnit unit) {
    return unit == PeptideUnit::mcg ? amount / 1000 : amount;
}

} // namespace

std::vector<Instant> futurePlannedDates(const PeptidePlan& plan, Instant from, Instant to) {
    std::vector<Instant> planned;
    if (!plan.scheduleEnabled() || !(from < to))
        return planned;
    const QDate today = civil(from);
    const std::vector<Instant> taken = takenOn(plan, today, from);
    if (plan.plannedDates())
        addListedDates(planned, *plan.plannedDates(), from, to, today, taken);
    else
        addIntervalDates(planned, plan, from, to, today, !taken.empty());
    return planned;
}

std::vector<PeptidePoint> peptideCurve(const PeptidePlan& plan, ClockTime end, Instant now,
                                       ClockTime start) {
    if (!plan.halfLifeHours())
        return {};
    plan.validate();
    if (!(end.at > start.at))
        throw ArgumentError(QStringLiteral("Проверьте период графика"));

    std::vector<DatedDose> doses;
    for (const PeptideDose& record : plan.records()) {
        if (record.at() <= now && record.at() <= end.at)
            doses.push_back({inMilligrams(record.amount(), record.unit()), record.at()});
    }
    const double planned = inMilligrams(plan.dose().value_or(0), plan.unit());
    for (const Instant at : futurePlannedDates(plan, now, end.at))
        doses.push_back({planned, at});
    return datedDecayCurve(end, doses, start, *plan.halfLifeHours(), now);
}

} // namespace veltram
