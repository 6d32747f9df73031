#pragma once

// How much of a liquid drug a course takes, counted exactly on the digits the user sees.

#include <QByteArray>

namespace veltram {

struct ConsumptionInput {
    /// mg per administration.
    double singleDoseMg;
    /// Days between administrations.
    double intervalDays;
    qint64 durationDays;
    double concentrationMgPerMl;
    double vialVolumeMl;
};

struct ConsumptionResult {
    qint64 administrations;
    double totalMg;
    double totalMl;
    /// Rounded up.
    qint64 vials;

    bool operator==(const ConsumptionResult&) const = default;
};

/// The first administration falls on the first day and only those within the duration count.
/// Bad or unmanageable input is an ArgumentError with a sentence for the user.
ConsumptionResult calculateConsumption(const ConsumptionInput& input);

namespace detail {

/// A double as the digits of its shortest decimal text and a power of ten: 250.0 is 2500 and -1.
struct DecimalParts {
    QByteArray digits;
    int exponent = 0;

    bool operator==(const DecimalParts&) const = default;
};
DecimalParts decimalPartsOf(double value);

} // namespace detail
} // namespace veltram
