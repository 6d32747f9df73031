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

QString roundedDecimal(double value, std::chars_format format, int precision) {
    std::array<char, 1024> buffer{};
    char* const end = buffer.data() + buffer.size();
    const auto printed = std::to_chars(buffer.data(), end, value, format, precision);
    double rounded = 0;
    if (printed.ec != std::errc()
        || std::from_chars(buffer.data(), printed.ptr, rounded).ec != std::errc())
        return QString();
    if (rounded == 0)
        rounded = 0; // -0 as 0
    const auto written = std::to_chars(buffer.data(), end, rounded, std::chars_format::fixed);
    if (written.ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer.data(), written.ptr - buffer.data()).replace(u'.', u',');
}

QString formatFixed(double value, int decimals) {
    if (!std::isfinite(value))
        return formatDecimal(value);
    // The digit after the last one kept is read from the value's exact expansion. Scaling by a
    // power of ten first would round the product: 1.45 is held as 1.4499999999999999556, which
    // gives 1,4, while 1.45 × 10 comes out as exactly 14.5.
    std::array<char, 1024> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                       std::abs(value), std::chars_format::scientific, 770);
    const QByteArray text(buffer.data(), written.ptr - buffer.data());
    const qsizetype exponentAt = text.indexOf('e');
    QByteArray digits = text.left(exponentAt);
    digits.remove(1, 1); // the point
    const int exponent = text.mid(exponentAt + 1).toInt();
    // digits[i] stands for a multiple of 10^(exponent − i); the ones kept reach 10^−decimals.
    const qsizetype kept = qsizetype(exponent) + decimals + 1;
    const auto digitAt = [&digits](qsizetype at) {
        return at >= 0 && at < digits.size() ? digits[at] : '0';
    };

    // The magnitude times 10^decimals, cut to a whole number, then rounded half away from zero.
    QByteArray scaled;
    for (qsizetype at = 0; at < kept; ++at)
        scaled += digitAt(at);
    if (digitAt(kept) >= '5') {
        qsizetype at = scaled.size() - 1;
        while (at >= 0 && scaled[at] == '9')
            scaled[at--] = '0';
        if (at >= 0)
            ++scaled[at];
        else
            scaled.prepend('1');
    }
    if (scaled.size() < decimals + 1)
        scaled.prepend(QByteArray(decimals + 1 - scaled.size(), '0'));

    const bool zero = std::all_of(scaled.cbegin(), scaled.cend(), [](char c) { return c == '0'; });
    QString result = QString::fromLatin1(scaled.left(scaled.size() - decimals));
    if (decimals > 0)
        result += u',' + QString::fromLatin1(scaled.right(decimals));
    return value < 0 && !zero ? u'-' + result : result;
}

} // namespace veltram
