/*
 * Checks how instants are read from ISO 8601 text, written back in UTC and tied to local days. The
 * helper instant() parses a text that must be valid, while Instant::fromIso8601 is used where a
 * refusal is expected. Texts without an offset depend on the local zone, so the tests that use
 * them set one with ScopedTimeZone first.
 */
#include "platform/instant.h"

#include "platform/clock.h"
#include "tests/support/fake_clock.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

TEST(Instant, ReadsIso8601AndWritesItInUtc) {
    const ScopedTimeZone zone("Europe/Berlin");
    // A text without an offset is Berlin time: noon in July is 10:00 UTC, and a bare date is local
    // midnight, 23:00 UTC of the day before in winter. Digits past the microsecond are cut, not
    // rounded: .123456999999 becomes .123456.
    const std::pair<QString, QString> cases[] = {
        {"2025-03-01T07:05:00.000Z", "2025-03-01T07:05:00.000Z"},
        {"2025-03-01T07:05:09.000007Z", "2025-03-01T07:05:09.000007Z"},
        {"2025-03-01T07:05:09,5z", "2025-03-01T07:05:09.500Z"},
        {"2025-03-01T07:05:09.123456999999Z", "2025-03-01T07:05:09.123456Z"},
        {"2025-03-01 01:05+03:00", "2025-02-28T22:05:00.000Z"},
        {"20250301T070509-0330", "2025-03-01T10:35:09.000Z"},
        {"2025-03-01T07+01", "2025-03-01T06:00:00.000Z"},
        {"2024-02-29", "2024-02-28T23:00:00.000Z"},
        {"2025-07-01T12:00:00.000001", "2025-07-01T10:00:00.000001Z"},
        {"1969-12-31T23:59:59.999999Z", "1969-12-31T23:59:59.999999Z"},
        {"0001-01-01T00:00Z", "0001-01-01T00:00:00.000Z"},
        {"9999-12-31T23:59:59.999999Z", "9999-12-31T23:59:59.999999Z"},
    };
    for (const auto& [text, written] : cases)
        EXPECT_EQ(instant(text).toIso8601(), written) << text;
    EXPECT_EQ(instant("1970-01-01T00:00:01.000002Z").sinceEpoch(), 1'000'002us);
}

TEST(Instant, RefusesWhatIsNoRealDateAndTime) {
    // The last time but one is well formed, yet its offset moves it to 01:00 UTC in the year
    // 10000, which four digits cannot hold.
    for (const QString text :
         {"", "вчера", "2025-3-1", "2025-02-29", "2025-13-01", "2025-03-01T24:30Z",
          "2025-03-01T07:60Z", "2025-03-01T", "2025-03-01T07:05:00.Z", "2025-03-01T07:05+25:00",
          "2025-03-01T07:05Z\n", "9999-12-31T23:00-02:00", "٢٠٢٥-03-01"})
        EXPECT_FALSE(Instant::fromIso8601(text)) << text;
}

TEST(Instant, DoesNotWriteWhatItCouldNotRead) {
    // Arithmetic may leave the range that can be written; the error comes only with the writing.
    const Instant tooLate = instant("9999-12-31T23:59:59Z") + 1s;
    EXPECT_EQ(failureOf<FormatError>([&] { tooLate.toIso8601(); }), "Недопустимая дата");
}

TEST(Instant, ResolvesLocalTimesAroundClockChanges) {
    // A skipped time is read with the offset before the change: 02:30 at +1 is 01:30 UTC, which
    // clocks show as 03:30. A repeated one means its first pass, 02:30 at +2, so 00:30 UTC.
    const std::tuple<QByteArray, QString, QString> cases[] = {
        {"Europe/Berlin", "2025-03-30T01:59", "2025-03-30T00:59:00.000Z"},
        {"Europe/Berlin", "2025-03-30T02:30", "2025-03-30T01:30:00.000Z"}, // skipped
        {"Europe/Berlin", "2025-03-30T03:00", "2025-03-30T01:00:00.000Z"},
        {"Europe/Berlin", "2025-10-26T02:30", "2025-10-26T00:30:00.000Z"}, // repeated
        {"Europe/Berlin", "2025-10-26T03:00", "2025-10-26T02:00:00.000Z"},
        {"America/Sao_Paulo", "2018-11-04", "2018-11-04T03:00:00.000Z"}, // no midnight
        {"UTC", "2025-03-30T02:30", "2025-03-30T02:30:00.000Z"},
    };
    for (const auto& [name, local, utc] : cases) {
        const ScopedTimeZone zone(name);
        EXPECT_EQ(instant(local).toIso8601(), utc) << local;
    }
}

TEST(Instant, FallsOnTheLocalDay) {
    const ScopedTimeZone zone("Europe/Berlin");
    // Summer time has begun that morning, so local midnight is two hours before that of UTC, not
    // one.
    const Instant midnight = instant("2025-03-30T22:00Z");
    EXPECT_EQ(midnight.localDate(), QDate(2025, 3, 31));
    EXPECT_EQ((midnight - 1us).localDate(), QDate(2025, 3, 30));
}

TEST(Clock, FollowsTheSystemTime) {
    const Instant system{std::chrono::milliseconds(QDateTime::currentMSecsSinceEpoch())};
    // The two clocks are read one after the other, hence a tolerance instead of equality.
    EXPECT_LT(abs(platform::now() - system), 1min);
}

} // namespace
} // namespace veltram::test
