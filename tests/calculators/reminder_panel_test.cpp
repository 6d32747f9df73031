#include "calculators/reminder_panel.h"

#include "engine/runtime/errors.h"
#include "tests/support/await.h"
#include "tests/support/fake_clock.h"
#include "tests/support/screens_test.h"
#include "tests/support/time_zone.h"

namespace veltram::test {
namespace {

using std::chrono::hours;

/// A reminder file whose writes end when the test says so.
class HeldStore : public ReminderStore {
public:
    Task<std::optional<QByteArray>> read() override { co_return text; }
    Task<> write(QByteArray utf8) override {
        written.push_back(utf8);
        const Completer<> done;
        pending = done;
        return done.task();
    }
    Task<std::optional<QString>> setAside() override {
        co_return std::exchange(text, std::nullopt) ? std::optional<QString>("aside")
                                                    : std::nullopt;
    }
    Task<> openSettings() override { co_return; }

    std::optional<QByteArray> text;
    QList<QByteArray> written;
    std::optional<Completer<>> pending;
};

class ReminderPanelTest : public FormFixture {
protected:
    void SetUp() override { clock->set(Instant::fromLocal(QDate(2025, 3, 5), QTime(12, 0))); }

    void openPanel(QDateTime start) {
        openPage([this, start](QWidget*) {
            panel = new ReminderPanel({
                .service = service,
                .start = start,
                .onStartChanged = [this](QDateTime chosen) { starts.push_back(chosen); },
                .buildPlans = [this] { return plans(); },
            });
            return new PageLayout(panel);
        });
    }

    QString status() const {
        auto* shown = qobject_cast<engine::Text*>(visible("reminderStatus"));
        return shown ? shown->text() : QString();
    }
    bool enabled(const QString& key) const { return visible(key) && visible(key)->isEnabled(); }

    /// Two past events, then twenty to come, a day apart.
    std::function<QList<ReminderPlan>()> plans = [this] {
        ReminderPlan plan{.id = 1000, .title = "Напоминание по схеме"};
        for (int i = -2; i < 20; ++i)
            plan.events.push_back({.time = clock->now() + hours(24 * i + 1),
                                   .body = "Событие " + QString::number(i + 3),
                                   .side = ""});
        return QList<ReminderPlan>{plan};
    };

    ScopedTimeZone zone{"Europe/Berlin"};
    ScopedFakeClock clock;
    std::shared_ptr<HeldStore> store = std::make_shared<HeldStore>();
    std::shared_ptr<ReminderService> service = std::make_shared<ReminderService>(store);
    ReminderPanel* panel = nullptr;
    QList<QDateTime> starts;
};

TEST_F(ReminderPanelTest, ShowsTheStartAndHandsBackEveryChoice) {
    const QDateTime start(QDate(2025, 3, 9), QTime(7, 5, 30));
    openPanel(start);
    EXPECT_TRUE(findText(*window, "09.03.2025"));
    EXPECT_TRUE(visible("reminderHour_7"));
    EXPECT_TRUE(visible("reminderMinute_5"));
    EXPECT_TRUE(visible("saveReminders"));
    EXPECT_FALSE(visible("cancelReminders"));
    EXPECT_FALSE(visible("shareReminders"));

    choose("reminderHour_7", "22");
    choose("reminderMinute_5", "40");
    EXPECT_THAT(starts, testing::ElementsAre(QDateTime(QDate(2025, 3, 9), QTime(22, 5)),
                                             QDateTime(QDate(2025, 3, 9), QTime(7, 40))));
    panel->setStart(starts.back());
    settle();
    EXPECT_TRUE(visible("reminderMinute_40"));
    EXPECT_EQ(ReminderPanel::eventLabel(
                  {.time = Instant::fromLocal(QDate(2025, 3, 9), QTime(7, 5)), .body = "Тело"}),
              "09.03.2025 07:05 · Тело");
}

TEST_F(ReminderPanelTest, DisablesItsButtonsWhileSavingAndListsTheNextSix) {
    openPanel(QDateTime(QDate(2025, 3, 6), QTime(9, 0)));
    tap("saveReminders");
    ASSERT_TRUE(waitUntil([&] { return service->saving(); }));
    settle();
    EXPECT_TRUE(findText(*window, "Сохранение…"));
    EXPECT_FALSE(enabled("saveReminders"));
    store->pending->complete();
    ASSERT_TRUE(waitUntil([&] { return !service->saving(); }));
    settle();
    EXPECT_EQ(status(), "Расписание сохранено на Windows — уведомления нужно включить отдельно в "
                        "приложении на Android");
    const QStringList upcoming = textsUnder(visible("upcomingReminders"));
    ASSERT_EQ(upcoming.size(), 7);
    EXPECT_EQ(upcoming[0], "Ближайшие напоминания");
    EXPECT_TRUE(upcoming[1].endsWith(" · Событие 3"));
    EXPECT_TRUE(upcoming[6].endsWith(" · Событие 8"));

    tap("cancelReminders");
    ASSERT_TRUE(waitUntil([&] { return service->saving(); }));
    settle();
    EXPECT_FALSE(enabled("saveReminders"));
    EXPECT_FALSE(enabled("cancelReminders"));
    EXPECT_FALSE(enabled("shareReminders"));
    store->pending->fail(PlatformError("io", "диск"));
    ASSERT_TRUE(waitUntil([&] { return !service->saving(); }));
    settle();
    EXPECT_EQ(status(), "Не удалось сохранить напоминания — повторите попытку");
    EXPECT_EQ(service->plans().size(), 1);

    tap("shareReminders");
    const QString shared = textsUnder(navigator().topRoute()).join('|');
    for (int i = 1; i <= 22; ++i)
        EXPECT_TRUE(shared.contains(" · Событие " + QString::number(i) + "\n")
                    || shared.contains(" · Событие " + QString::number(i) + "|")
                    || shared.endsWith(" · Событие " + QString::number(i)))
            << i;
}

TEST_F(ReminderPanelTest, SaysSoWhenTheSavedScheduleCannotBeRead) {
    store->text = "{";
    openPanel(QDateTime(QDate(2025, 3, 6), QTime(9, 0)));
    ASSERT_TRUE(waitUntil([&] { return !status().isEmpty(); }));
    EXPECT_EQ(status(), "Не удалось прочитать сохранённые напоминания");
    tap("saveReminders");
    drainEvents();
    settle();
    EXPECT_EQ(status(), "Не удалось прочитать сохранённые напоминания");
    EXPECT_TRUE(store->written.isEmpty());

    // The way on: the file is set aside, its name said, and the schedule starts empty.
    tap("setDamagedAside");
    ASSERT_TRUE(waitUntil([&] { return status().isEmpty(); }));
    settle();
    EXPECT_EQ(snackBar(), "Файл отложен в папке приложения: aside");
    EXPECT_FALSE(visible("setDamagedAside"));
    EXPECT_TRUE(service->loaded());
}

} // namespace
} // namespace veltram::test
