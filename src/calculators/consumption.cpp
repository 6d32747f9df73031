#include "calculators/consumption.h"

#include "calculators/exact_counts.h"

#include "engine/runtime/errors.h"

#include <QByteArray>
#include <QString>

#include <gmpxx.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace veltram {
namespace {

using engine::ArgumentError;

/// The text of the shortest decimal that reads back as `value`, in the form that whole numbers
/// below 10^21 get ".0" and exponents are used below 10^-6 and from 10^21: 250.0, 0.1, 1.5e-7,
/// 1e+21.
QByteArray shortestText(double value) {
    char buffer[64];
    const auto end =
        std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::scientific)
            .ptr;
    const QByteArray scientific(buffer, int(end - buffer));
    const qsizetype e = scientific.indexOf('e');
    QByteArray digits = scientific.left(e);
    const bool negative = digits.startsWith('-');
    if (negative)
        digits.remove(0, 1);
    digits.replace(".", "");
    const int k = int(digits.size());
    const int n = scientific.mid(e + 1).toInt() + 1; // value = 0.digits × 10^n

    QByteArray text;
    if (k <= n && n <= 21)
        text = digits + QByteArray(n - k, '0') + ".0";
    else if (0 < n && n <= 21)
        text = digits.left(n) + '.' + digits.mid(n);
    else if (-6 < n && n <= 0)
        text = "0." + QByteArray(-n, '0') + digits;
    else
        text = digits.left(1) + (k > 1 ? '.' + digits.mid(1) : QByteArray()) + 'e'
               + (n - 1 < 0 ? '-' : '+') + QByteArray::number(std::abs(n - 1));
    return negative ? '-' + text : text;
}

mpz_class integerOf(const QByteArray& digits) {
    return mpz_class(digits.constData(), 10);
}

mpz_class powerOfTen(int exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, unsigned(exponent));
    return power;
}

/// ⌈numerator ÷ denominator⌉ for positive integers.
mpz_class ceilingOf(const mpz_class& numerator, const mpz_class& denominator) {
    return (numerator + denominator - 1) / denominator;
}

std::optional<qint64> toInt64(const mpz_class& value) {
    static const mpz_class largest =
        integerOf(QByteArray::number(std::numeric_limits<qint64>::max()));
    if (value > largest)
        return std::nullopt;
    return qint64(std::stoll(value.get_str()));
}

/// Makes a × 10^shift ÷ b whole: the power moves onto the side where it is positive.
void shift(mpz_class& numerator, mpz_class& denominator, int exponent) {
    if (exponent < 0)
        denominator *= powerOfTen(-exponent);
    else
        numerator *= powerOfTen(exponent);
}

qint64 countVials(const ConsumptionInput& input, qint64 administrations) {
    const auto dose = detail::decimalPartsOf(input.singleDoseMg);
    const auto concentration = detail::decimalPartsOf(input.concentrationMgPerMl);
    const auto volume = detail::decimalPartsOf(input.vialVolumeMl);
    mpz_class numerator = integerOf(dose.digits) * integerOf(QByteArray::number(administrations));
    mpz_class denominator = integerOf(concentration.digits) * integerOf(volume.digits);
    shift(numerator, denominator, dose.exponent - concentration.exponent - volume.exponent);
    const auto vials = toInt64(ceilingOf(numerator, denominator));
    if (!vials)
        throw ArgumentError("Количество флаконов слишком велико для расчёта.");
    return *vials;
}

} // namespace

namespace detail {

DecimalParts decimalPartsOf(double value) {
    const QByteArray text = shortestText(value).toLower();
    const qsizetype e = text.indexOf('e');
    const QByteArray mantissa = e < 0 ? text : text.left(e);
    const int written = e < 0 ? 0 : text.mid(e + 1).toInt(); // QByteArray::toInt takes a '+'
    const qsizetype point = mantissa.indexOf('.');
    const int fractionDigits = point < 0 ? 0 : int(mantissa.size() - point - 1);
    QByteArray digits = mantissa;
    digits.replace(".", "");
    // The digits stand for an integer: 0.1 is 1, not 01.
    while (digits.size() > 1 && digits.startsWith('0'))
        digits.remove(0, 1);
    return {.digits = digits, .exponent = written - fractionDigits};
}

} // namespace detail

void requirePositiveFinite(const QString& name, double value) {
    if (!std::isfinite(value) || value <= 0)
        throw ArgumentError(name + ": укажите конечное число больше нуля.");
}

std::optional<qint64> stepsWithin(qint64 span, double interval) {
    const auto parts = detail::decimalPartsOf(interval);
    mpz_class total = integerOf(QByteArray::number(span));
    mpz_class step = integerOf(parts.digits);
    shift(total, step, -parts.exponent);
    return toInt64(ceilingOf(total, step));
}

ConsumptionResult calculateConsumption(const ConsumptionInput& input) {
    requirePositiveFinite("Разовая доза", input.singleDoseMg);
    requirePositiveFinite("Концентрация", input.concentrationMgPerMl);
    requirePositiveFinite("Объём флакона", input.vialVolumeMl);
    if (!std::isfinite(input.intervalDays) || input.intervalDays <= 0 || input.durationDays <= 0)
        throw ArgumentError("Интервал и длительность должны быть больше нуля.");

    const auto administrations = stepsWithin(input.durationDays, input.intervalDays);
    if (!administrations)
        throw ArgumentError("Количество введений слишком велико для расчёта");

    const double totalMg = input.singleDoseMg * double(*administrations);
    if (!std::isfinite(totalMg))
        throw ArgumentError("Значения слишком велики или малы для расчёта.");
    const double totalMl = totalMg / input.concentrationMgPerMl;
    if (!std::isfinite(totalMl) || totalMl <= 0)
        throw ArgumentError("Значения слишком велики или малы для расчёта.");
    return {.administrations = *administrations,
            .totalMg = totalMg,
            .totalMl = totalMl,
            .vials = countVials(input, *administrations)};
}

} // namespace veltram
