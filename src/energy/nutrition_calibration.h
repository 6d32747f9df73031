#pragma once

// Maintenance energy from the person's own diary: when the weight held steady over two to four
// weeks of recorded intake, the formula's maintenance moves part of the way towards that intake.

#include "body/body_changes.h"
#include "energy/nutrition_calculator.h"
#include "energy/nutrition_observations.h"

#include <QDate>
#include <QList>

#include <optional>

namespace veltram {

/// Seven days of diary data.
struct NutritionWeek {
    QDate start;
    /// The intakes of the week's complete diary days.
    QList<double> intakes;
    /// Each day's weight: the complete diary day's, else that date's measurement.
    QList<double> weights;

    QDate end() const { return start.addDays(6); }
    bool complete() const { return intakes.size() >= 6 && weights.size() >= 3; }
    /// The median of the weights; none without one.
    std::optional<double> weight() const;
};

/// The outcome of a calibration, in the order the rules decide it.
enum class NutritionSignal {
    unavailable,
    collecting,
    profileMismatch,
    checkIntake,
    routineChanged,
    fluctuating,
    trending,
    stable,
    directional,
    noTarget,
};

struct NutritionCalibration {
    NutritionEstimate base;
    /// Oldest first, two to four.
    QList<NutritionWeek> weeks;
    NutritionActivityReview review;
    /// The girths measured at the start and at the end of the weeks.
    QList<BodySeries> girths;
    NutritionSignal signal = NutritionSignal::collecting;
    bool energyUnavailable = false;
    bool measurementsUnavailable = false;
    bool girthShift = false;
    /// The correction was cut by its cap.
    bool limited = false;
    /// The share of the difference between intake and formula that was applied.
    double influence = 0;
    /// Only for `stable` and `directional`.
    std::optional<NutritionEstimate> proposed;

    /// The formula's ArgumentErrors pass through; everything later is a signal.
    static NutritionCalibration from(const NutritionInput& input, Instant now,
                                     const NutritionObservations& observations);

    /// "1–28 мая 2025": the weeks' days.
    QString dates() const;
    int foodDays() const;
    /// The mean of all intakes; none without one.
    std::optional<double> intake() const;
    /// The newest week's median weight less the oldest's.
    std::optional<double> weightDelta() const;
};

namespace nutrition_calibration {

/// Exact enough for weights at any scale the diary writes: |x| × 1000 may exceed 64 bits.
__extension__ using Int128 = __int128;

/// Exact integers on one decimal scale: 72.5 and 71.25 give 7250 and 7125.
QList<Int128> measurementUnits(const QList<double>& numbers);
/// Twice each week's median weight on one exact scale.
QList<Int128> weightMedians(const QList<NutritionWeek>& weeks);
/// The series' last value differs from its first by 3 % of it or more.
bool girthShifted(const BodySeries& series);

} // namespace nutrition_calibration

} // namespace veltram
