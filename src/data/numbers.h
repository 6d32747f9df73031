#pragma once

// How numbers are shown and read: a decimal comma on screen, a comma or a point on input.

#include <QString>

#include <charconv>
#include <concepts>
#include <optional>

namespace veltram {

/// Ten significant digits rounded half away from zero, trailing zeros of the fraction dropped and
/// a comma for the point: 2, 1,5, 0,3333333333. Exponent form from 10^10 and below 10^-6
/// (1e+10, 1,5e-7); "NaN", "Infinity" and "-Infinity" for what is no finite number. Thousands are
/// never grouped, and zero is never written "-0".
QString formatDecimal(double value);

template <std::integral T>
QString formatDecimal(T value) {
    return formatDecimal(double(value));
}

/// `formatDecimal` with the digits before the comma in groups of three, parted by U+202F (a narrow
/// no-break space): 1 234,5, -1 234, 1 234 567. A mantissa before an exponent stays as it is.
QString formatGroupedDecimal(double value);

/// Exactly `decimals` digits after a comma, rounded half away from zero on the exact value of the
/// double: 4,2, 3,0, 0,1; 4.25 gives 4,3, while 1.45, held as 1.4499999…, gives 1,4. Never "-0".
QString formatFixed(double value, int decimals);

/// What printf's "%.*e" (`scientific`) or "%.*f" (`fixed`) writes in the C locale, whatever the
/// process's own: `precision` digits after a point, rounded on the value's exact expansion, as in
/// "1.23e+07" and "0.125". For texts that a caller reshapes; never shown as it stands.
QString pointNotation(double value, std::chars_format format, int precision);

/// The value rounded as `pointNotation` rounds it, then in the fewest digits that read back as the
/// rounded number, with a comma and without an exponent: 1234.5678 gives 1235 with three digits
/// after the point of `scientific` and 1234,568 with three of `fixed`; 0.1 + 0.2 gives 0,3 with
/// three of `fixed`. Never "-0"; for a finite value.
QString roundedDecimal(double value, std::chars_format format, int precision);

/// Digits with at most one comma or point among or before them ("1,5", ".5", "00,5"), white space
/// around them allowed; the nearest double when it is finite and above zero.
std::optional<double> parsePositiveDecimal(QStringView text);

/// What a form field of a positive decimal says about its text: "Заполните поле" when it is blank,
/// "Введите число больше нуля" when `parsePositiveDecimal` refuses it, nothing otherwise.
QString positiveDecimalError(QStringView text);

/// Digits only, white space around them allowed; the number when it is above zero and fits 64 bits.
std::optional<qint64> parsePositiveInteger(QStringView text);

} // namespace veltram
