#include "recovery/recovery_screen.h"

#include "data/browser_records.h"
#include "data/journal_documents_native.h"
#include "engine/ui/box.h"
#include "engine/ui/buttons.h"
#include "engine/ui/lazy_list.h"
#include "engine/ui/text.h"
#include "recovery/recovery_chart.h"
#include "recovery/recovery_journal.h"
#include "tests/recovery/recovery_samples.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/screens_test.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/time_zone.h"
#include "tests/support/widgets.h"
#include "workouts/workout_journal.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTest>

namespace veltram::test {
namespace {

const QDate march10(2025, 3, 10);

class RecoveryScreenTest : public FormFixture {
protected:
    RecoveryScreenTest() { clock->set(instant("2025-03-10T12:00:00")); }

    void openScreen(QDate date = march10, QSize size = {1200, 900}) {
        openPage(keyed("home"), size);
        pushPage(
            [this, date](QWidget*) { return new RecoveryScreen(date, *journal, diary, *workouts); },
            "/recovery");
        waitLoaded();
    }

    RecoveryScreen* screen() const {
        return window ? window->findChild<RecoveryScreen*>() : nullptr;
    }

    void waitLoaded() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return screen() && screen()->series(); }));
        settle();
    }

    /// Waits until the form has closed and the screen has loaded again.
    void waitClosed() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !visible("recoveryCheckin"); }));
        // The screen starts its new load once the form's route has gone.
        settle();
        waitLoaded();
    }

    /// Waits until the form says why it refused.
    QString refusal() const {
        if (!QTest::qWaitFor([this] { return visible("recovery-error"); }))
            return "(none)";
        return textOf("recovery-error");
    }

    QString textOf(const QString& key) const {
        auto* text = qobject_cast<engine::Text*>(visible(key));
        return text ? text->text() : "(none)";
    }

    QList<RecoveryEntry> stored(QDate from = march10.addDays(-30), QDate to = march10) {
        return await(journal->readDays(from, to));
    }

    /// Opens the form from the day card, gives it a score and, when given, a typed sleep.
    void checkIn(int score, std::optional<std::pair<QString, QString>> sleep = {}) {
        tap("recovery-checkin");
        ASSERT_TRUE(visible("recoveryCheckin"));
        tap("recovery-score-" + QString::number(score));
        if (sleep) {
            tap("recovery-manual");
            type("recovery-hours", sleep->first);
            type("recovery-minutes", sleep->second);
        }
        tap("recovery-save");
        waitClosed();
    }

    ScopedTimeZone zone{"Europe/Berlin"};
    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    ScopedFakeClock clock;
    ScopedFakeClipboard clipboard;
    platform::ScopedService<RecoveryJournal> journal;
    platform::ScopedService<WorkoutJournal> workouts;
    FakeEnergyDiary diary;
};

TEST_F(RecoveryScreenTest, ThreeDaysOfCheckInsGiveTheChartTheComparisonsAndTheSummary) {
    storeWorkouts(paths->applicationSupport,
                  {finishedOn("2025-03-07T18:00:00", {lift("Жим лёжа", sets(4, 100, 8))}),
                   finishedOn("2025-03-09T18:00:00", {lift("Жим лёжа", sets(5, 100, 6))})});
    openScreen();
    EXPECT_EQ(textOf("recovery-day-score"), "—");
    // Only the workouts are there: the series has data, and the day card asks how today is.
    EXPECT_TRUE(findText(*window, "Как вы сегодня?"));
    EXPECT_FALSE(visible("recovery-today"));

    checkIn(4, std::pair{QString("7"), QString("30")});
    waitLoaded();
    EXPECT_EQ(snackBar(), "Данные обновлены");
    EXPECT_EQ(stored(), QList{RecoveryEntry(march10, 4, 450)});
    EXPECT_EQ(textOf("recovery-day-score"), "Хорошо · 4 из 5");
    EXPECT_EQ(textOf("recovery-day-sleep"), "7 ч 30 мин");
    EXPECT_TRUE(findText(*window, "Сон указан вручную"));
    EXPECT_TRUE(visible("recovery-checkin"));
    EXPECT_TRUE(findText(*window, "Изменить отметку"));

    // The chart moves the end of the period to an earlier day.
    tap("recovery-earlier");
    EXPECT_EQ(textOf("recovery-chart-day"), "9 мар 2025");
    EXPECT_EQ(textOf("recovery-chart-sets-value"), "5");
    // Narrowed live, the date keeps its whole width above the two buttons.
    for (const int width : {700, 360}) {
        resize(width, 900);
        settle();
        auto* day = qobject_cast<engine::Text*>(visible("recovery-chart-day"));
        ASSERT_NE(day, nullptr);
        EXPECT_GE(day->width(), day->sizeHint().width()) << width;
        // The buttons below it, halved, are as high as their wrapped labels need.
        for (const QString key : {"recovery-earlier", "recovery-later"}) {
            QWidget* button = visible(key);
            ASSERT_NE(button, nullptr) << key.toStdString();
            EXPECT_GE(button->height(), engine::heightOf(button, button->width()))
                << key.toStdString() << " at " << width;
        }
        saveScreenshot("recovery_chart_" + QString::number(width), *window);
    }
    resize(1200, 900);
    settle();
    tap("recovery-open-day");
    waitLoaded();
    EXPECT_EQ(screen()->date(), QDate(2025, 3, 9));
    EXPECT_TRUE(visible("recovery-today"));
    EXPECT_TRUE(findText(*window, "Отметка за 9 мар"));
    EXPECT_EQ(screen()->findChild<RecoveryChart*>()->selected(), 27);
    checkIn(2, std::pair{QString("5"), QString("")});
    waitLoaded();

    tap("recovery-date");
    auto* picker = qobject_cast<QCalendarWidget*>(visible("recovery-date-picker"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->maximumDate(), march10);
    picker->setSelectedDate(QDate(2025, 3, 8));
    tap("recovery-date-choose");
    waitLoaded();
    checkIn(3);
    waitLoaded();
    EXPECT_EQ(stored(),
              (QList{RecoveryEntry(QDate(2025, 3, 8), 3), RecoveryEntry(QDate(2025, 3, 9), 2, 300),
                     RecoveryEntry(march10, 4, 450)}));

    tap("recovery-today");
    waitLoaded();
    EXPECT_EQ(screen()->date(), march10);
    tap("recovery-days-7");
    waitLoaded();
    EXPECT_EQ(screen()->series()->dayCount(), 7);
    EXPECT_TRUE(visible("recovery-comparisons"));
    EXPECT_TRUE(findText(*window, "Подходящих дней · 2 из 6. Нужны обе записи за каждую дату."));
    EXPECT_EQ(textOf("recovery-lift"), "Жим лёжа · 100 кг");
    saveScreenshot("recovery_three_days", *window);

    tap("recovery-share");
    tap("copyForTelegram");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !clipboard->text.isEmpty(); }));
    EXPECT_EQ(clipboard->text,
              "Восстановление · 4 мар 2025 — 10 мар 2025\n\n"
              "10 мар 2025\nСон · 7 ч 30 мин\nСамочувствие · 4 из 5\n\n"
              "9 мар 2025\nСон · 5 ч\nСамочувствие · 2 из 5\nРабочие подходы · 5\n\n"
              "8 мар 2025\nСамочувствие · 3 из 5\n\n"
              "7 мар 2025\nРабочие подходы · 4");
}

TEST_F(RecoveryScreenTest, NothingRecordedShowsTheDayCardAndTheHintOnly) {
    openScreen(march10.addDays(5));
    EXPECT_EQ(screen()->date(), march10);
    EXPECT_TRUE(visible("recovery-day"));
    EXPECT_TRUE(visible("recovery-hint"));
    EXPECT_FALSE(visible("recovery-chart"));
    EXPECT_FALSE(visible("recovery-comparisons"));
    EXPECT_FALSE(visible("recovery-share"));
    EXPECT_TRUE(findText(*window, "Отметить самочувствие"));
}

TEST_F(RecoveryScreenTest, TheFormRefusesWhatItCannotStoreAndStaysOpen) {
    openScreen();
    tap("recovery-checkin");
    tap("recovery-save");
    EXPECT_EQ(textOf("recovery-error"), "Выберите оценку от 1 до 5");
    tap("recovery-score-5");
    EXPECT_FALSE(visible("recovery-error"));
    tap("recovery-manual");
    type("recovery-hours", "24");
    type("recovery-minutes", "01");
    tap("recovery-save");
    EXPECT_EQ(textOf("recovery-error"),
              "Укажите часы от 0 до 24 и минуты от 0 до 59. Всего не больше суток.");
    EXPECT_TRUE(visible("recoveryCheckin"));
    EXPECT_EQ(stored(), QList<RecoveryEntry>());
    type("recovery-minutes", "");
    tap("recovery-save");
    waitClosed();
    EXPECT_EQ(stored(), QList{RecoveryEntry(march10, 5, 1440)});
}

TEST_F(RecoveryScreenTest, TheKeyboardIsBackOnTheCheckInButtonAfterSaving) {
    openScreen();
    checkIn(4);
    // The day's card was built anew; its button has the focus the former one had.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "recovery-checkin");
    EXPECT_TRUE(findText(*window, "Изменить отметку"));
}

TEST_F(RecoveryScreenTest, AnUnconfirmedDiarySleepIsOfferedAndConfirmed) {
    diary.days = {energyDay(march10, {360}, false)};
    openScreen();
    EXPECT_EQ(textOf("recovery-day-sleep"), "Не подтверждён");
    EXPECT_TRUE(
        findText(*window, "Подтвердите сон в отметке или завершите день в дневнике энергии."));
    tap("recovery-checkin");
    EXPECT_EQ(textOf("recovery-sleep"),
              "Незавершённый день · 6 ч. Подтвердите сон, чтобы учесть его.");
    saveScreenshot("recovery_checkin", *window);
    tap("recovery-confirm");
    EXPECT_FALSE(visible("recovery-confirm"));
    auto* hours = qobject_cast<engine::TextField*>(visible("recovery-hours"));
    ASSERT_TRUE(hours);
    EXPECT_EQ(hours->text(), "6");
    tap("recovery-score-3");
    tap("recovery-save");
    waitClosed();
    EXPECT_EQ(stored(), QList{RecoveryEntry(march10, 3, 360)});
    EXPECT_EQ(textOf("recovery-day-sleep"), "6 ч");
}

TEST_F(RecoveryScreenTest, ADeletedCheckInComesBackAfterLeavingTheScreen) {
    await(journal->replace(std::nullopt, RecoveryEntry(march10, 4, 420)));
    openScreen();
    tap("recovery-checkin");
    tap("recovery-delete");
    EXPECT_TRUE(findText(*window, "Удалить отметку?"));
    tap("dialogCancel");
    EXPECT_TRUE(visible("recoveryCheckin"));
    EXPECT_EQ(stored().size(), 1);
    tap("recovery-delete");
    tap("dialogConfirm");
    waitClosed();
    EXPECT_EQ(stored(), QList<RecoveryEntry>());
    EXPECT_EQ(snackBar(), "Отметка удалена");

    navigator().maybePop();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen(); }));
    auto* undo = findText(*window, "Вернуть");
    ASSERT_TRUE(undo);
    click(undo);
    ASSERT_TRUE(QTest::qWaitFor([this] { return snackBar() == "Запись восстановлена"; }));
    EXPECT_EQ(stored(), QList{RecoveryEntry(march10, 4, 420)});
}

TEST_F(RecoveryScreenTest, AnUndoIsRefusedOnceTheDayWasRecordedAnew) {
    await(journal->replace(std::nullopt, RecoveryEntry(march10, 4)));
    openScreen();
    tap("recovery-checkin");
    tap("recovery-delete");
    tap("dialogConfirm");
    waitClosed();
    await(journal->replace(std::nullopt, RecoveryEntry(march10, 1)));
    click(findText(*window, "Вернуть"));
    ASSERT_TRUE(QTest::qWaitFor([this] {
        return snackBar() == "Данные изменились. Возврат отменён, чтобы сохранить новые записи.";
    }));
    EXPECT_EQ(stored(), QList{RecoveryEntry(march10, 1)});
}

TEST_F(RecoveryScreenTest, AProfileChangeDuringASaveWritesOnlyTheFirstProfile) {
    openScreen();
    // Another operation holds the journal, so the save waits for it.
    engine::Completer<> release;
    const JournalDocuments documents(browserRecordKey(RecoveryJournal::folderName), true);
    const Task<> holding = documents.exclusive([release] { return release.task(); });
    tap("recovery-checkin");
    tap("recovery-score-5");
    tap("recovery-save");
    EXPECT_TRUE(findText(*window, "Сохраняем…"));
    const int reads = diary.reads;

    setActiveRecordScope("0123456789abcdef");
    release.complete();
    await(holding);
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("recovery-profile-changed"); }));
    settle();
    EXPECT_FALSE(visible("recovery-day"));
    EXPECT_EQ(diary.reads, reads);
    EXPECT_EQ(stored(), QList<RecoveryEntry>()); // nothing in the new profile
    setActiveRecordScope({});
    EXPECT_EQ(stored(), QList{RecoveryEntry(march10, 5)});
}

TEST_F(RecoveryScreenTest, AProfileChangeBeforeASaveIsRefusedInTheForm) {
    openScreen();
    tap("recovery-checkin");
    tap("recovery-score-2");
    setActiveRecordScope("0123456789abcdef");
    tap("recovery-save");
    EXPECT_EQ(textOf("recovery-error"), "Данные изменились. Закройте форму и обновите экран.");
    EXPECT_EQ(stored(), QList<RecoveryEntry>());
    setActiveRecordScope({});
    EXPECT_EQ(stored(), QList<RecoveryEntry>());
}

TEST_F(RecoveryScreenTest, ACheckInChangedElsewhereIsRefusedAndTheInputKept) {
    await(journal->replace(std::nullopt, RecoveryEntry(march10, 4)));
    openScreen();
    tap("recovery-checkin");
    tap("recovery-score-5");
    await(journal->replace(RecoveryEntry(march10, 4), RecoveryEntry(march10, 1)));
    tap("recovery-save");
    EXPECT_EQ(refusal(), "Данные изменились. Закройте форму и обновите экран.");
    EXPECT_TRUE(visible("recovery-score-5")->property("checked").toBool());
    EXPECT_EQ(stored(), QList{RecoveryEntry(march10, 1)});
}

TEST_F(RecoveryScreenTest, ASyncImportReloadsAndOnlyTheNewestLoadIsShown) {
    openScreen();
    EXPECT_EQ(textOf("recovery-day-score"), "—");
    // The first reload waits in the diary; a second one overtakes it.
    engine::Completer<> first;
    diary.held = {first};
    await(journal->replace(std::nullopt, RecoveryEntry(march10, 3)));
    importedRecords().setValue(importedRecords().value() + 1);
    EXPECT_TRUE(visible("recovery-loading"));
    EXPECT_FALSE(visible("recovery-refresh")->isEnabled());
    await(journal->replace(RecoveryEntry(march10, 3), RecoveryEntry(march10, 5)));
    importedRecords().setValue(importedRecords().value() + 1);
    waitLoaded();
    EXPECT_EQ(textOf("recovery-day-score"), "Отлично · 5 из 5");
    first.complete();
    settle();
    drainEvents();
    EXPECT_EQ(textOf("recovery-day-score"), "Отлично · 5 из 5");
    EXPECT_TRUE(visible("recovery-refresh")->isEnabled());
}

TEST_F(RecoveryScreenTest, UnreadableSourcesAreNamedAndTheRestShown) {
    await(journal->replace(std::nullopt, RecoveryEntry(march10, 4)));
    storeUnreadableWorkout(paths->applicationSupport);
    diary.failing = true;
    openScreen(march10, {600, 900});
    EXPECT_EQ(textOf("recovery-missing-text"),
              "Не удалось прочитать — история тренировок, сон из дневника энергии. Исходные "
              "записи сохранены.");
    EXPECT_FALSE(visible("recovery-results"));
    EXPECT_TRUE(visible("recovery-comparisons"));
    EXPECT_TRUE(visible("recovery-day"));
    EXPECT_EQ(textOf("recovery-chart-sets-value"), "—");
    EXPECT_TRUE(findText(*window, "История недоступна"));
    saveScreenshot("recovery_missing", *window);

    diary.failing = false;
    tap("recovery-retry");
    waitLoaded();
    EXPECT_EQ(textOf("recovery-missing-text"),
              "Не удалось прочитать — история тренировок. Исходные записи сохранены.");
}

TEST_F(RecoveryScreenTest, TheComparisonsShowBothGroupsWithTheirMeans) {
    const std::pair<int, int> days[] = {{360, 4}, {390, 3}, {360, 4}, {420, 4}, {450, 4}, {480, 4}};
    QList<WorkoutSession> workouts;
    for (int i = 0; i < 6; ++i) {
        const QDate day = march10.addDays(i - 5);
        await(journal->replace(std::nullopt, RecoveryEntry(day, days[i].second, days[i].first)));
        workouts.append(finishedOn(day.toString(Qt::ISODate) + "T07:00:00",
                                   {lift("Присед", sets(3, 80, 6 + i % 3))}));
    }
    storeWorkouts(paths->applicationSupport, workouts);
    openScreen(march10, {1200, 1400});
    EXPECT_EQ(textsUnder(visible("recovery-sleep-feeling")),
              (QStringList{"Сон в тот же день", "6 ч – 6 ч 30 мин", "3,7 из 5", "Дней · 3",
                           "7 ч – 8 ч", "4 из 5", "Дней · 3"}));
    EXPECT_EQ(textsUnder(visible("recovery-reps")),
              (QStringList{"7 мар", "8", "8 мар", "6", "9 мар", "7", "10 мар", "8"}));
    EXPECT_TRUE(findText(*window, "Показаны 4 последние даты из 6"));
    EXPECT_EQ(textsUnder(visible("recovery-reps-sleep")).mid(0, 4),
              (QStringList{"Сон и повторы", "6 ч – 6 ч 30 мин", "7 повт.", "Дней · 3"}));
    saveScreenshot("recovery_comparisons", *window);
}

TEST_F(RecoveryScreenTest, ADamagedCheckInIsOfferedToBeSetAside) {
    await(journal->replace(std::nullopt, RecoveryEntry(march10, 4)));
    const QString folder =
        paths->applicationSupport + '/' + browserRecordKey(RecoveryJournal::folderName);
    platform::writeFileAtomically(folder + "/2025-03-09.json", "{");
    openScreen();
    EXPECT_EQ(textOf("recovery-missing-text"),
              "Не удалось прочитать — отметки самочувствия. Исходные записи сохранены.");
    EXPECT_FALSE(visible("recovery-checkin"));
    EXPECT_FALSE(visible("recovery-comparisons"));
    tap("recovery-set-aside");
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return snackBar().startsWith("Отложено в папке дневника: 2025-03-09.json."); }));
    waitLoaded();
    EXPECT_FALSE(visible("recovery-missing"));
    EXPECT_EQ(textOf("recovery-day-score"), "Хорошо · 4 из 5");
}

} // namespace
} // namespace veltram::test

namespace veltram::test {
namespace {

TEST(RecoveryBarsTest, EachRowHasItsScaleAndABarIsNeverLowerThanTwo) {
    struct Case {
        const char* name;
        QSizeF strip;
        int count;
        qint64 value;
        qint64 max;
        QRectF bar;
    };
    const Case cases[] = {
        {"240 minutes of 480 fill half", {700, 55}, 7, 240, 480, {35, 31.5, 30, 23.5}},
        {"a wide slot keeps 30", {700, 55}, 7, 480, 480, {35, 8, 30, 47}},
        {"a narrow slot is 76 % of it",
         {300, 55},
         90,
         5,
         5,
         {10 / 3.0 * 0.12, 8, 10 / 3.0 * 0.76, 47}},
        {"one set of thirty", {700, 55}, 7, 1, 30, {35, 53, 30, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QRectF> bar = RecoveryBars::barOf(c.strip, c.count, 0, c.value, c.max);
        ASSERT_TRUE(bar);
        EXPECT_NEAR(bar->x(), c.bar.x(), 1e-9);
        EXPECT_NEAR(bar->y(), c.bar.y(), 1e-9);
        EXPECT_NEAR(bar->width(), c.bar.width(), 1e-9);
        EXPECT_NEAR(bar->height(), c.bar.height(), 1e-9);
    }
}

class RecoveryStripTest : public FormFixture {};

/// A strip drawn again shows its new selection, at the widths of a week and of 90 days.
TEST_F(RecoveryStripTest, ANewSelectionIsDrawnAgain) {
    for (const int days : {7, 90}) {
        auto* bars = new RecoveryBars(QList<std::optional<qint64>>(days, 3), 5, Qt::blue, 0);
        open(bars, {450, 55});
        const auto band = [bars, days](int day) {
            const QImage image = bars->grab().toImage();
            const int x = int((day + 0.5) * bars->width() / days);
            return image.pixelColor(x, 1);
        };
        // Smoothed edges blend a shade differently from one day to the next.
        const auto near = [](QColor a, QColor b) {
            return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                             std::abs(a.blue() - b.blue())})
                   <= 3;
        };
        const QColor selected = band(0);
        const QColor other = band(days - 1);
        EXPECT_FALSE(near(selected, other)) << days;
        bars->setSelected(days - 1);
        EXPECT_TRUE(near(band(days - 1), selected)) << days;
        EXPECT_TRUE(near(band(0), other)) << days;
    }
}

class RecoveryCardsTest : public RecoveryScreenTest {};

TEST_F(RecoveryCardsTest, TheChartMovesDayByDayWithinThePeriod) {
    await(journal->replace(std::nullopt, RecoveryEntry(march10.addDays(-6), 2)));
    openScreen();
    tap("recovery-days-7");
    waitLoaded();
    EXPECT_FALSE(visible("recovery-later")->isEnabled());
    EXPECT_FALSE(visible("recovery-open-day"));
    auto* slider = qobject_cast<RecoveryDaySlider*>(visible("recovery-slider"));
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->accessibleDescription(), "10 мар 2025");
    slider->setFocus();
    press(Qt::Key_Home);
    EXPECT_EQ(textOf("recovery-chart-day"), "4 мар 2025");
    EXPECT_EQ(textOf("recovery-chart-score-value"), "2 из 5");
    EXPECT_FALSE(visible("recovery-earlier")->isEnabled());
    EXPECT_TRUE(visible("recovery-open-day"));
    tap("recovery-later");
    EXPECT_EQ(textOf("recovery-chart-day"), "5 мар 2025");
    EXPECT_EQ(textOf("recovery-chart-score-value"), "—");
    // A reload selects the last day again.
    tap("recovery-refresh");
    waitLoaded();
    EXPECT_EQ(textOf("recovery-chart-day"), "10 мар 2025");
}

TEST_F(RecoveryCardsTest, AStepThatReachesTheEndOfThePeriodHandsTheFocusToTheOther) {
    await(journal->replace(std::nullopt, RecoveryEntry(march10.addDays(-6), 2)));
    openScreen();
    tap("recovery-days-7");
    waitLoaded();
    const struct {
        const char* step;
        Qt::Key key;
        const char* day;
        const char* focus;
    } cases[] = {{"recovery-earlier", Qt::Key_Home, "4 мар 2025", "recovery-later"},
                 {"recovery-later", Qt::Key_End, "10 мар 2025", "recovery-earlier"}};
    for (const auto& [step, key, day, focus] : cases) {
        // One day short of the end, then the step that reaches it, from the keyboard.
        visible("recovery-slider")->setFocus();
        press(key);
        press(key == Qt::Key_Home ? Qt::Key_Right : Qt::Key_Left);
        visible(step)->setFocus();
        press(Qt::Key_Space);
        EXPECT_EQ(textOf("recovery-chart-day"), day) << step;
        EXPECT_FALSE(visible(step)->isEnabled()) << step;
        EXPECT_EQ(focused(), focus) << step;
    }
}

TEST_F(RecoveryCardsTest, TheKeyboardStaysOnTheControlThatReloadedThePage) {
    await(journal->replace(std::nullopt, RecoveryEntry(march10.addDays(-1), 4)));
    openScreen(march10.addDays(-1), {360, 800});
    // Every load builds the page anew: the control pressed from the keyboard keeps it.
    for (const char* key : {"recovery-days-7", "recovery-days-90", "recovery-refresh"}) {
        visible(key)->setFocus();
        press(Qt::Key_Space);
        waitLoaded();
        EXPECT_EQ(focused(), key) << key;
        EXPECT_EQ(textOf("recovery-day-score"), "Хорошо · 4 из 5") << key;
    }
    EXPECT_EQ(screen()->dayCount(), 90);
    EXPECT_TRUE(visible("recovery-share"));
}

TEST_F(RecoveryCardsTest, TheLiftChosenStaysUntilTheNextLoad) {
    storeWorkouts(paths->applicationSupport,
                  {finishedOn("2025-03-03T18:00:00",
                              {lift("Жим лёжа", sets(3, 100, 8)), lift("Тяга", sets(3, 120, 5))}),
                   finishedOn("2025-03-05T18:00:00",
                              {lift("Жим лёжа", sets(3, 100, 7)), lift("Тяга", sets(3, 120, 6))}),
                   finishedOn("2025-03-07T18:00:00", {lift("Жим лёжа", sets(3, 100, 9))})});
    openScreen();
    EXPECT_EQ(qobject_cast<engine::Button*>(visible("recovery-lift"))->label(),
              "Жим лёжа · 100 кг");
    tap("recovery-lift");
    auto* lifts = qobject_cast<engine::LazyList*>(visible("recovery-lifts"));
    ASSERT_TRUE(lifts);
    EXPECT_EQ(lifts->count(), 2);
    click(findText(*window, "Тяга · 120 кг"));
    settle();
    EXPECT_EQ(qobject_cast<engine::Button*>(visible("recovery-lift"))->label(), "Тяга · 120 кг");
    EXPECT_EQ(textsUnder(visible("recovery-reps")), (QStringList{"3 мар", "5", "5 мар", "6"}));
    tap("recovery-refresh");
    waitLoaded();
    EXPECT_EQ(qobject_cast<engine::Button*>(visible("recovery-lift"))->label(),
              "Жим лёжа · 100 кг");
}

} // namespace
} // namespace veltram::test
