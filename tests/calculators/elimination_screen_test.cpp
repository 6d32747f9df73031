#include "calculators/elimination_screen.h"

#include "calculators/reminder_service.h"
#include "engine/ui/buttons.h"
#include "medications/medication_widgets.h"
#include "medications/peptide_journal.h"
#include "platform/files.h"
#include "routes/tool_registry.h"
#include "tests/support/await.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/screens_test.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/time_zone.h"
#include "widgets/tool_page.h"

namespace veltram::test {
namespace {

class EliminationScreenTest : public FormFixture {
protected:
    void SetUp() override {
        // Wednesday 4 March 2026, at noon: the scheme starts on Thursday at 09:00.
        clock->set(Instant::fromLocal(QDate(2026, 3, 4), QTime(12, 0)));
    }

    void openScreen() {
        openPage([this](QWidget*) {
            screen = new EliminationScreen(*journal);
            return screen;
        });
    }

    QStringList result() const { return textsUnder(visible("pk_result")); }
    QString status() const {
        auto* shown = qobject_cast<engine::Text*>(visible("reminderStatus"));
        return shown ? shown->text() : QString();
    }
    QString reminderFile() const { return paths->localData + "/reminders.json"; }
    bool enabled(const QString& key) const {
        QWidget* widget = visible(key);
        return widget && widget->isEnabled();
    }
    void closeTopPage() {
        navigator().topRoute()->close();
        settle();
    }

    ScopedTimeZone zone{"Europe/Berlin"};
    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    ScopedFakeClock clock;
    platform::ScopedService<PeptideJournal> journal;
    platform::ScopedService<MedicationViews, MedicationWidgets> views;
    platform::ScopedService<ToolRegistry> tools;
    EliminationScreen* screen = nullptr;
};

TEST_F(EliminationScreenTest, OpensWithOneRowTwentyWeeksAndTomorrowMorning) {
    openScreen();
    EXPECT_EQ(screen->start(), QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    EXPECT_TRUE(visible("pk_regimen_0"));
    EXPECT_FALSE(visible("pk_remove_0"));
    EXPECT_FALSE(visible("pk_result"));
    EXPECT_TRUE(findText(*window, "20 нед"));
    EXPECT_TRUE(findText(*window, "05.03.2026"));
    EXPECT_TRUE(visible("reminderHour_9"));
    EXPECT_TRUE(visible("reminderMinute_0"));
    EXPECT_FALSE(visible("cancelReminders"));
    saveScreenshot("elimination_open", *window);

    for (int added = 1; added < 6; ++added)
        tap("pk_add");
    EXPECT_TRUE(visible("pk_regimen_5"));
    EXPECT_TRUE(visible("pk_remove_0"));
    EXPECT_FALSE(enabled("pk_add"));
    tap("pk_remove_2");
    EXPECT_FALSE(visible("pk_regimen_2"));
    EXPECT_TRUE(enabled("pk_add"));
    EXPECT_TRUE(findText(*window, "Препарат 05"));
}

TEST_F(EliminationScreenTest, ANarrowWindowStretchesTheMainButtons) {
    openScreen();
    const auto width = [&](const QString& key) { return visible(key)->width(); };
    EXPECT_LT(width("pk_build"), width("pk_form") / 2);
    resize(420);
    EXPECT_EQ(width("pk_build"), width("pk_form"));
    EXPECT_EQ(width("pk_add"), width("pk_form"));
    saveScreenshot("elimination_narrow", *window);
}

TEST_F(EliminationScreenTest, BuildsThePlotAndForgetsItAtAnyEdit) {
    openScreen();
    tap("pk_build");
    EXPECT_TRUE(findText(*window, "Заполните поле"));
    EXPECT_FALSE(visible("pk_result"));

    type("pk_dose_0", "250");
    tap("pk_build");
    ASSERT_TRUE(visible("pk_result"));
    EXPECT_THAT(result(),
                testing::IsSupersetOf({"Динамика по схеме", "1. Тестостерон · Энантат",
                                       "Введений: 40 · ПП модели: 5 сут", "Ягодичная · Чередование",
                                       "Источник: Параметры модели Divarivu"}));
    EXPECT_TRUE(visible("pk_chart"));
    saveScreenshot("elimination_plot", *window);

    type("pk_dose_0", "200");
    EXPECT_FALSE(visible("pk_result"));
    tap("pk_build");
    choose("reminderHour_9", "07");
    EXPECT_FALSE(visible("pk_result"));
    EXPECT_EQ(screen->start(), QDateTime(QDate(2026, 3, 5), QTime(7, 0)));
    EXPECT_TRUE(visible("reminderHour_7"));

    choose("pk_end_0_20", "Неделя 10");
    choose("pk_start_0_1", "Неделя 10");
    choose("pk_weeks", "8 нед");
    EXPECT_TRUE(visible("pk_start_0_8"));
    EXPECT_TRUE(visible("pk_end_0_8"));
}

TEST_F(EliminationScreenTest, SharesAnOralRowWithItsOwnWords) {
    openScreen();
    type("pk_dose_0", "1");
    choose("pk_compound_0_Тестостерон", "Анастрозол");
    choose("pk_frequency_0_3.5d", "Каждый день");
    choose("pk_weeks", "2 нед");
    tap("pk_build");
    EXPECT_TRUE(findText(*window, "Приёмов: 14 · ПП модели: 46 ч"));
    tap("pk_share");
    const QString shared = textsUnder(navigator().topRoute()).join('|');
    EXPECT_THAT(shared.toStdString(),
                testing::HasSubstr("Начало периода — 05.03.2026, 09:00\n"
                                   "Длительность графика, недель — 2\n"
                                   "Расчётная модель. Мг относятся к введённой форме."));
    EXPECT_THAT(shared.toStdString(),
                testing::HasSubstr("Анастрозол · Таблетки\nРазовая доза — 1 мг\n"
                                   "Частота — Каждый день\nНедели схемы — 1–2\n"
                                   "Способ — Приём внутрь\n"
                                   "Период полувыведения модели — 46 ч\nПриёмов — 14\n"
                                   "Остаток к концу графика — "));
    EXPECT_THAT(shared.toStdString(), testing::Not(testing::HasSubstr("Начальная сторона")));
}

TEST_F(EliminationScreenTest, SavesTheSchemeToTheJournalUnderStableIds) {
    openScreen();
    type("pk_dose_0", "250");
    tap("pk_build");
    tap("pk_save_journal");
    // The medication journal opens on the plan just saved.
    ASSERT_TRUE(waitUntil([&] { return navigator().topRoute()->name() == "/peptides"; }));
    EXPECT_TRUE(findText(*navigator().topRoute(), "Дневник препаратов"));
    const QList<PeptidePlan> saved = await(journal->load());
    ASSERT_EQ(saved.size(), 1);
    const PeptidePlan& plan = saved[0];
    EXPECT_EQ(plan.kind(), TrackerKind::medication);
    EXPECT_EQ(plan.name(), "Тестостерон · Энантат");
    EXPECT_EQ(plan.dose(), 250);
    EXPECT_EQ(plan.halfLifeHours(), 5 * 24);
    EXPECT_EQ(plan.scheduleLabel(), "Каждые 3,5 дня · Ягодичная · Чередование");
    ASSERT_TRUE(plan.plannedDates());
    EXPECT_EQ(plan.plannedDates()->size(), 40);
    EXPECT_EQ(plan.plannedDates()->front().toLocal(), QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    EXPECT_EQ(plan.start(), plan.plannedDates()->front());

    closeTopPage();
    ASSERT_TRUE(visible("pk_save_journal"));
    ASSERT_TRUE(waitUntil([&] { return enabled("pk_save_journal"); }));
    tap("pk_save_journal");
    ASSERT_TRUE(waitUntil([&] { return navigator().topRoute()->name() == "/peptides"; }));
    EXPECT_TRUE(findText(*navigator().topRoute(), "Дневник препаратов"));
    closeTopPage();
    const QList<PeptidePlan> again = await(journal->load());
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].id(), plan.id());

    choose("pk_site_0_gluteal", "Бедро");
    tap("pk_build");
    ASSERT_TRUE(waitUntil([&] { return enabled("pk_save_journal"); }));
    tap("pk_save_journal");
    ASSERT_TRUE(waitUntil([&] { return navigator().topRoute()->name() == "/peptides"; }));
    EXPECT_TRUE(findText(*navigator().topRoute(), "Дневник препаратов"));
    const QList<PeptidePlan> moved = await(journal->load());
    ASSERT_EQ(moved.size(), 2);
    EXPECT_NE(moved[1].id(), plan.id());
}

TEST_F(EliminationScreenTest, SavesAndSwitchesOffTheReminders) {
    openScreen();
    tap("saveReminders");
    EXPECT_EQ(status(), "Заполните дозу в мг для каждого препарата");
    EXPECT_FALSE(platform::readFile(reminderFile()));

    type("pk_dose_0", "250");
    tap("saveReminders");
    ASSERT_TRUE(waitUntil([&] { return visible("cancelReminders"); }));
    EXPECT_EQ(status(), "Расписание сохранено на Windows — уведомления нужно включить отдельно в "
                        "приложении на Android");
    EXPECT_TRUE(visible("shareReminders"));
    EXPECT_TRUE(findText(*window, "Ближайшие напоминания"));
    EXPECT_TRUE(findText(*window, "05.03.2026 09:00 · Тестостерон · Энантат · 250 мг · "
                                  "Ягодичная · Левая сторона"));
    const auto reminders = ReminderService::instance();
    ASSERT_EQ(reminders->plans().size(), 1);
    EXPECT_EQ(reminders->plans()[0].id, 1000);
    EXPECT_EQ(reminders->plans()[0].events.size(), 40);
    EXPECT_TRUE(platform::readFile(reminderFile())->startsWith(R"([{"id":1000,)"));
    saveScreenshot("elimination_reminders", *window);

    tap("cancelReminders");
    ASSERT_TRUE(waitUntil([&] { return !visible("cancelReminders"); }));
    EXPECT_EQ(status(), "Напоминания отключены");
    EXPECT_FALSE(visible("shareReminders"));
    EXPECT_EQ(*platform::readFile(reminderFile()), "[]");
}

TEST_F(EliminationScreenTest, LeavesADamagedReminderFileAsItIs) {
    platform::createPrivateFolder(paths->localData);
    platform::writeFileAtomically(reminderFile(), "[{\"id\":\"1\"}]");
    openScreen();
    ASSERT_TRUE(waitUntil([&] { return !status().isEmpty(); }));
    EXPECT_EQ(status(), "Не удалось прочитать сохранённые напоминания");
    type("pk_dose_0", "250");
    tap("saveReminders");
    ASSERT_TRUE(waitUntil([&] { return !ReminderService::instance()->saving(); }));
    drainEvents();
    EXPECT_EQ(status(), "Не удалось прочитать сохранённые напоминания");
    EXPECT_EQ(*platform::readFile(reminderFile()), "[{\"id\":\"1\"}]");
}

} // namespace
} // namespace veltram::test
