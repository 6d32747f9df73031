#pragma once

// The checks and counts that the drug calculators share.

#include <QString>

#include <optional>

namespace veltram {

/// Refuses a value that is not finite or not above zero with the field's name and the sentence
/// "…: укажите конечное число больше нуля." as an ArgumentError.
void requirePositiveFinite(const QString& name, double value);

/// ⌈span ÷ interval⌉, taken on the decimal digits of the interval's shortest text, so that 21 days
/// every 0.7 days are 30 and never 31. None when the count does not fit 64 bits. The interval is
/// finite and above zero, the span above zero.
std::optional<qint64> stepsWithin(qint64 span, double interval);

} // namespace veltram
