#include "recovery/recovery_sleep.h"

#include "energy/daily_energy_journal.h"
#include "platform/service.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

EnergyActivity activity(EnergyActivityKind kind, qint64 minutes) {
    return EnergyActivity({.kind = kind, .minutes = minutes});
}

TEST(RecoveryEnergyDiaryTest, TheDefaultReadsTheSleepOfTheDiarysDays) {
    const ScopedRecordScope scope("scope-a");
    const ScopedFakeSecureStore store;
    const platform::ScopedService<DailyEnergyJournal> journal(
        std::make_shared<DailyEnergyJournal>());
    const QDate day{2025, 3, 10};
    const EnergyDay complete(
        EnergyDay::Fields{.date = day,
                          .activities = {activity(EnergyActivityKind::sleep, 420),
                                         activity(EnergyActivityKind::walking, 30),
                                         activity(EnergyActivityKind::sleep, 40)},
                          .isComplete = true});
    const EnergyDay open(EnergyDay::Fields{
        .date = day.addDays(1), .activities = {activity(EnergyActivityKind::sleep, 480)}});
    await(platform::service<DailyEnergyJournal>().replaceDay(EnergyDay(day), complete));
    await(platform::service<DailyEnergyJournal>().replaceDay(EnergyDay(day.addDays(1)), open));

    const std::shared_ptr<RecoveryEnergyDiary> diary = RecoveryEnergyDiary::createDefault();
    const QList<RecoveryEnergyDay> days = await(diary->readDays(day.addDays(-1), day.addDays(1)));
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].date, day);
    EXPECT_TRUE(days[0].complete);
    EXPECT_EQ(days[0].sleepActivities, QList<int>({420, 40}));
    EXPECT_FALSE(days[1].complete);
    // Only a completed diary day lends its sleep to a day without a check-in of its own.
    EXPECT_EQ(recoverySleep(std::nullopt, days[0]), 460);
    EXPECT_EQ(recoverySleep(std::nullopt, days[1]), std::nullopt);
}

} // namespace
} // namespace veltram::test
