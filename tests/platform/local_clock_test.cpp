/*
 * Holds LocalClock against the conversions of Instant, which serve as the reference in both
 * directions, and pins down clock changes with fixed dates. A clock is made after the zone is set,
 * since it keeps the zone it was made in.
 */
#include "platform/local_clock.h"

#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

namespace veltram::test {
namespace {

using namespace std::chrono;

TEST(LocalClock, ReadsAndFindsTimesAsTheInstantsOwnConversionsDo) {
    for (const char* zone : {"Europe/Berlin", "Europe/Moscow", "America/Santiago", "UTC"}) {
        const ScopedTimeZone scoped(zone);
        const platform::LocalClock clock;
        // Every 37 minutes for two years, through the changes of summer time.
        const Instant first = *Instant::fromIso8601("2025-01-01T00:00:00Z");
        // The odd step lands on varying minutes, and the extra 7 microseconds give the part below
        // a millisecond something to show: 21 after three steps.
        for (Instant at = first; at < first + days(730); at = at + minutes(37) + microseconds(7)) {
            const platform::LocalClock::Reading local = clock.read(at);
            const QDateTime expected = at.toLocal();
            ASSERT_EQ(local.date, expected.date()) << zone;
            ASSERT_EQ(local.time, expected.time()) << zone;
            ASSERT_EQ(local.microseconds, at.sinceEpoch().count() % 1000);
            // Compared with fromLocal, not with the instant itself: in the second pass of a
            // repeated hour both give the earlier instant.
            ASSERT_EQ(clock.instantOf(local.date, local.time),
                      Instant::fromLocal(local.date, local.time))
                << zone << ' ' << at.toIso8601();
        }
    }
}

TEST(LocalClock, MovesASkippedTimeForwardAndTakesTheFirstOfARepeatedOne) {
    const ScopedTimeZone zone("Europe/Berlin");
    const platform::LocalClock clock;
    // In the skipped hour 02:30 counts at +1, which makes 01:30 UTC; in the repeated hour the
    // first pass is at +2, which makes 00:30 UTC.
    EXPECT_EQ(clock.instantOf(QDate(2026, 3, 29), QTime(2, 30)),
              *Instant::fromIso8601("2026-03-29T01:30:00Z"));
    EXPECT_EQ(clock.instantOf(QDate(2026, 10, 25), QTime(2, 30)),
              *Instant::fromIso8601("2026-10-25T00:30:00Z"));
}

TEST(LocalClock, FollowsTheZoneOfTheMomentItIsMade) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const platform::LocalClock clock;
    const Instant noon = *Instant::fromIso8601("2026-01-10T11:00:00Z");
    EXPECT_EQ(clock.read(noon).time, QTime(12, 0));
    const ScopedTimeZone moscow("Europe/Moscow");
    // The same instant, 11:00 UTC, is 12:00 in Berlin and 14:00 in Moscow; only a new clock is
    // asked after the change.
    EXPECT_EQ(platform::LocalClock().read(noon).time, QTime(14, 0));
}

} // namespace
} // namespace veltram::test
