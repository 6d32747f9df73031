/*
 * Checks how numbers become text for people, with a comma, and for programs, with a point, and how
 * typed text becomes a number. Nearly all tests are tables of value and expected text, chosen
 * around the places where rounding, notation or range changes. The formatters round differently on
 * purpose: the comma forms send exact halves away from zero, while pointNotation and
 * roundedDecimal, which follows it, send them to the even digit. One further test makes sure that
 * a run under a named locale really uses it, because the results must not depend on the locale.
 */
#include "data/numbers.h"

#include "tests/support/testing.h"

#include <langinfo.h>
#include <limits>

namespace veltram::test {
namespace {

struct Shown {
    double value;
    const char* text;
};

// Plain notation holds from 0.000001 up to ten integer digits, and an exponent is used outside
// that. The choice is made after rounding: 9999999999.6 has ten integer digits, rounds to
// 10000000000 and so becomes 1e+10. Trailing zeros are dropped, the exponent is not padded, and
// negative zero loses its sign.
TEST(Numbers, FormatsTenSignificantDigitsWithAComma) {
    const Shown cases[] = {
        {2, "2"},
        {1.5, "1,5"},
        {0.1, "0,1"},
        {1.0 / 3, "0,3333333333"},
        {123.25, "123,25"},
        {9999999999, "9999999999"},
        {1e10, "1e+10"},
        {1.5e10, "1,5e+10"},
        {0.000001, "0,000001"},
        {0.0000001, "1e-7"},
        {0, "0"},
        {-0.0, "0"},
        {-2.5, "-2,5"},
        {2.00000000004, "2"},
        // Rounding can carry into the exponent and so into the other notation.
        {9999999999.6, "1e+10"},
        {0.00000099999999996, "0,000001"},
        // Halves round away from zero, judged on the value the double really holds.
        {12345678905, "1,234567891e+10"},
        {-12345678905, "-1,234567891e+10"},
        {1.0000000005, "1,000000001"}, // the double lies just above the half
        {1.0000000015, "1,000000001"}, // and this one just below
        {1e21, "1e+21"},
        {1.5e-7, "1,5e-7"},
        {-1e-300, "-1e-300"},
        {std::numeric_limits<double>::max(), "1,797693135e+308"},
        {std::numeric_limits<double>::denorm_min(), "4,940656458e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatDecimal(value), QString(text)) << value;
}

TEST(Numbers, FormatsIntegersAsDecimals) {
    EXPECT_EQ(formatDecimal(250), "250");
    // Integers follow the same ten digits: 12345678901 rounds to 1,234567890e+10, and the trailing
    // zero is then dropped.
    EXPECT_EQ(formatDecimal(qint64(12345678901)), "1,23456789e+10");
    EXPECT_EQ(formatDecimal(std::numeric_limits<qint64>::max()), "9,223372037e+18");
}

// The decimals asked for are always shown, so 3 gives "3,0". A minus disappears when nothing but
// zeros is left: -0.04 to one decimal is "0,0". 4.25 and 0.125 are exact in binary and therefore
// true halves.
TEST(Numbers, FormatsAFixedNumberOfDecimals) {
    const std::tuple<double, int, const char*> cases[] = {
        {4.2, 1, "4,2"},  {4.25, 1, "4,3"},    {-4.25, 1, "-4,3"}, {3, 1, "3,0"},
        {4.96, 1, "5,0"}, {-0.04, 1, "0,0"},   {0.125, 2, "0,13"}, {12.5, 0, "13"},
        {1e-9, 1, "0,0"}, {4.999999, 1, "5,0"}};
    for (const auto& [value, decimals, text] : cases)
        EXPECT_EQ(formatFixed(value, decimals), QString(text)) << value;
}

// Scaling by a power of ten and then rounding would fail here: 1.005 * 100 is itself a rounded
// product, while the digits have to come from the stored value. The table also covers a carry into
// a new digit, 999.96 to "1000,0", and a large value written out without an exponent.
TEST(Numbers, RoundFixedDecimalsOnTheValueTheDoubleHolds) {
    // Each double lies just below or above the half that its literal names; only a half that the
    // double holds exactly goes away from zero.
    const std::tuple<double, int, const char*> cases[] = {
        {23.45, 1, "23,4"},                       // 23.449999999999999289
        {1.45, 1, "1,4"},                         // 1.4499999999999999556
        {-1.45, 1, "-1,4"},   {72.05, 1, "72,0"}, // 72.049999999999997158
        {0.15, 1, "0,1"},                         // 0.14999999999999999445
        {0.05, 1, "0,1"},                         // 0.050000000000000002776
        {0.35, 1, "0,3"},                         // 0.34999999999999997780
        {2.675, 2, "2,67"},                       // 2.6749999999999998224
        {1.005, 2, "1,00"},                       // 1.0049999999999998934
        {4.25, 1, "4,3"},     {0.5, 0, "1"},
        {-0.5, 0, "-1"},      {-0.04, 2, "-0,04"},
        {-0.004, 2, "0,00"},  {999.96, 1, "1000,0"},
        {0.06, 1, "0,1"},     {1e22, 1, "10000000000000000000000,0"},
        {5e-324, 3, "0,000"}, {23.456, 1, "23,5"},
    };
    for (const auto& [value, decimals, text] : cases)
        EXPECT_EQ(formatFixed(value, decimals), QString(text)) << value << " to " << decimals;
}

// Differs from formatFixed in three ways: the point, the sign kept on a rounded zero ("-0.0"), and
// halves to even, so 0.125 gives "0.12" here and "0,13" there. In scientific form the precision
// counts digits after the point, and the exponent has at least two digits.
TEST(Numbers, WritePointNotationAsTheCLocaleDoes) {
    const std::tuple<double, std::chars_format, int, const char*> cases[] = {
        {12345678, std::chars_format::scientific, 2, "1.23e+07"},
        {-0.000123456, std::chars_format::scientific, 3, "-1.235e-04"},
        {1.5, std::chars_format::scientific, 0, "2e+00"},
        {1234.5, std::chars_format::fixed, 1, "1234.5"},
        // Exact halves go to the even digit, on the value the double really holds.
        {0.125, std::chars_format::fixed, 2, "0.12"},
        {0.375, std::chars_format::fixed, 2, "0.38"},
        {2.675, std::chars_format::fixed, 2, "2.67"},
        {-0.04, std::chars_format::fixed, 1, "-0.0"},
        {1e22, std::chars_format::fixed, 0, "10000000000000000000000"},
    };
    for (const auto& [value, format, precision, text] : cases)
        EXPECT_EQ(pointNotation(value, format, precision), QString(text)) << value;
}

// Rounding comes first and shortening second. 1234.5678 with three scientific decimals is
// 1.235e+03 and is shown as "1235"; 0.1 + 0.2 with three fixed decimals is 0.300 and is shown as
// "0,3". The format thus decides only where to round, not how the result looks.
TEST(Numbers, RoundAsThePointNotationDoesAndShowTheFewestDigitsOfTheResult) {
    const std::tuple<double, std::chars_format, int, const char*> cases[] = {
        {1234.5678, std::chars_format::scientific, 3, "1235"},
        {1234.5678, std::chars_format::fixed, 3, "1234,568"},
        {0.000123456, std::chars_format::scientific, 3, "0,0001235"},
        {0.1 + 0.2, std::chars_format::fixed, 3, "0,3"},
        {2.5, std::chars_format::fixed, 3, "2,5"},
        {9999.6, std::chars_format::scientific, 3, "10000"},
        {-1.23456, std::chars_format::fixed, 2, "-1,23"},
        {-0.0004, std::chars_format::fixed, 3, "0"},
    };
    for (const auto& [value, format, precision, text] : cases)
        EXPECT_EQ(roundedDecimal(value, format, precision), QString(text)) << value;
}

/// The suite also runs under the users' locale, whose decimal point is a comma, and names it in
/// VELTRAM_TEST_LOCALE: the programs must really run under it, as Qt sets it from the
/// environment, or the numbers' tests there would prove nothing.
TEST(TestLocale, IsTheOneTheRunNames) {
    const QByteArray named = qgetenv("VELTRAM_TEST_LOCALE");
    // Skipping keeps an ordinary run from reporting a locale check that never took place.
    if (named.isEmpty())
        GTEST_SKIP() << "This run names no locale";
    // Asks the C library for the locale in effect, not the environment for the one requested,
    // since a locale that is not installed would leave another in place. The answer is copied at
    // once because a later nl_langinfo call may overwrite it.
    EXPECT_EQ(QByteArray(nl_langinfo(_NL_LOCALE_NAME(LC_NUMERIC))), named);
    EXPECT_EQ(QByteArray(nl_langinfo(RADIXCHAR)), ",");
}

// The separator is U+202F, a narrow no-break space, so a number does not break across lines. Only
// integer digits are grouped: the fraction in "0,0001234" stays whole, the minus does not count as
// a digit in "-123", and exponent forms are left as they are.
TEST(Numbers, GroupsTheIntegerPartByThousands) {
    const Shown cases[] = {
        {1234.5, "1\u202f234,5"},
        {12, "12"},
        {999, "999"},
        {1000, "1\u202f000"},
        {1234567, "1\u202f234\u202f567"},
        {1234567.25, "1\u202f234\u202f567,25"},
        {-1234, "-1\u202f234"},
        {-123, "-123"},
        {0.5, "0,5"},
        {0.1 + 0.2, "0,3"},
        {9999999999, "9\u202f999\u202f999\u202f999"},
        {1e21, "1e+21"},
        {-1.5e10, "-1,5e+10"},
        {0.0001234, "0,0001234"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatGroupedDecimal(value), QString::fromUtf8(text)) << value;
}

// Either mark is accepted, and it may lead but not end the text: ",5" is 0.5 and "5," is nothing.
// Spaces count only around the number. Range is judged on the resulting double: 400 nines
// overflow, and a 1 after 400 zeros underflows to 0, which is not positive, so both give no value.
TEST(Numbers, ReadsPositiveDecimals) {
    const std::pair<QString, std::optional<double>> cases[] = {
        {"1,5", 1.5},
        {"1.5", 1.5},
        {" 1,5\u00a0", 1.5},
        {"\ufeff\t1.5 ", 1.5},
        {",5", 0.5},
        {".5", 0.5},
        {"00,5", 0.5},
        {"250", 250},
        {"0,1", 0.1},
        {"5.", {}},
        {"5,", {}},
        {",", {}},
        {"1,2,3", {}},
        {"1,2.3", {}},
        {"1 000", {}},
        {"1e3", {}},
        {"+1", {}},
        {"-1", {}},
        {"\u22121", {}},
        {"", {}},
        {"   ", {}},
        {"0", {}},
        {"0,000", {}},
        {"-0", {}},
        {"inf", {}},
        {"NaN", {}},
        {"0x10", {}},
        {"١٢", {}}, // digits of another script
        {QString(400, u'9'), {}},
        {"0," + QString(400, u'0') + "1", {}},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parsePositiveDecimal(text), value) << text;
}

// Leading zeros are allowed, so "007" is 7, but a sign or a decimal mark is not, even in "1.0".
// One more than the largest qint64 gives no value instead of wrapping to a negative number.
TEST(Numbers, ReadsPositiveIntegers) {
    const std::pair<QString, std::optional<qint64>> cases[] = {
        {"12", 12},
        {" 12\n", 12},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"9223372036854775808", {}},
        {QString(40, u'9'), {}},
        {"0", {}},
        {"000", {}},
        {"1.0", {}},
        {"1,0", {}},
        {"-3", {}},
        {"+3", {}},
        {"", {}},
        {"1 2", {}},
        {"0x10", {}},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parsePositiveInteger(text), value) << text;
}

} // namespace
} // namespace veltram::test
