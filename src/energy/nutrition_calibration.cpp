#include "energy/nutrition_calibration.h"

#include "engine/runtime/errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numeric>

namespace veltram {
namespace {

/// More fractional digits than any typed value has; a value that needs more is rounded to them, so
/// that the exact integers stay far inside 128 bits.
constexpr int maxFraction = 18;

double median(QList<double> numbers) {
    std::ranges::sort(numbers);
    const qsizetype n = numbers.size();
    return n % 2 == 1 ? numbers[n / 2] : (numbers[n / 2 - 1] + numbers[n / 2]) / 2;
}

double mean(const QList<double>& numbers) {
    return std::accumulate(numbers.begin(), numbers.end(), 0.0) / double(numbers.size());
}

/// The shortest fixed-point text that reads back as the same double, as integer and fraction.
std::pair<std::string, std::string> decimalParts(double value) {
    char buffer[512];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::fixed);
    std::string text(buffer, error == std::errc() ? end : buffer);
    const std::size_t point = text.find('.');
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    std::string whole = point == std::string::npos ? text : text.substr(0, point);
    if (int(fraction.size()) > maxFraction) {
        const auto rounded = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value),
                                           std::chars_format::fixed, maxFraction);
        text.assign(buffer, rounded.ptr);
        whole = text.substr(0, text.find('.'));
        fraction = text.substr(text.find('.') + 1);
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
    }
    return {whole, fraction};
}

using nutrition_calibration::Int128;

Int128 absolute(Int128 value) {
    return value < 0 ? -value : value;
}

int sign(Int128 value) {
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

int sign(double value) {
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

} // namespace

namespace nutrition_calibration {

QList<Int128> measurementUnits(const QList<double>& numbers) {
    QList<std::pair<std::string, std::string>> parts;
    std::size_t digits = 1;
    for (const double number : numbers) {
        parts.push_back(decimalParts(number));
        digits = std::max(digits, parts.back().second.size());
    }
    QList<Int128> units;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        std::string fraction = parts[i].second;
        fraction.resize(digits, '0');
        Int128 value = 0;
        for (const char digit : parts[i].first + fraction)
            value = value * 10 + (digit - '0');
        units.push_back(numbers[i] < 0 ? -value : value);
    }
    return units;
}

QList<Int128> weightMedians(const QList<NutritionWeek>& weeks) {
    QList<double> middles;
    for (const NutritionWeek& week : weeks) {
        QList<double> sorted = week.weights;
        std::ranges::sort(sorted);
        const qsizetype n = sorted.size();
        middles.push_back(n ? sorted[(n - 1) / 2] : 0);
        middles.push_back(n ? sorted[n / 2] : 0);
    }
    const QList<Int128> units = measurementUnits(middles);
    QList<Int128> medians;
    for (qsizetype i = 0; i + 1 < units.size(); i += 2)
        medians.push_back(units[i] + units[i + 1]);
    return medians;
}

bool girthShifted(const BodySeries& series) {
    const QList<double> ends = {series.first().value, series.last().value};
    const QList<Int128> units = measurementUnits(ends);
    return absolute(units[1] - units[0]) * 100 >= units[0] * 3;
}

} // namespace nutrition_calibration

std::optional<double> NutritionWeek::weight() const {
    if (weights.isEmpty())
        return std::nullopt;
    return median(weights);
}

QString NutritionCalibration::dates() const {
    if (weeks.isEmpty())
        return {};
    return bodyDates(weeks.first().start, weeks.last().end());
}

int NutritionCalibration::foodDays() const {
    int count = 0;
    for (const NutritionWeek& week : weeks)
        count += int(week.intakes.size());
    return count;
}

std::optional<double> NutritionCalibration::intake() const {
    QList<double> all;
    for (const NutritionWeek& week : weeks)
        all += week.intakes;
    if (all.isEmpty())
        return std::nullopt;
    return mean(all);
}

std::optional<double> NutritionCalibration::weightDelta() const {
    if (weeks.isEmpty())
        return std::nullopt;
    const std::optional<double> first = weeks.first().weight();
    const std::optional<double> last = weeks.last().weight();
    if (!first || !last)
        return std::nullopt;
    return *last - *first;
}

NutritionCalibration NutritionCalibration::from(const NutritionInput& input, Instant now,
                                                const NutritionObservations& observations) {
    using namespace nutrition_calibration;
    NutritionCalibration result;
    result.base = estimateNutrition(input);
    const double maintenance = result.base.maintenanceKcal;
    result.energyUnavailable = observations.energyUnavailable;
    result.measurementsUnavailable = observations.measurementsUnavailable;

    std::map<QDate, const EnergyDay*> days;
    for (const EnergyDay& day : observations.energyDays)
        days[day.date()] = &day;
    const auto completeDay = [&days](QDate date) -> const EnergyDay* {
        const auto found = days.find(date);
        return found != days.end() && found->second->isComplete() ? found->second : nullptr;
    };
    const QDate endDay =
        completeDay(observations.today) ? observations.today : observations.today.addDays(-1);
    std::map<QDate, const BodyMeasurement*> measured;
    for (const BodyMeasurement& record : observations.measurements) {
        const auto found = measured.find(record.date());
        if (found == measured.end() || BodyMeasurement::chronological(*found->second, record) < 0)
            measured[record.date()] = &record;
    }
    const auto week = [&](int n) {
        NutritionWeek built{.start = endDay.addDays(-(7 * n + 6))};
        for (int i = 0; i < 7; ++i) {
            const QDate date = built.start.addDays(i);
            const EnergyDay* day = completeDay(date);
            if (day && day->intakeKcal())
                built.intakes.push_back(*day->intakeKcal());
            std::optional<double> weight = day ? day->weightKg() : std::nullopt;
            if (!weight)
                if (const auto found = measured.find(date); found != measured.end())
                    weight = found->second->values().value(BodyMetric::weight);
            if (weight)
                built.weights.push_back(*weight);
        }
        return built;
    };

    QList<NutritionWeek> weeks = {week(0), week(1)};
    while (weeks.size() < 4 && weeks.first().complete() && weeks.last().complete()) {
        const NutritionWeek older = week(int(weeks.size()));
        if (!older.complete())
            break;
        weeks.push_back(older);
    }
    std::ranges::reverse(weeks);
    result.weeks = weeks;
    const qsizetype count = weeks.size();
    const BodyWindow window(weeks.first().start, endDay);
    result.review = NutritionActivityReview::from(observations.energyDays, endDay, now,
                                                  observations.workoutsUnavailable,
                                                  observations.sessions, window.start());
    const BodyChanges changes(observations.measurements, window);
    for (const BodySeries& series : changes.series())
        if (series.metric() && *series.metric() != BodyMetric::weight && series.points().size() >= 2
            && series.first().date <= weeks.first().end()
            && series.last().date >= weeks.last().start)
            result.girths.push_back(series);
    int shifted = 0;
    for (const BodySeries& girth : result.girths)
        if (girthShifted(girth)) {
            ++shifted;
            if (girth.metric() == BodyMetric::waist)
                shifted = std::max(shifted, 2);
        }
    result.girthShift = shifted >= 2;

    const auto decided = [&result](NutritionSignal signal) {
        result.signal = signal;
        return result;
    };
    if (observations.energyUnavailable || observations.measurementsUnavailable)
        return decided(NutritionSignal::unavailable);
    if (std::ranges::any_of(weeks, [](const NutritionWeek& each) { return !each.complete(); }))
        return decided(NutritionSignal::collecting);

    const double formWeight = input.weightKg;
    bool mismatch = std::abs(*weeks.last().weight() - formWeight) > 0.05 * formWeight;
    QList<double> recent;
    for (const auto& [date, record] : measured)
        if (date >= weeks.last().start && date <= endDay)
            if (const auto weight = record->values().value(BodyMetric::weight))
                recent.push_back(*weight);
    if (recent.size() >= 3 && std::abs(median(recent) - formWeight) > 0.05 * formWeight)
        mismatch = true;
    const RfmSex formSex = input.sex == NutritionSex::male ? RfmSex::male : RfmSex::female;
    for (const BodyMeasurement& record : observations.measurements) {
        if (!window.contains(record.date()))
            continue;
        if (record.sex() && *record.sex() != formSex)
            mismatch = true;
        if (const auto height = record.values().value(BodyMetric::height);
            height && std::abs(*height - input.heightCm) > 5)
            mismatch = true;
    }
    if (mismatch)
        return decided(NutritionSignal::profileMismatch);

    QList<double> intakes;
    QList<double> weeklyMeans;
    for (const NutritionWeek& each : weeks) {
        intakes += each.intakes;
        weeklyMeans.push_back(mean(each.intakes));
    }
    const bool implausible = std::ranges::any_of(intakes, [maintenance](double kcal) {
        return !std::isfinite(kcal) || kcal <= 0 || kcal > 3 * maintenance;
    });
    if (implausible)
        return decided(NutritionSignal::checkIntake);
    const double intake = mean(intakes);
    const auto [lowest, highest] = std::ranges::minmax(weeklyMeans);
    if (intake < 0.7 * maintenance || intake > 1.35 * maintenance
        || highest - lowest > 0.2 * intake)
        return decided(NutritionSignal::checkIntake);
    if (result.review.dailyChanged || result.review.trainingChanged)
        return decided(NutritionSignal::routineChanged);

    const QList<Int128> medians = weightMedians(weeks);
    const Int128 first = medians.first();
    const Int128 change = medians.last() - first;
    const auto within = [first](Int128 x, Int128 perMille) {
        return absolute(x) * 1000 <= first * perMille;
    };
    const auto [smallest, largest] = std::ranges::minmax(medians);
    const bool stable = within(largest - smallest, 5) && within(change, 2 * (count - 1));
    if (!stable) {
        bool steady = true;
        for (qsizetype i = 1; i < count; ++i) {
            const Int128 step = medians[i] - medians[i - 1];
            steady = steady && sign(step) == sign(change) && within(step, 10);
        }
        if (!steady)
            return decided(NutritionSignal::fluctuating);
        if (count == 2 || sign(change) * sign(intake - maintenance) >= 0 || result.girthShift)
            return decided(NutritionSignal::trending);
    }

    const double windowDays = double(window.days());
    qsizetype weights = 0;
    for (const NutritionWeek& each : weeks)
        weights += each.weights.size();
    double influence = count == 2 ? 0.35 : count == 3 ? 0.65 : 1.0;
    influence *= double(intakes.size()) / windowDays;
    influence *= std::min(1.0, double(weights) / (5.0 * double(count)));
    if (result.review.partial || result.review.recordedDays < windowDays / 2)
        influence *= 0.8;
    if (result.girthShift || !stable)
        influence *= 0.5;
    const double raw = (intake - maintenance) * influence;
    const double cap = std::min(0.15 * maintenance, 350.0);
    const double correction = std::clamp(raw, -cap, cap);
    // Below resting energy the goal has no target.
    if (factor(input.goal) * (maintenance + correction) < result.base.restingKcal)
        return decided(NutritionSignal::noTarget);
    try {
        result.proposed = estimateNutrition(input, maintenance + correction);
    } catch (const ArgumentError&) {
        return decided(NutritionSignal::noTarget);
    }
    result.influence = influence;
    result.limited = std::abs(correction) < std::abs(raw);
    return decided(stable ? NutritionSignal::stable : NutritionSignal::directional);
}

} // namespace veltram
