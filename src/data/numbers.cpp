#include "data/numbers.h"

#include "data/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace veltram {
namespace {

constexpr int significantDigits = 10;

/// The decimal digits of `magnitude`, rounded half away from zero to ten of them, and the power of
/// ten of the first: 1234.5 gives "1234500000" and 3.
std::pair<QByteArray, int> roundedDigits(double magnitude) {
    // A double's decimal expansion is exact within 767 significant digits, so the digit after the
    // tenth decides the rounding on the value itself rather than on an already rounded text.
    std::array<char, 1024> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                       std::chars_format::scientific, 770);
    const QByteArray text(buffer.data(), written.ptr - buffer.data());
    const qsizetype exponentAt = text.indexOf('e');
    QByteArray digits = text.left(exponentAt);
    digits.remove(1, 1); // the point
    int exponent = text.mid(exponentAt + 1).toInt();

    const bool up = digits[significantDigits] >= '5';
    digits.truncate(significantDigits);
    if (up) {
        int at = significantDigits - 1;
        while (at >= 0 && digits[at] == '9')
            digits[at--] = '0';
        if (at >= 0) {
            ++digits[at];
        } else {
            digits = '1' + QByteArray(significantDigits - 1, '0');
            ++exponent;
        }
    }
    return {digits, exponent};
}

/// Drops the zeros at the end of a fraction, and the comma when nothing is left after it.
QString withoutTrailingZeros(QString mantissa) {
    if (!mantissa.contains(u','))
        return mantissa;
    while (mantissa.endsWith(u'0'))
        mantissa.chop(1);
    if (mantissa.endsWith(u','))
        mantissa.chop(1);
    return mantissa;
}

/// One or more ASCII digits.
bool allDigits(QStringView text) {
    return !text.isEmpty()
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString formatDecimal(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0)
        return "0";

    const auto [digits, exponent] = roundedDigits(std::fabs(value));
    const QString sign = value < 0 ? "-" : "";
    const QString all = QString::fromLatin1(digits);
    if (exponent > -7 && exponent < significantDigits) {
        const QString fixed = exponent >= 0 ? all.left(exponent + 1) + u',' + all.mid(exponent + 1)
                                            : "0," + QString(-exponent - 1, u'0') + all;
        return sign + withoutTrailingZeros(fixed);
    }
    const QString mantissa = withoutTrailingZeros(all.left(1) + u',' + all.mid(1));
    const QString exponentText = (exponent < 0 ? "-" : "+") + QString::number(std::abs(exponent));
    return sign + mantissa + u'e' + exponentText;
}

QString formatGroupedDecimal(double value) {
    QString text = formatDecimal(value);
    if (text.contains(u'e'))
        return text;
    qsizetype end = text.indexOf(u',');
    if (end < 0)
        end = text.size();
    qsizetype start = 0;
    while (start < end && !(text[start] >= u'0' && text[start] <= u'9'))
        ++start;
    for (qsizetype at = end - 3; at > start; at -= 3)
        text.insert(at, QChar(0x202F));
    return text;
}

std::optional<double> parsePositiveDecimal(QStringView text) {
    const QString number = trim(text);
    const qsizetype separator = std::max(number.indexOf(u','), number.indexOf(u'.'));
    const QStringView whole = QStringView(number).left(std::max<qsizetype>(separator, 0));
    const QStringView fraction =
        separator < 0 ? QStringView() : QStringView(number).sliced(separator + 1);
    const bool valid = separator < 0 ? allDigits(number)
                                     : (whole.isEmpty() || allDigits(whole)) && allDigits(fraction);
    if (!valid)
        return std::nullopt;

    QByteArray ascii = number.toLatin1();
    if (separator >= 0)
        ascii[separator] = '.';
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.cbegin(), ascii.cend(), value);
    if (error != std::errc() || end != ascii.cend() || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

std::optional<qint64> parsePositiveInteger(QStringView text) {
    const QString number = trim(text);
    if (!allDigits(number))
        return std::nullopt;
    const QByteArray ascii = number.toLatin1();
    qint64 value = 0;
    const auto [end, error] = std::from_chars(ascii.cbegin(), ascii.cend(), value);
    if (error != std::errc() || end != ascii.cend() || value <= 0)
        return std::nullopt;
    return value;
}

QString positiveDecimalError(QStringView text) {
    if (isBlank(text))
        return QStringLiteral("Заполните поле");
    return parsePositiveDecimal(text) ? QString() : QStringLiteral("Введите число больше нуля");
}

QString pointNotation(double value, std::chars_format format, int precision) {
    std::array<char, 1024> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    return error == std::errc() ? QString::fromLatin1(buffer.data(), end - buffer.data())
                                : QString();
}

QString formatFixed(double value, int decimals) {
    if (!std::isfinite(value))
        return formatDecimal(value);
    const double scale = std::pow(10.0, decimals);
    // Rounds the scaled value's own decimal expansion, so that 4.25 gives 4,3 and not 4,2.
    const QString digits =
        pointNotation(std::abs(value) * scale, std::chars_format::fixed, decimals + 12);
    double whole = std::floor(std::abs(value) * scale);
    const qsizetype point = digits.indexOf(u'.');
    if (point >= 0 && point + 1 < digits.size() && digits[point + 1] >= u'5')
        whole += 1;
    QString text =
        QString::number(whole / scale * (value < 0 && whole > 0 ? -1 : 1), 'f', decimals);
    return text.replace(u'.', u',');
}

} // namespace veltram
