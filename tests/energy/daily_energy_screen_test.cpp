/*
 * Drives the energy diary screen through its widget keys and checks each step twice: in the texts
 * it shows and in the day read back through the journal. The fixture sets time zone, clock, paths,
 * record scope and secure store before it creates the journals, so "today" is fixed at 10 March
 * 2025. A test first stores its data, then opens the screen, acts on it, waits until it is idle
 * and only then compares. Loading has separate phases, seen as busy(), measuring() and counting(),
 * and some tests hold one phase back to look at the screen in between. The later tests follow
 * keyboard focus and scroll position while the page's content changes.
 */
#include "energy/daily_energy_screen.h"

#include "data/browser_records.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/ancestor.h"
#include "engine/ui/text.h"
#include "tests/body/body_samples.h"
#include "tests/recovery/recovery_samples.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/screens_test.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/time_zone.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

// Matches the date of the fixture's clock, so a screen opened without an argument shows today,
// which is also the last day the diary lets a user reach.
const QDate march10(2025, 3, 10);

/// The journal's document in the store, read only once the test lets go of the gate.
class HeldMeasurementStorage final : public MeasurementStorage {
public:
    // The coroutine suspends before it touches the store, so a screen reading through it stays in
    // measuring() for as long as the gate is closed.
    Task<std::optional<QString>> read() override {
        co_await gate.task();
        co_return co_await stored.read();
    }
    // Writing and setting aside go straight through; only reading waits for the gate.
    Task<> write(QString text) override { return stored.write(std::move(text)); }
    Task<QString> setAside(QString text) override { return stored.setAside(std::move(text)); }
    Task<QString> setAsideSealed() override { return stored.setAsideSealed(); }

    // Public so that the test body can complete it while the journal is still waiting.
    Completer<> gate;

private:
    // Reads the same fake store as the fixture's own journal, so a measurement added through
    // `measurements` is what this one returns once the gate opens.
    SecureMeasurementStorage stored;
};

EnergyProfile storedProfile() {
    return EnergyProfile(
        {.sex = NutritionSex::male, .ageYears = 30, .heightCm = 180, .weightKg = 80});
}

class DailyEnergyScreenTest : public FormFixture {
protected:
    // Runs after the members below are built, so the fake clock already exists. Noon keeps the
    // date well clear of midnight.
    DailyEnergyScreenTest() { clock->set(instant("2025-03-10T12:00:00")); }

    // An empty date asks the screen for today. The home page goes in first so that popping the
    // screen has a page to return to.
    void openScreen(std::optional<QDate> date = march10, QSize size = {1100, 900}) {
        openPage(keyed("home"), size);
        pushPage(
            [this, date](QWidget*) {
                return new DailyEnergyScreen(date, std::nullopt, *journal, *measurements,
                                             *workouts);
            },
            "/energy");
        // Returns once the day and the measurements are in. The whole workout history may still be
        // counting, so a test that depends on it waits for counting() itself.
        waitIdle();
    }

    // Null both before a window exists and after the screen was popped, which is how tests check
    // that it has closed.
    DailyEnergyScreen* screen() const {
        return window ? window->findChild<DailyEnergyScreen*>() : nullptr;
    }

    // A missing screen does not count as idle, so this fails after a pop; tests that close the
    // screen wait for the snack bar or the stored day instead. ASSERT_TRUE leaves only this
    // helper, and the test body goes on after a timeout.
    void waitIdle() {
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return screen() && !screen()->busy() && !screen()->measuring(); }));
        settle();
    }

    // A widget that is not shown, or is no text, gives "(none)", so a comparison fails with a
    // readable value instead of dereferencing null.
    QString textOf(const QString& key) const {
        auto* text = qobject_cast<engine::Text*>(visible(key));
        return text ? text->text() : "(none)";
    }

    // Asks the journal and not the screen, so it proves what was saved. Without a record for the
    // date the result is empty, and tests that dereference it rely on a day with entries.
    std::optional<EnergyDay> stored(QDate date = march10) { return await(journal->readDay(date)); }

    // replaceDay takes the day the caller believes is stored and then the new one. The blank day
    // given here matches only a date without a record, so this is for first writes; later ones
    // pass *stored().
    void put(const EnergyDay& day) { await(journal->replaceDay(EnergyDay(day.date()), day)); }

    /// Types a number into the open number form and saves it.
    void enterNumber(const QString& key, const QString& text) {
        type(key, text);
        tap("energyFormSave");
        // A refused number leaves the form open and the screen idle, so the wait ends in that case
        // too and the caller can type again.
        waitIdle();
    }

    // Members are built from top to bottom and destroyed in reverse. The journals stand last, so
    // they start with zone, paths, scope, clock and store in place and are gone before those are
    // undone.
    ScopedTimeZone zone{"Europe/Berlin"};
    TemporaryAppPaths paths;
    ScopedRecordScope scope{"scope-a"};
    ScopedFakeClock clock;
    ScopedFakeClipboard clipboard;
    // Tests steer it through `records`, `damaged`, `failReads` and hold() to imitate broken
    // records, an unreachable store and slow writes.
    ScopedFakeSecureStore store;
    platform::ScopedService<DailyEnergyJournal> journal;
    platform::ScopedService<MeasurementJournal> measurements;
    platform::ScopedService<WorkoutJournal> workouts;
};

TEST_F(DailyEnergyScreenTest, AUserFillsInADayFinishesItAndSharesIt) {
    // A finished day before today gives the week a first value: the mean is 2400 over 1 counted
    // day, while today is still blank.
    put(EnergyDay(
        EnergyDay::Fields{.date = march10.addDays(-1), .intakeKcal = 2400, .isComplete = true}));
    openScreen(std::nullopt);
    EXPECT_EQ(textOf("energyDateLabel"), "Сегодня · 10.03.2025");
    // Today is the last day, so there is no step forward.
    EXPECT_FALSE(visible("energyNextDay")->isEnabled());
    EXPECT_EQ(textOf("energyTotalValue"), "—");
    EXPECT_EQ(textOf("energyBalanceValueNote"), "Нужны питание и оценка расхода");
    // A day without entries can be neither finished nor shared, so both controls are absent at
    // first.
    EXPECT_FALSE(visible("energyToggleComplete"));
    EXPECT_FALSE(visible("energyShare"));
    EXPECT_EQ(textOf("energyWeekMean"), "В среднем 2400 ккал в день · учтено 1 из 7 дней");

    tap("energyEditProfile");
    choose("energyProfileSex", "Мужской");
    type("energyProfileAge", "30");
    type("energyProfileHeight", "180");
    type("energyProfileWeight", "80");
    tap("energyFormSave");
    waitIdle();
    // The form's typed strings must arrive as the same numbers the helper builds directly, and be
    // stored rather than only shown.
    EXPECT_EQ(await(journal->readProfile()), storedProfile());
    EXPECT_EQ(textOf("energySourceStatus"), "Вес для расчёта — 80 кг · из профиля");

    tap("energyEditIntake");
    enterNumber("energyIntake", "2500");
    // The keyboard is back on the value that opened the form.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "energyEditIntake");
    tap("energyAddSleep");
    // The activity form has the forms' fixed content width, the dialog its insets around it.
    QWidget* dialog = nullptr;
    // Dialogs that are not visible may still be children of the window, so the loop keeps a
    // visible one.
    for (auto* panel : window->findChildren<engine::AlertDialog*>())
        dialog = panel->isVisible() ? panel : dialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->width(), 384 + 48);
    tap("energyActivityChoice:480");
    tap("energyFormSave");
    waitIdle();
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->intakeKcal(), 2500);
    EXPECT_EQ(stored()->activities(),
              QList{EnergyActivity({.kind = EnergyActivityKind::sleep, .minutes = 480})});
    EXPECT_EQ(textOf("energyIntakeValue"), "2500 ккал");
    // 480 minutes are 8 h, and the remaining 24 − 8 = 16 h are counted by the day's routine.
    EXPECT_EQ(textOf("energyMinutes"), "Записано 8 ч · по режиму 16 ч");
    EXPECT_EQ(visible("energyDayBar:2025-03-10")->toolTip(), "2500 ккал, день не завершён");
    // Today has an intake but is not finished, so the week shows a note about it and leaves it out
    // of the mean until the next step.
    EXPECT_TRUE(visible("energyWeekOpenNote"));

    tap("energyToggleComplete");
    waitIdle();
    EXPECT_TRUE(stored()->isComplete());
    EXPECT_EQ(textOf("energySummaryState"), "День завершён · расход приблизительный");
    EXPECT_EQ(visible("energyDayBar:2025-03-10")->toolTip(), "2500 ккал");
    // With today finished, the mean covers both days: (2400 + 2500) / 2 = 2450, with 2 of 7
    // counted.
    EXPECT_EQ(textOf("energyWeekMean"), "В среднем 2450 ккал в день · учтено 2 из 7 дней");
    EXPECT_FALSE(visible("energyWeekOpenNote"));
    saveScreenshot("energy_diary_day", *window);

    tap("energyShare");
    EXPECT_TRUE(findText(*window, "Энергия за день"));
    // The date line may be part of a longer text in the share dialog, so each text under the top
    // route is searched for it.
    bool found = false;
    for (const QString& text : textsUnder(navigator().topRoute()))
        found = found || text.contains("Энергия за сутки · 10.03.2025");
    EXPECT_TRUE(found);
}

TEST_F(DailyEnergyScreenTest, ADayThatCannotBeOpenedIsSaidAndSetAsideFromTheScreen) {
    // The record must lie under the key the journal itself builds for this date, or the screen
    // would find no record instead of a damaged one.
    const QString key = browserRecordKey(DailyEnergyJournal::dayKey(march10));
    store->records[key] = "sealed";
    store->damaged = {key};
    openScreen();
    ASSERT_TRUE(visible("energyLoadFailed"));
    EXPECT_EQ(textOf("energyFailure"),
              "Не удалось прочитать сохранённые данные дневника. Запись оставлена без изменений");

    tap("setDamagedAside");
    // Waits for the failure card to go before asking for idle, because the screen may still look
    // idle right after the tap.
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("energyLoadFailed") == nullptr; }));
    waitIdle();
    // The key it stays under is nothing a user can open.
    EXPECT_EQ(snackBar(), "Копия отложена в защищённом хранилище");
    // One record with the same sealed text remains while the day reads as none: the content was
    // kept under another key and the day's own key is free again.
    ASSERT_EQ(store->records.size(), 1u);
    EXPECT_EQ(store->records.begin()->second, "sealed");
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(DailyEnergyScreenTest, AStoreThatCannotBeReachedOffersOnlyToTryAgain) {
    // Here reading itself fails, and nothing is known to be wrong with the record. Setting it
    // aside is therefore not offered, only another try.
    store->failReads = true;
    openScreen();
    ASSERT_TRUE(visible("energyLoadFailed"));
    EXPECT_EQ(textOf("energyFailure"),
              "Не удалось открыть защищённое хранилище дневника. Попробуйте ещё раз");
    EXPECT_FALSE(visible("setDamagedAside"));
    // The store has to answer again before the retry, which then loads the day in the same screen.
    store->failReads = false;
    tap("energyRetry");
    waitIdle();
    EXPECT_FALSE(visible("energyLoadFailed"));
}

TEST_F(DailyEnergyScreenTest, AClearedValueComesBackAfterTheScreenHasClosed) {
    // The weight keeps the day from becoming blank when the intake is cleared, so a record remains
    // and stored() can be dereferenced below.
    put(EnergyDay(EnergyDay::Fields{.date = march10, .intakeKcal = 1800, .weightKg = 82}));
    openScreen();
    tap("energyEditIntake");
    tap("energyFormClear");
    waitIdle();
    EXPECT_EQ(stored()->intakeKcal(), std::nullopt);
    EXPECT_EQ(snackBar(), "Значение удалено");
    // The undo action belongs to the snack bar and must work without the screen that offered it.
    navigator().pop();
    settle();
    ASSERT_FALSE(screen());
    click(visible("snackBarAction"));
    // waitIdle() needs a screen, so the end of the undo is read from the snack bar.
    ASSERT_TRUE(QTest::qWaitFor([this] { return snackBar() == "Запись восстановлена"; }));
    EXPECT_EQ(stored()->intakeKcal(), 1800);
}

TEST_F(DailyEnergyScreenTest, AChangeByASecondWriterReloadsTheDayAndKeepsIt) {
    put(EnergyDay(EnergyDay::Fields{.date = march10, .intakeKcal = 1800}));
    openScreen();
    // Another device's day arrives through a second journal between the load and the edit.
    DailyEnergyJournal other;
    // Passing *stored() matches the record, so this write succeeds, while the open screen still
    // holds 1800 as the day it will compare against.
    await(other.replaceDay(*stored(),
                           EnergyDay(EnergyDay::Fields{.date = march10, .intakeKcal = 2100})));
    tap("energyEditIntake");
    enterNumber("energyIntake", "1900");
    // The save expects 1800 but finds 2100, so 1900 is refused and the screen takes over the newer
    // day.
    EXPECT_EQ(snackBar(), "День уже изменён. Проверьте записи и повторите правку.");
    EXPECT_EQ(stored()->intakeKcal(), 2100);
    EXPECT_EQ(screen()->day().intakeKcal(), 2100);
    EXPECT_EQ(textOf("energyIntakeValue"), "2100 ккал");

    // An undo after another change refuses and keeps the newer day.
    tap("energyEditIntake");
    tap("energyFormClear");
    waitIdle();
    // Clearing the only value left no record, so a blank day is the right expectation here. The
    // undo then expects that blank day, finds 5000 steps and gives up.
    await(other.replaceDay(EnergyDay(march10),
                           EnergyDay(EnergyDay::Fields{.date = march10, .walkingSteps = 5000})));
    click(visible("snackBarAction"));
    ASSERT_TRUE(QTest::qWaitFor([this] {
        return snackBar() == "Данные изменились. Возврат отменён, чтобы сохранить новые записи.";
    }));
    EXPECT_EQ(stored()->walkingSteps(), 5000);
}

TEST_F(DailyEnergyScreenTest, RemovingAnActivityOfTheViewLeavesTheOthersWhereTheyStand) {
    QList<EnergyActivity> activities;
    // Durations run from 10 to 25 minutes, so the entries differ, and they add up to 280, well
    // within a day.
    for (int index = 0; index < 16; ++index)
        activities.append(EnergyActivity(
            {.kind = index % 2 ? EnergyActivityKind::housework : EnergyActivityKind::walking,
             .minutes = 10 + index}));
    put(EnergyDay(EnergyDay::Fields{.date = march10, .activities = activities}));
    openScreen(march10, {1100, 700});
    // Workouts that land late could move the rows, so the whole history must be in before
    // positions are measured.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen()->counting(); }));
    settle();
    QScrollArea* page = scrollAreaAbove(visible("energyRoutineCard"));
    ASSERT_TRUE(page);
    // Entry 8 is brought to the top of the view. The entry removed later, 10, lies below it, so
    // the removal gives no reason for 8 to move.
    QWidget* top = scrollToTop(*page, [this] { return visible("energyActivity:8"); });
    ASSERT_TRUE(top);
    settle();
    const int before = topInView(visible("energyActivity:8"));
    ASSERT_GE(before, 0);

    // Keyboard focus needs an active window; without this the focus checks below could fail for
    // reasons outside the screen.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget* remove = visible("energyRemoveActivity:10");
    ASSERT_TRUE(wholeInView(remove));
    remove->setFocus(Qt::TabFocusReason);
    QTest::keyClick(remove, Qt::Key_Space);
    waitIdle();
    ASSERT_EQ(stored()->activities().size(), 15);
    EXPECT_EQ(topInView(visible("energyActivity:8")), before)
        << "the activity at the top of the view stays there";
    QWidget* focused = window->focusWidget();
    ASSERT_TRUE(focused);
    // Keys count positions, so after the removal the former entry 11 answers to 10 and takes the
    // focus.
    EXPECT_EQ(focused->objectName(), "energyRemoveActivity:10") << "the next activity's";
    EXPECT_TRUE(wholeInView(focused));
}

TEST_F(DailyEnergyScreenTest, JournalWorkoutsAreCorrectedOnlyInTheDay) {
    const WorkoutSession workout =
        finishedOn("2025-03-10T08:00:00", {lift("Жим лёжа", sets(4, 80, 8))}, 50min);
    storeWorkouts(paths->applicationSupport, {workout});
    await(journal->saveProfile(storedProfile()));
    openScreen();
    EXPECT_EQ(textOf("energyWorkoutState:" + workout.id()), "50 мин · Умеренная");
    // 24 h less the 50 minutes of the journal's workout leaves 23 h 10 min.
    EXPECT_EQ(textOf("energyMinutes"), "Записано 50 мин · по режиму 23 ч 10 мин");

    tap("energyWorkoutToggle:" + workout.id());
    waitIdle();
    EXPECT_TRUE(stored()->workoutOverrides().at(workout.id()).excluded());
    EXPECT_EQ(textOf("energyWorkoutState:" + workout.id()), "Исключена из расчёта");
    tap("energyWorkoutToggle:" + workout.id());
    waitIdle();
    // Taking back a plain exclusion leaves no correction, and so no record.
    EXPECT_EQ(stored(), std::nullopt);

    tap("energyWorkoutEdit:" + workout.id());
    EXPECT_EQ(textOf("energyActivityWorkout"), "Тренировка");
    choose("energyActivityIntensity", "Высокая");
    tap("energyFormSave");
    waitIdle();
    const WorkoutEnergyOverride corrected = stored()->workoutOverrides().at(workout.id());
    // Only the intensity was changed, so no minutes are stored and the duration keeps coming from
    // the workout journal.
    EXPECT_EQ(corrected.minutes(), std::nullopt);
    EXPECT_EQ(corrected.intensity(), EnergyIntensity::vigorous);
}

TEST_F(DailyEnergyScreenTest, EachDayShowsItsOwnWorkoutsOfTheHistoryReadOnce) {
    const WorkoutSession today =
        finishedOn("2025-03-10T08:00:00", {lift("Жим лёжа", sets(4, 80, 8))}, 50min);
    // Starts at 23:30 local time and lasts 60 minutes, so 30 minutes fall on 8 March and 30 on 9
    // March. The screen shows it on the 9th with its 30 minutes, and not on the 10th.
    const WorkoutSession night =
        finishedOn("2025-03-08T23:30:00", {lift("Присед", sets(3, 100, 5))}, 60min);
    const WorkoutSession earlier =
        finishedOn("2025-02-01T18:00:00", {lift("Тяга", sets(3, 120, 5))}, 40min);
    storeWorkouts(paths->applicationSupport, {today, night, earlier});
    await(journal->saveProfile(storedProfile()));
    openScreen();
    const auto shown = [this](const WorkoutSession& workout) {
        return visible("energyWorkout:" + workout.id()) != nullptr;
    };
    EXPECT_TRUE(shown(today));
    EXPECT_FALSE(shown(night));
    // A step to another day reads only the diary; the workouts come from the history read before.
    tap("energyPreviousDay");
    waitIdle();
    EXPECT_FALSE(shown(today));
    EXPECT_TRUE(shown(night));
    EXPECT_EQ(textOf("energyWorkoutState:" + night.id()), "30 мин · Умеренная");
    EXPECT_FALSE(shown(earlier));
}

TEST_F(DailyEnergyScreenTest, TheWholeHistoryLandsAfterTheDayAndHasTheLastWord) {
    const WorkoutSession today =
        finishedOn("2025-03-10T08:00:00", {lift("Жим лёжа", sets(4, 80, 8))}, 50min);
    storeWorkouts(paths->applicationSupport, {today});
    // A damaged file that names a start long before the day: only the whole history reads it.
    platform::writeFileAtomically(
        paths->applicationSupport + '/' + browserRecordKey("workouts-v1") + "/session-"
            + contentKey("damaged") + ".json",
        R"({"startedAt":"2024-01-01T10:00:00.000Z","finishedAt":"2024-01-01T11:00:00.000Z",)");
    openScreen();
    // The warning comes only from the full read, so idle is not enough to wait for. Today's
    // workout must survive that second result.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen()->counting(); }));
    settle();
    EXPECT_FALSE(visible("energyCounting"));
    EXPECT_TRUE(visible("energyWorkout:" + today.id()));
    EXPECT_EQ(textOf("energySourceWarnings"), "Часть тренировок недоступна.");
}

TEST_F(DailyEnergyScreenTest, TheDaysWeightComesFirstThenTheMeasurementThenTheProfile) {
    await(journal->saveProfile(storedProfile()));
    await(measurements->add(given(march10.addDays(-2), 77.5)));
    openScreen();
    EXPECT_EQ(textOf("energySourceStatus"), "Вес для расчёта — 77,5 кг · из замеров");
    tap("energyEditWeight");
    // Just below the lower limit of 30 kg, typed with a decimal comma: the form must refuse it and
    // stay open for the next number.
    enterNumber("energyWeight", "29,9");
    EXPECT_TRUE(visible("energyNumberForm"));
    enterNumber("energyWeight", "78,4");
    EXPECT_EQ(textOf("energySourceStatus"), "Вес для расчёта — 78,4 кг · введён за день");
    EXPECT_EQ(stored()->weightKg(), 78.4);
}

TEST_F(DailyEnergyScreenTest, TheDayShowsBeforeTheMeasurementsAndTheirWeightFollows) {
    await(journal->saveProfile(storedProfile()));
    await(measurements->add(given(march10.addDays(-2), 77.5)));
    // Shared, so the test can still reach the gate after the journal has received the storage.
    const auto storage = std::make_shared<HeldMeasurementStorage>();
    MeasurementJournal held(storage);
    openPage(keyed("home"), {1100, 900});
    pushPage(
        [&](QWidget*) {
            return new DailyEnergyScreen(march10, std::nullopt, *journal, held, *workouts);
        },
        "/energy");
    // Waits for busy() alone. waitIdle() also waits for the measurements, which cannot arrive
    // while the gate is closed.
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen() && !screen()->busy(); }));
    settle();
    EXPECT_TRUE(screen()->measuring());
    EXPECT_TRUE(visible("energyCounting"));
    // Until the measurement is read, the profile's 80 kg stands in, and the day can already be
    // edited.
    EXPECT_EQ(textOf("energySourceStatus"), "Вес для расчёта — 80 кг · из профиля");
    EXPECT_TRUE(visible("energyEditIntake")->isEnabled());

    storage->gate.complete();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !screen()->measuring() && !screen()->counting(); }));
    settle();
    EXPECT_FALSE(visible("energyCounting"));
    EXPECT_EQ(textOf("energySourceStatus"), "Вес для расчёта — 77,5 кг · из замеров");
}

TEST_F(DailyEnergyScreenTest, MoreThanADayWithTheJournalIsRefusedOnlyWhenAnEditAddsToIt) {
    // The journal's 100 minutes count towards the day without being part of the stored record, so
    // the diary alone cannot see the overrun.
    storeWorkouts(paths->applicationSupport,
                  {finishedOn("2025-03-10T18:00:00", {lift("Жим", sets(3))}, 100min)});
    const auto sleep = [](qint64 minutes) {
        return EnergyActivity({.kind = EnergyActivityKind::sleep, .minutes = minutes});
    };
    put(EnergyDay(EnergyDay::Fields{.date = march10, .activities = {sleep(1300)}}));
    openScreen();
    tap("energyActivity:0");
    // 1300 + 100 fits into 1440 minutes, but 1400 + 100 = 1500 does not, and the edit makes the
    // day longer, so it is refused.
    type("energyActivityMinutes", "1400");
    tap("energyFormSave");
    waitIdle();
    EXPECT_EQ(snackBar(),
              "За день получилось больше 24 часов. Проверьте длительность занятий и шаги.");
    EXPECT_EQ(stored()->activities(), QList{sleep(1300)});

    // Already above a day with the journal's 100 minutes, a day that comes down is stored.
    DailyEnergyJournal other;
    await(other.replaceDay(
        *stored(), EnergyDay(EnergyDay::Fields{.date = march10, .activities = {sleep(1400)}})));
    // Loads the second writer's day; otherwise the next save would be refused as a conflict and
    // not judged by its minutes.
    tap("energyRefresh");
    waitIdle();
    tap("energyActivity:0");
    // 1360 + 100 = 1460 is still above 1440 but less than the 1500 before, so a user can shorten
    // such a day step by step.
    type("energyActivityMinutes", "1360");
    tap("energyFormSave");
    waitIdle();
    EXPECT_EQ(stored()->activities(), QList{sleep(1360)});
}

TEST_F(DailyEnergyScreenTest, ASaveUnderWayEndsAfterTheScreenHasClosed) {
    openScreen();
    // Taken after the screen has loaded, so it is the save that gets stuck.
    const Completer<> gate = store->hold();
    tap("energyEditIntake");
    type("energyIntake", "2200");
    tap("energyFormSave");
    // Busy, the screen takes no other change while the store waits.
    EXPECT_TRUE(screen()->busy());
    EXPECT_FALSE(visible("energyEditIntake")->isEnabled());
    navigator().pop();
    settle();
    ASSERT_FALSE(screen());
    // Holding ends before the gate opens, so the reads made by stored() in the wait below are not
    // held as well.
    store->stopHolding();
    gate.complete();
    ASSERT_TRUE(QTest::qWaitFor([this] { return stored().has_value(); }));
    EXPECT_EQ(stored()->intakeKcal(), 2200);
    // The save finishes without a message, since the screen it belonged to is gone.
    EXPECT_EQ(snackBar(), QString());
}

TEST_F(DailyEnergyScreenTest, DaysBeyondTheDiaryOpenItsEnds) {
    openScreen(QDate(2030, 1, 1));
    // A date after today is brought back to today, and one before 2000 to 1 January 2000, where
    // only the step forward remains.
    EXPECT_EQ(screen()->date(), march10);
    navigator().pop();
    settle();
    pushPage(
        [this](QWidget*) {
            return new DailyEnergyScreen(QDate(1999, 5, 5), std::nullopt, *journal, *measurements,
                                         *workouts);
        },
        "/energy");
    waitIdle();
    EXPECT_EQ(screen()->date(), QDate(2000, 1, 1));
    EXPECT_FALSE(visible("energyPreviousDay")->isEnabled());
    tap("energyNextDay");
    waitIdle();
    EXPECT_EQ(screen()->date(), QDate(2000, 1, 2));
}

/// The key of the control, or of the field it edits.
QString keyOf(const QWidget* control) {
    // Focus can sit on an unnamed inner widget of a field, so the search climbs to the nearest
    // parent with a name. Without one the key is empty.
    while (control && control->objectName().isEmpty())
        control = control->parentWidget();
    return control ? control->objectName() : QString();
}

/// The keys of the controls that Tab goes through from the day's first control to its last.
QStringList tabOrder(QWidget* first, const QString& last) {
    QStringList keys;
    first->setFocus(Qt::TabFocusReason);
    // The limit of 60 steps ends a walk in which Tab circles without reaching `last`; the list
    // then differs from the expected one and the test fails instead of hanging.
    for (int step = 0; step < 60 && QApplication::focusWidget(); ++step) {
        QWidget* focusedNow = QApplication::focusWidget();
        keys.append(keyOf(focusedNow));
        if (keys.last() == last)
            break;
        QTest::keyClick(focusedNow, Qt::Key_Tab);
    }
    return keys;
}

TEST_F(DailyEnergyScreenTest, TheKeyboardGoesThroughTheWholeDayInReadingOrder) {
    const WorkoutSession workout =
        finishedOn("2025-03-09T08:00:00", {lift("Жим лёжа", sets(4, 80, 8))}, 50min);
    storeWorkouts(paths->applicationSupport, {workout});
    await(journal->saveProfile(storedProfile()));
    put(EnergyDay(EnergyDay::Fields{
        .date = march10.addDays(-2),
        .activities = {EnergyActivity({.kind = EnergyActivityKind::sleep, .minutes = 420})}}));
    put(EnergyDay(EnergyDay::Fields{
        .date = march10.addDays(-1),
        .intakeKcal = 2400,
        .activities = {EnergyActivity({.kind = EnergyActivityKind::strength, .minutes = 30})}}));
    // 9 March is not the last day, so the step forward is enabled and takes its turn in the Tab
    // order. At 600 pixels the walk also has to pass controls outside the view.
    openScreen(march10.addDays(-1), {1100, 600});
    // The order follows the page from the date row to the week's chart, whose seven bars end with
    // the open day: 3 to 9 March.
    const QStringList expected{
        "energyPreviousDay",
        "energyPickDate",
        "energyNextDay",
        "energyEditIntake",
        "energyToggleComplete",
        "energyShare",
        "energyEditProfile",
        "energyEditWeight",
        "energyRoutine",
        "energyReuseRoutine",
        "energyActivity:0",
        "energyRemoveActivity:0",
        "energyAddActivity",
        "energyAddSleep",
        "energyEditSteps",
        "energyWorkoutEdit:" + workout.id(),
        "energyWorkoutToggle:" + workout.id(),
        "energyManualStrength",
        "energyDayBar:2025-03-03",
        "energyDayBar:2025-03-04",
        "energyDayBar:2025-03-05",
        "energyDayBar:2025-03-06",
        "energyDayBar:2025-03-07",
        "energyDayBar:2025-03-08",
        "energyDayBar:2025-03-09",
        "energyCompendium",
    };
    EXPECT_EQ(tabOrder(visible("energyPreviousDay"), "energyCompendium"), expected);
}

/// Scrolls the page so that `control` stands in the middle of its view, and gives it the keyboard.
int focusInTheMiddle(QWidget* control) {
    auto* page = engine::findAncestor<QScrollArea>(control);
    // Measured in the page's content and not in the view, so the result does not depend on how far
    // the page is scrolled already.
    const int top = control->mapTo(page->widget(), QPoint()).y();
    // The scroll bar limits the value to its range: with a view 500 high, a control at 700 gives
    // 450, and one at 100 asks for −150 and gets 0.
    page->verticalScrollBar()->setValue(top - page->viewport()->height() / 2);
    control->setFocus(Qt::TabFocusReason);
    // Read back after the focus change, so it holds the limited value and whatever scrolling the
    // focus itself caused.
    return page->verticalScrollBar()->value();
}

// Looks the page up from the control each time, because an update may have replaced the widgets
// held before.
int scrolledTo(const QWidget* control) {
    return engine::findAncestor<QScrollArea>(control)->verticalScrollBar()->value();
}

TEST_F(DailyEnergyScreenTest, MeasurementsThatLandUnderTheUsersHandLeaveTheKeyboardAndTheView) {
    await(journal->saveProfile(storedProfile()));
    await(measurements->add(given(march10.addDays(-2), 77.5)));
    put(EnergyDay(EnergyDay::Fields{
        .date = march10,
        .activities = {EnergyActivity({.kind = EnergyActivityKind::walking, .minutes = 40})}}));
    // Controls of the first screenful and of the parts below it.
    for (const QString key : {"energyEditWeight", "energyAddActivity", "energyEditSteps"}) {
        const auto storage = std::make_shared<HeldMeasurementStorage>();
        MeasurementJournal held(storage);
        openPage(keyed("home"), {1100, 560});
        pushPage(
            [&](QWidget*) {
                return new DailyEnergyScreen(march10, std::nullopt, *journal, held, *workouts);
            },
            "/energy");
        ASSERT_TRUE(QTest::qWaitFor([this] { return screen() && !screen()->busy(); }));
        settle();
        ASSERT_TRUE(screen()->measuring());
        ASSERT_TRUE(visible(key)) << key.toStdString();
        // Above 0 means the page really is scrolled. At 0 an update that jumps to the top would go
        // unnoticed.
        const int view = focusInTheMiddle(visible(key));
        ASSERT_GT(view, 0) << key.toStdString();

        storage->gate.complete();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !screen()->measuring(); }));
        settle();
        EXPECT_EQ(textOf("energySourceStatus"), "Вес для расчёта — 77,5 кг · из замеров");
        EXPECT_EQ(focused(), key);
        // Looked up again by key, since the widget from before the update may no longer exist.
        ASSERT_TRUE(visible(key)) << key.toStdString();
        EXPECT_EQ(scrolledTo(visible(key)), view) << key.toStdString();
        // Closes the screen while this round's journal, to which it holds a reference, is still
        // alive; the next round opens a new window.
        window.reset();
    }
}

TEST_F(DailyEnergyScreenTest, AnEditFromTheKeyboardKeepsItOnTheControlAndTheViewWhereItStands) {
    const WorkoutSession workout =
        finishedOn("2025-03-10T08:00:00", {lift("Жим лёжа", sets(4, 80, 8))}, 50min);
    storeWorkouts(paths->applicationSupport, {workout});
    await(journal->saveProfile(storedProfile()));
    openScreen(march10, {1100, 560});
    const QString toggle = "energyWorkoutToggle:" + workout.id();
    ASSERT_TRUE(visible(toggle));
    const int view = focusInTheMiddle(visible(toggle));
    ASSERT_GT(view, 0);

    // Space goes to the focused toggle as from a user. The change alters its own card, and focus
    // and scroll value must come through that.
    QTest::keyClick(visible(toggle), Qt::Key_Space);
    waitIdle();
    EXPECT_TRUE(stored()->workoutOverrides().at(workout.id()).excluded());
    EXPECT_EQ(textOf("energyWorkoutState:" + workout.id()), "Исключена из расчёта");
    EXPECT_EQ(focused(), toggle);
    ASSERT_TRUE(visible(toggle));
    EXPECT_EQ(scrolledTo(visible(toggle)), view);
}

TEST_F(DailyEnergyScreenTest, AtLargeTextTheCardsStack) {
    put(EnergyDay(EnergyDay::Fields{.date = march10, .intakeKcal = 2300, .isComplete = true}));
    await(journal->saveProfile(storedProfile()));
    for (const qreal scale : {1.0, 2.0}) {
        // Set before the screen is opened, so its first layout already uses the scale, and still
        // in force when the window is closed below.
        const ScopedTextScale textScale(scale);
        openScreen(march10, {1000, 800});
        QWidget* intake = visible("energyIntakeValue");
        QWidget* total = visible("energyTotalValue");
        ASSERT_TRUE(intake && total);
        // Both rectangles are in window coordinates. Equal tops mean the cards share a row,
        // expected at scale 1 and no longer at 2.
        const bool sideBySide = rectIn(*window, intake).top() == rectIn(*window, total).top();
        EXPECT_EQ(sideBySide, scale == 1.0) << scale;
        saveScreenshot(QString("energy_diary_scale_%1").arg(scale), *window);
        window.reset();
    }
}

} // namespace
} // namespace veltram::test
