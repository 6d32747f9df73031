/*
 * Computes the samples of an elimination plot and reads values between them. Construction checks
 * the rows and lists their doses; the run then merges those doses with a grid of sample days,
 * decaying each row from the previous sample and adding extra points where the curve bends. The
 * finished samples are handed over as shared constant data. Day offsets place the samples, while
 * the decay between them uses the elapsed clock time, both here and in later lookups.
 */
#include "calculators/half_life_model.h"

#include "calculators/exact_counts.h"
#include "engine/runtime/errors.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace veltram {

using engine::ArgumentError;

namespace {

constexpr double ln2 = 0.6931471805599453;
constexpr double microsecondsPerDay = 86'400'000'000.0;
constexpr qint64 mostAdministrations = 10'000;

double elapsedDays(ClockTime from, ClockTime to) {
    return double((to.at - from.at).count()) / microsecondsPerDay;
}

[[noreturn]] void refuse(const char16_t* message) {
    throw ArgumentError(QString::fromUtf16(message));
}

struct Dosing {
    double day;
    size_t row;
};

} // namespace

/// One run of the model: validates the rows, then walks the sample days.
class HalfLifeCalculation {
public:
    // The period is checked before the rows because validate() compares end weeks with it. Rows
    // are validated in order, so the rates and counts it appends line up with the row indices.
    HalfLifeCalculation(HalfLifeTime timeAt, const std::vector<HalfLifeRegimen>& rows, int weeks)
        : m_data(std::make_shared<HalfLifePlot::Data>()), m_weeks(weeks) {
        m_data->timeAt = std::move(timeAt);
        m_data->regimens = rows;
        if (weeks < 1 || weeks > 52)
            refuse(u"Период графика должен быть от 1 до 52 недель.");
        if (rows.empty() || rows.size() > 6)
            refuse(u"Добавьте от 1 до 6 строк препарата.");
        std::set<QString> ids;
        for (size_t row = 0; row < rows.size(); ++row)
            validate(rows[row], row, ids);
    }

    HalfLifePlot run() {
        const size_t rows = m_data->regimens.size();
        m_data->amounts.resize(rows);
        m_data->rates.resize(rows);
        m_carried.assign(rows, 0);
        m_peaks.assign(rows, 0);

        std::ranges::stable_sort(m_dosings, {}, &Dosing::day);
        auto dosing = m_dosings.cbegin();
        double previousDay = 0;
        std::optional<ClockTime> previousTime;
        for (const double day : sampleDays()) {
            const ClockTime time = m_data->timeAt(day);
            // The first sample is day 0, so without a previous time the elapsed time is 0 and
            // nothing decays.
            const double elapsed =
                previousTime ? elapsedDays(*previousTime, time) : day - previousDay;
            if (elapsed < 0)
                refuse(u"Проверьте даты графика");
            // Must come before m_carried is updated: the points in between also decay from the
            // earlier sample.
            refine(previousDay, day, elapsed);
            append(day, elapsed);
            for (size_t row = 0; row < rows; ++row)
                m_carried[row] = m_data->amounts[row].back();
            // Exact comparison of doubles works because sampleDays() copies the dose days
            // unchanged.
            if (dosing != m_dosings.cend() && dosing->day == day) {
                for (; dosing != m_dosings.cend() && dosing->day == day; ++dosing) {
                    m_carried[dosing->row] += m_data->regimens[dosing->row].doseMg;
                    m_peaks[dosing->row] = std::max(m_peaks[dosing->row], m_carried[dosing->row]);
                }
                // With no time elapsed the factor is 1, so this second sample on the same day
                // records the raised amounts and draws the vertical jump.
                append(day, 0);
            }
            previousDay = day;
            previousTime = time;
        }
        // Gives the samples away, so a calculation can run only once.
        return HalfLifePlot(std::move(m_data));
    }

private:
    void validate(const HalfLifeRegimen& regimen, size_t row, std::set<QString>& ids) {
        if (regimen.id.trimmed().isEmpty() || !ids.insert(regimen.id).second)
            refuse(u"У каждой строки должен быть уникальный идентификатор.");
        requirePositiveFinite(QStringLiteral("Разовая доза"), regimen.doseMg);
        requirePositiveFinite(QStringLiteral("Интервал"), regimen.intervalDays);
        requirePositiveFinite(QStringLiteral("Период полувыведения"), regimen.halfLifeDays);
        if (regimen.startWeek < 1 || regimen.endWeek < regimen.startWeek
            || regimen.endWeek > m_weeks)
            refuse(u"Недели начала и окончания должны входить в график.");
        // A tiny but positive half-life can make this division overflow to infinity.
        const double rate = ln2 / regimen.halfLifeDays;
        if (!std::isfinite(rate))
            refuse(u"Период полувыведения слишком мал для расчёта.");
        m_lambdas.push_back(rate);
        if (regimen.weekdayOffset < 0 || regimen.weekdayOffset > 6)
            refuse(u"Смещение дня недели должно быть от 0 до 6");

        // Weeks 1 to 2 with an offset of 3 leave 14 - 3 = 11 days for doses. The smallest span is
        // 7 - 6 = 1, so it stays positive.
        const qint64 span =
            qint64(regimen.endWeek - regimen.startWeek + 1) * 7 - regimen.weekdayOffset;
        const auto count = stepsWithin(span, regimen.intervalDays);
        if (!count || *count > mostAdministrations)
            refuse(u"На одном графике допускается до 10 000 введений.");
        m_total += *count;
        if (m_total > mostAdministrations)
            refuse(u"На одном графике допускается до 10 000 введений.");
        // Without any decay a row would hold dose times count, so a finite product bounds its
        // amounts.
        if (!std::isfinite(regimen.doseMg * double(*count)))
            refuse(u"Общий объём введённых мг слишком велик для расчёта.");
        m_data->administrations.push_back(*count);

        // Start week 2 with offset 3 gives 14 + 3 - 7 = day 10, counted from 0.
        const int first = regimen.startWeek * 7 + regimen.weekdayOffset - 7;
        const double end = regimen.endWeek * 7.0;
        for (qint64 j = 0; j < *count; ++j) {
            const double day = first + double(j) * regimen.intervalDays;
            // Rounding in the product can push a last dose onto or past the end of its weeks, even
            // though the count fits.
            if (!(day < end))
                refuse(u"Точность интервала слишком высока для этого периода графика.");
            m_dosings.push_back({day, row});
        }
    }

    std::vector<double> sampleDays() const {
        std::vector<double> days;
        days.reserve(m_dosings.size() + 721 + 14 * size_t(m_weeks));
        for (const Dosing& dosing : m_dosings)
            days.push_back(dosing.day);
        // 720 equal steps, about 0.01 day apart for one week and 0.5 for 52, including both ends
        // of the period.
        for (int j = 0; j <= 720; ++j)
            days.push_back((m_weeks * 7.0 * j) / 720.0);
        // Half days keep every gap to half a day at most, so spreading points evenly across a
        // clock change distorts no more than that stretch.
        for (int j = 1; j < 14 * m_weeks; ++j)
            days.push_back(j / 2.0);
        std::ranges::sort(days);
        // Needs the sorted order. Doses sharing a day collapse into one sample, and run() applies
        // them together.
        days.erase(std::unique(days.begin(), days.end()), days.end());
        return days;
    }

    /// Points between two samples, close enough that a chord misses each row's curve by at most
    /// 0.1 % of its peak: λ²h²A/8 ≤ 0.001 × peak. Each one decays from the earlier sample.
    void refine(double fromDay, double toDay, double elapsed) {
        const size_t rows = m_lambdas.size();
        for (double done = 0; done < elapsed;) {
            double step = elapsed - done;
            for (size_t row = 0; row < rows && !m_data->days.empty(); ++row) {
                const double amount = m_data->amounts[row].back();
                const double peak = m_peaks[row];
                // At its peak a row with a half-life of 1 day allows a step of 0.089 / 0.693 =
                // 0.13 days; at a hundredth of the peak, ten times that. Below a thousandth the
                // row sets no limit.
                if (amount > 0 && peak > 0 && amount / peak > 0.001)
                    step = std::min(step, std::sqrt(0.008 / (amount / peak)) / m_lambdas[row]);
            }
            const double reached = done + step;
            // The end itself is left to run(). The second test stops the loop when a step is too
            // small to change the sum.
            if (reached >= elapsed || reached <= done)
                return;
            const double day = (reached / elapsed) * (toDay - fromDay) + fromDay;
            // Rounding could otherwise repeat a day or reach the next sample, breaking the
            // ascending order.
            if (day <= m_data->days.back() || day >= toDay)
                return;
            append(day, reached);
            done = reached;
        }
    }

    // Decays from m_carried without changing it, so `elapsed` counts from the last sample run()
    // visited, not from the last point appended.
    void append(double day, double elapsed) {
        const size_t rows = m_lambdas.size();
        for (size_t row = 0; row < rows; ++row) {
            const double amount = m_carried[row] * std::exp(-m_lambdas[row] * elapsed);
            const double rate = m_lambdas[row] * amount;
            if (!std::isfinite(amount) || !std::isfinite(rate))
                refuse(u"Значения слишком велики для построения графика.");
            m_data->amounts[row].push_back(amount);
            m_data->rates[row].push_back(rate);
        }
        m_data->days.push_back(day);
    }

    std::shared_ptr<HalfLifePlot::Data> m_data;
    int m_weeks;
    std::vector<double> m_lambdas;
    std::vector<Dosing> m_dosings;
    qint64 m_total = 0;
    // Amounts per row at the last visited sample, including doses given there.
    std::vector<double> m_carried;
    // The largest amount per row so far, raised only at doses because amounts fall in between.
    std::vector<double> m_peaks;
};

// Even an empty plot owns data, so the accessors need no null check.
HalfLifePlot::HalfLifePlot() : m_data(std::make_shared<const Data>()) {}

HalfLifePoint HalfLifePlot::point(size_t index) const {
    HalfLifePoint point{.day = m_data->days[index]};
    for (size_t row = 0; row < rowCount(); ++row) {
        point.amounts.push_back(m_data->amounts[row][index]);
        point.rates.push_back(m_data->rates[row][index]);
    }
    return point;
}

std::optional<HalfLifePoint> HalfLifePlot::pointAt(double day) const {
    const auto& days = m_data->days;
    if (days.empty())
        return std::nullopt;
    // Finds the first sample after the day, so of two samples sharing a day the later one, with
    // the doses added, is taken.
    const size_t after = size_t(std::ranges::upper_bound(days, day) - days.begin());
    if (after == 0)
        return point(0);
    HalfLifePoint before = point(after - 1);
    if (before.day == day || after == days.size())
        return before;
    const double elapsed = elapsedDays(m_data->timeAt(before.day), m_data->timeAt(day));
    for (size_t row = 0; row < rowCount(); ++row) {
        const double rate = ln2 / m_data->regimens[row].halfLifeDays;
        before.amounts[row] *= std::exp(-rate * elapsed);
        // Uses the amount already decayed by the line above, so the order matters.
        before.rates[row] = rate * before.amounts[row];
    }
    before.day = day;
    return before;
}

HalfLifePlot calculateHalfLifePlot(HalfLifeTime timeAt, const std::vector<HalfLifeRegimen>& rows,
                                   int weeks) {
    return HalfLifeCalculation(std::move(timeAt), rows, weeks).run();
}

HalfLifeTime halfLifeTimeFrom(ClockTime start) {
    // Copies of the returned function share one calendar through the pointer.
    return [calendar = std::make_shared<JournalCalendar>(start)](double day) {
        return calendar->timeAt(day);
    };
}

} // namespace veltram
