// Reminder schedules saved by two copies of the application at once.

#include "calculators/reminder_service.h"

#include "tests/support/fake_clock.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/second_process.h"

namespace veltram::test {
namespace {

constexpr int savesEach = 25;

class ReminderProcessesTest : public SecondProcessTest {
protected:
    /// The plans this copy shows, with its own plan changed: one more event each time, always by
    /// a service that read the file only once.
    Task<> savePlans() const {
        const qint64 id = isSecondProcess() ? 2 : 1;
        ReminderService service(std::make_shared<DeviceReminderStore>());
        co_await service.load();
        for (int save = 1; save <= savesEach; ++save) {
            QList<ReminderPlan> plans = service.plans();
            plans.removeIf([id](const ReminderPlan& plan) { return plan.id == id; });
            plans.push_back(planOf(id, save));
            const Task<> saving = service.save(plans);
            co_await saving;
        }
    }

    ReminderPlan planOf(qint64 id, int events) const {
        ReminderPlan made{.id = id, .title = "Схема " + QString::number(id)};
        for (int i = 0; i < events; ++i)
            made.events.push_back({.time = clock->now() + std::chrono::hours(i + 1),
                                   .body = "Анастрозол · 1 мг · приём внутрь",
                                   .side = ""});
        return made;
    }

    ScopedRecordScope scope;
    ScopedFakeClock clock;
};

TEST_F(ReminderProcessesTest, NoSavedPlanIsLostToTheOtherCopy) {
    if (isSecondProcess()) {
        readyForTheFirst();
        await(savePlans());
        return;
    }
    ASSERT_TRUE(startReadySecondProcess());
    second.closeWriteChannel();
    await(savePlans());
    ASSERT_TRUE(waitForSecondProcess());
    ASSERT_EQ(second.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(second.exitCode(), 0) << second.readAllStandardOutput().toStdString();

    ReminderService reader(std::make_shared<DeviceReminderStore>());
    await(reader.load());
    EXPECT_THAT(reader.plans(),
                testing::UnorderedElementsAre(planOf(1, savesEach), planOf(2, savesEach)));
}

} // namespace
} // namespace veltram::test
