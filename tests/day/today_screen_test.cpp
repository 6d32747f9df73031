/*
 * Drives the day screen and its parts through a real widget tree, with a clock and timers that the
 * tests move by hand and loaders that they script. Most screen tests put records into a shared
 * `loaded` value, open the page, act by object name and then look at texts, widget identity, focus
 * and the count of loads. A completer in `held` keeps a load pending, so the page can be checked
 * before and after its answer. The damaged file and restart tests go through the journals on disk
 * instead. The last tests call the agenda and date functions directly, apart from one that opens a
 * day picker alone.
 */
#include "day/today_screen.h"

#include "data/browser_records.h"
#include "data/calendar_dates.h"
#include "day/day_agenda.h"
#include "day/day_picker.h"
#include "engine/ui/buttons.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "tests/support/application_tools.h"
#include "tests/support/await.h"
#include "tests/support/damaged_files.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_timers.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/screens_test.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/themed.h"
#include "tests/support/time_zone.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

// A Tuesday, which many dates below rest on: its week runs from Monday 14 to Sunday 20 December,
// and the month grid from 30 November to 3 January. Changing it shifts which taps stay within the
// grid shown.
const QDate today(2026, 12, 15);

// Gives an empty string both for a null widget and for one that is not an `engine::Text`, so a
// comparison with a text fails instead of crashing.
QString textOf(QWidget* widget) {
    auto* text = qobject_cast<engine::Text*>(widget);
    return text ? text->text() : QString();
}

/// A bench press of one set of `kg` at 8 in the morning of `day`.
WorkoutSession bench(QDate day, double kg) {
    // With the fixture's clock at 10:00, a session of `today` runs from 8:00 to 9:00 and is
    // already over.
    const Instant start = Instant::fromLocal(day, QTime(8, 0));
    return WorkoutSession(
        {.id = QString::number(kg),
         .title = "Жим",
         .startedAt = start,
         .finishedAt = start + 1h,
         .exercises = {WorkoutExercise(
             {.name = "Жим лёжа", .sets = {WorkoutSet({.kg = kg, .reps = 8, .done = true})}})}});
}

// Holds the scripted loader and what it records. Tests set `loaded`, `held` or `failing` before
// the action that loads, then read `asked` to see how many loads ran and for which dates.
class TodayScreenTest : public FormFixture {
protected:
    void SetUp() override { clock->set(Instant::fromLocal(today, QTime(10, 0))); }

    /// The screen over a loader that counts its calls and answers with `loaded`, unless the test
    /// holds the answer back.
    void openToday(bool month = false, QSize size = {1280, 900}) {
        openPage(
            [this, month](QWidget*) {
                return new TodayScreen(
                    {.month = month, .load = [this](QDate date) -> Task<DayData> {
                         // Recorded before any wait or failure, so a load that is still held or
                         // that throws counts as well.
                         asked.push_back(date);
                         if (held) {
                             // The task is kept in the coroutine's own local because a test may
                             // call `held.emplace()` again while this load is suspended. The load
                             // goes on waiting for the completer it began with.
                             const Task<> wait = held->task();
                             co_await wait;
                         }
                         // `failing` and `loaded` are read after the wait, so an answer carries
                         // what they hold when it is released, not when the load was asked for.
                         // Tests rely on this to change the records while a load runs.
                         if (failing)
                             throw FormatError("нет");
                         co_return DayData(date, loaded);
                     }});
            },
            size);
        settle();
    }

    // Null when no such screen is on show, so a test that calls through it needs the page open.
    TodayScreen* screen() const { return dynamic_cast<TodayScreen*>(visible("todayScreen")); }

    // Dereferences the tile, which must be visible. To check that a tile is absent, use `visible`
    // itself.
    QString valueOf(const QString& tile) const {
        return textOf(findVisible(*visible(tile), "tileValue"));
    }

    // Tests that write journals for real, such as the damaged list, work under these temporary
    // folders.
    TemporaryAppPaths paths;
    ScopedFakeSecureStore store;
    ScopedRecordScope scope;
    // The clock and the timers are separate fakes. To let time pass a test advances both by the
    // same span, the clock first, so that a timer that fires reads the new time.
    platform::ScopedService<platform::Clock, FakeClock> clock;
    platform::ScopedService<platform::Timers, FakeTimers> timers;
    ScopedApplicationTools tools;
    DayData::Loaded loaded;
    QList<QDate> asked;
    // Empty means that loads answer at once. Once completed it may stay in place: later loads then
    // wait on a task that is already done and go straight through.
    std::optional<Completer<>> held;
    bool failing = false;
};

TEST_F(TodayScreenTest, FollowsTodayAcrossMidnightOnlyWhileShowingIt) {
    openToday();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(screen()->selected(), today);
    // From 10:00, 14 hours lead to 00:00 of 16 December, when no new load has been asked for yet.
    // The second after it moves the screen to the new day and brings the second load.
    clock->advance(14h);
    timers->advance(14h); // midnight itself
    EXPECT_EQ(asked.size(), 1);
    clock->advance(1s);
    timers->advance(1s);
    settle();
    EXPECT_EQ(screen()->selected(), today.addDays(1));
    EXPECT_EQ(asked.size(), 2);

    // 18 December lies in the week already loaded, so choosing it asks for nothing.
    tap("day:" + isoDay(today.addDays(3)));
    EXPECT_EQ(asked.size(), 2); // the same grid
    // Now it is 17 December, but the 18th was chosen by hand. The new day still causes a load and
    // moves `today()`, while the selection stays until the way back is tapped.
    clock->advance(24h);
    timers->advance(24h);
    EXPECT_EQ(asked.size(), 3);
    settle();
    EXPECT_EQ(screen()->today(), today.addDays(2));
    EXPECT_EQ(screen()->selected(), today.addDays(3));
    tap("backToToday");
    EXPECT_EQ(screen()->selected(), today.addDays(2));
}

TEST_F(TodayScreenTest, ReloadsOnComingBackAndWhenSyncBringsRecords) {
    openToday();
    // The screen reacts to a change of this counter, so a new value is enough and no record has to
    // be imported.
    importedRecords().setValue(importedRecords().value() + 1);
    settle();
    EXPECT_EQ(asked.size(), 2);
    // Three further ways to a reload are counted one by one: the import above, the application
    // resuming after being hidden, and the return from a page opened over this one.
    engine::Lifecycle::instance().report(engine::LifecycleState::hidden);
    engine::Lifecycle::instance().report(engine::LifecycleState::resumed);
    settle();
    EXPECT_EQ(asked.size(), 3);
    tap("linkOffline");
    ASSERT_EQ(navigator().topRoute()->name(), "/offline");
    navigator().maybePop();
    settle();
    EXPECT_EQ(asked.size(), 4);
}

TEST_F(TodayScreenTest, AnotherMonthDropsTheGridAndAStaleLoadIsIgnored) {
    openToday(true);
    // Held from here on, so that the loads of both month steps overlap: January is asked for first
    // and December second.
    held.emplace();
    tap("dayPickerNext");
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.back(), QDate(2027, 1, 15));
    EXPECT_FALSE(visible("dayAgenda")); // no data of the new month yet
    // Copied before `held` is replaced, since `emplace` destroys the completer in it. The copy
    // still releases the January load, which is how the test can answer it last.
    const Completer<> first = *held;
    held.emplace();
    tap("dayPickerPrevious");
    loaded.tasks = {DayTask({.day = today, .title = "Новое"})};
    // Releases the December load, the newer of the two. The January answer that follows carries
    // the same `loaded` but an older request, and must change neither the selection nor what is
    // shown.
    held->complete();
    settle();
    first.complete(); // the older load answers last
    settle();
    EXPECT_EQ(screen()->selected(), today);
    EXPECT_TRUE(findText(*window, "Новое"));
}

TEST_F(TodayScreenTest, ADayOfTheGridShownMovesTheSelectionAndKeepsTheGridAndItsFocus) {
    const QDate chosen = today.addDays(2);
    loaded.tasks = {DayTask({.day = chosen, .title = "Бег"})};
    openToday(true);
    // `QPointer` turns null when its widget is deleted. A strip built anew would therefore show up
    // as a null pointer here, even though a new cell bears the same name.
    const QPointer<QWidget> cell = visible("day:" + isoDay(chosen));
    const QPointer<QWidget> picker = visible("dayPicker");
    ASSERT_TRUE(cell);
    // The choice is made by keyboard because focus is part of what is checked: a cell replaced
    // during the selection would lose it.
    cell->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cell, Qt::Key_Space);
    settle();
    ASSERT_TRUE(cell && picker) << "the grid stays for a day it shows";
    EXPECT_TRUE(cell->hasFocus());
    EXPECT_TRUE(dynamic_cast<engine::Tappable*>(cell.data())->isSelected());
    EXPECT_FALSE(dynamic_cast<engine::Tappable*>(visible("day:" + isoDay(today)))->isSelected());
    EXPECT_EQ(screen()->selected(), chosen);
    EXPECT_EQ(textOf(visible("selectedDay")), dayLabel(chosen));
    EXPECT_TRUE(findText(*visible("dayAgenda"), "Бег"));
    EXPECT_TRUE(visible("backToToday"));
    EXPECT_EQ(asked.size(), 1);
    // The step to the next month goes from the day chosen last.
    tap("dayPickerNext");
    EXPECT_EQ(asked.back(), QDate(2027, 1, 17));
}

TEST_F(TodayScreenTest, AReloadOfTheGridShownKeepsTheStripUntilTheAnswerLands) {
    openToday(true);
    const QPointer<QWidget> cell = visible("day:" + isoDay(today));
    held.emplace();
    // F5 sent to the screen asks for a reload. With the load held, the page is looked at while the
    // answer is still out.
    QKeyEvent reload(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(screen(), &reload);
    settle();
    EXPECT_TRUE(cell) << "the strip stays while the load runs";
    EXPECT_TRUE(visible("todayLoading"));
    EXPECT_TRUE(visible("dayAgenda"));
    // Changed while the load is pending. It reaches the page because the loader reads `loaded`
    // after its wait.
    loaded.tasks = {DayTask({.day = today, .title = "Новое"})};
    held->complete();
    settle();
    EXPECT_FALSE(visible("todayLoading"));
    EXPECT_TRUE(findText(*visible("dayAgenda"), "Новое"));
}

TEST_F(TodayScreenTest, APageShownAtItsWidthBuildsItsStripOnce) {
    // The strip depends on the date and the width, not on the records, so it can be counted while
    // the load is still pending.
    held.emplace();
    QWidget host;
    host.resize(1280, 900);
    host.show();
    // Built by hand instead of through `openPage`, to control the order: made without a parent,
    // then placed in the host, sized and shown. The host owns the page from `setParent` on and
    // deletes it at the end of the test.
    auto* page = new TodayScreen({.month = true, .load = [this](QDate date) -> Task<DayData> {
                                      const Task<> wait = held->task();
                                      co_await wait;
                                      co_return DayData(date, loaded);
                                  }});
    page->setParent(&host);
    page->setGeometry(0, 0, 1280, 900);
    page->show();
    // A strip built for the size of a new widget and then again for the page's own would still
    // be among its children, waiting to be deleted.
    const QList<QWidget*> widgets = page->findChildren<QWidget*>();
    EXPECT_EQ(std::count_if(widgets.begin(), widgets.end(),
                            [](QWidget* widget) { return dynamic_cast<DayPicker*>(widget); }),
              1);
    EXPECT_TRUE(page->findChild<QWidget*>("day:" + isoDay(today)));
    held->complete();
    settle();
    EXPECT_TRUE(page->findChild<QWidget*>("dayAgenda"));
}

TEST_F(TodayScreenTest, SaysWhichJournalsCouldNotBeRead) {
    // One unreadable journal leaves the rest of the day usable: it is named in a notice and the
    // agenda stays.
    loaded.missing = {"замеры"};
    openToday();
    EXPECT_EQ(textOf(visible("todayMissing")), "Не все данные доступны · замеры");
    EXPECT_TRUE(visible("dayAgenda"));
    // Now the whole load throws on the retry. The notice changes to the general message, and the
    // agenda and tiles go, since there is no day data to fill them.
    failing = true;
    tap("todayRetry");
    settle();
    EXPECT_EQ(textOf(visible("todayMissing")), "Не удалось прочитать дневники");
    EXPECT_FALSE(visible("dayAgenda"));
    EXPECT_FALSE(visible("tileWorkouts"));
}

// Goes through the real journals for two kinds of damage, content that is not JSON and a folder
// standing where the file should be. Setting the file aside must keep what stood there and bring
// the agenda back.
TEST_F(TodayScreenTest, ADamagedTaskListIsSetAsideWhereTheFailureIsShown) {
    const QString folder =
        paths->applicationSupport + '/' + browserRecordKey("athlete-calendar-v1");
    for (const Damage damage : {Damage::notJson, Damage::folder}) {
        SCOPED_TRACE(int(damage));
        // Each round starts from a new folder, as the round before left its set-aside file there.
        QDir(folder).removeRecursively();
        platform::createPrivateFolder(folder);
        putDamage(folder + "/tasks.json", damage, "{}", "[]");
        // Taken before the screen touches the file, to compare with what lies under the new name
        // afterwards.
        const QString before = standing(folder + "/tasks.json");
        // The application's own journals, as the calendar reads them.
        openPage(
            [](QWidget*) {
                return new TodayScreen({.load = [](QDate date) { return DayData::load(date); }});
            },
            {1280, 900});
        // Reading from disk finishes in its own time, so the test waits for the result to appear
        // instead of only settling.
        ASSERT_TRUE(waitUntil([this] { return visible("setDamagedAside") != nullptr; }));
        EXPECT_TRUE(textOf(visible("todayMissing")).contains("планы"));

        tap("setDamagedAside");
        ASSERT_TRUE(waitUntil([this] { return !snackBar().isEmpty(); }));
        const QString told = snackBar();
        // Asserted, not just expected: the next check cuts the message at "tasks.json.", and
        // `sliced` needs that text to be found.
        ASSERT_TRUE(told.startsWith("Файл отложен в папке дневника: tasks.json."))
            << told.toStdString();
        // From "tasks.json." to its end the message is the new file name. What stands under that
        // name must equal what stood at `tasks.json` before.
        EXPECT_EQ(standing(folder + '/' + told.sliced(told.indexOf("tasks.json."))), before);
        ASSERT_TRUE(waitUntil([this] { return !visible("setDamagedAside"); }));
        settle();
        // A notice may remain for other reasons, so the check is that it no longer names the
        // plans.
        EXPECT_FALSE(visible("todayMissing") && textOf(visible("todayMissing")).contains("планы"));
        EXPECT_TRUE(visible("dayAgenda"));
        // The page is closed before the next round removes the folder under it.
        window.reset();
        settle();
    }
}

// The plans are reported missing here, but no damaged file stands behind it, so there is nothing
// to set aside and the notice offers the retry alone.
TEST_F(TodayScreenTest, AJournalThatFailsOtherwiseOffersOnlyToTryAgain) {
    loaded.missing = {"планы"};
    openToday();
    EXPECT_TRUE(visible("todayRetry"));
    EXPECT_FALSE(visible("setDamagedAside"));
}

TEST_F(TodayScreenTest, SumsUpTheDayInItsTiles) {
    // Values chosen to show the rounding and padding: 849.6 becomes 850, 425 minutes become 7 h 05
    // min with the zero kept, and 82.46 becomes 82,5. With no session on the day, the workout tile
    // offers the journal instead of a count.
    loaded.energy = {EnergyDay(EnergyDay::Fields{.date = today, .intakeKcal = 849.6})};
    loaded.recovery = {RecoveryEntry(today, 4, 7 * 60 + 5)};
    loaded.measurements = {
        BodyMeasurement({.id = 1,
                         .date = today,
                         .values = {{BodyMetric::weight, 82.46}, {BodyMetric::height, 180}}})};
    openToday();
    EXPECT_EQ(valueOf("tileFood"), "850 ккал");
    EXPECT_EQ(valueOf("tileSleep"), "7 ч 05 мин");
    EXPECT_EQ(valueOf("tileWeight"), "82,5 кг");
    EXPECT_EQ(valueOf("tileWorkouts"), "В дневник");
    EXPECT_TRUE(visible("energyOpen"));
    EXPECT_EQ(qobject_cast<engine::Button*>(visible("wellbeing"))->label(),
              "Самочувствие · 4 из 5");
    saveScreenshot("today_week", *window);

    // A future day has nothing to sum up yet, so a hint stands there in place of the tiles.
    tap("day:" + isoDay(today.addDays(1)));
    EXPECT_TRUE(visible("futureHint"));
    EXPECT_FALSE(visible("tileFood"));
}

// Follows one strip through selections that keep it and then through two that replace it. Widget
// identity tells the cases apart, as a new strip has the same object names.
TEST_F(TodayScreenTest, ADayOfTheSameStripIsMarkedInPlaceAndKeepsTheKeyboard) {
    const QDate before = today.addDays(-2);
    loaded.history.sessions = {bench(before, 80)};
    openToday(true);
    const QPointer<QWidget> strip = visible("dayPicker");
    // Looked up by name at each call, so after a rebuild it gives the cell of the strip now on
    // show.
    const auto cell = [this](QDate day) {
        return qobject_cast<engine::Tappable*>(visible("day:" + isoDay(day)));
    };
    ASSERT_TRUE(cell(before));
    EXPECT_TRUE(cell(today)->isSelected());
    cell(before)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cell(before), Qt::Key_Space);
    settle();

    EXPECT_EQ(screen()->selected(), before);
    EXPECT_EQ(visible("dayPicker"), strip.data()) << "the strip stays";
    EXPECT_TRUE(cell(before)->isSelected());
    EXPECT_FALSE(cell(today)->isSelected());
    EXPECT_EQ(QApplication::focusWidget(), cell(before));
    EXPECT_EQ(textOf(visible("selectedDay")), dayLabel(before));
    EXPECT_EQ(valueOf("tileWorkouts"), "1 подх.");
    EXPECT_TRUE(visible("backToToday"));
    EXPECT_EQ(asked.size(), 1) << "the same grid";

    // Another day shown as the same: the previous step goes from the day chosen now.
    tap("day:" + isoDay(today.addDays(-1)));
    // The 14th has no session, so the tile goes back to its offer while the strip remains the same
    // widget.
    EXPECT_EQ(visible("dayPicker"), strip.data());
    EXPECT_EQ(valueOf("tileWorkouts"), "В дневник");

    // A day of the next month, or today again with the bar's own button: built anew.
    tap("day:" + isoDay(QDate(2027, 1, 2)));
    EXPECT_NE(visible("dayPicker"), strip.data());
    EXPECT_EQ(qobject_cast<engine::Button*>(visible("dayPickerTitle"))->label(), "Январь 2027");
    EXPECT_TRUE(cell(QDate(2027, 1, 2))->isSelected());
    tap("backToToday");
    EXPECT_EQ(screen()->selected(), today);
    EXPECT_FALSE(visible("backToToday"));
    EXPECT_TRUE(cell(today)->isSelected());
    EXPECT_EQ(textOf(visible("selectedDay")), dayLabel(today));
}

TEST_F(TodayScreenTest, QuickChoicesShowTheLastDayAloneAndLaidOutAtOnce) {
    const QDate first = today.addDays(-3);
    loaded.history.sessions = {bench(first, 80), bench(first.addDays(1), 85)};
    loaded.tasks = {DayTask({.day = first.addDays(2), .title = "Растяжка"})};
    openToday(true);
    // Filters by visibility because the parts of an earlier day may still be children of the
    // window, hidden until they are deleted. `findChildren` alone would count those too.
    const auto shown = [this](const QString& key) {
        QWidgetList found;
        for (QWidget* widget : window->findChildren<QWidget*>(key))
            if (widget->isVisible())
                found.push_back(widget);
        return found;
    };
    // Each click in the same turn, before the parts of the day before are deleted.
    for (const int day : {0, 1, 2})
        qobject_cast<QAbstractButton*>(visible("day:" + isoDay(first.addDays(day))))->click();
    const QDate last = first.addDays(2);
    ASSERT_EQ(screen()->selected(), last);
    ASSERT_EQ(shown("selectedDay").size(), 1);
    EXPECT_EQ(textOf(shown("selectedDay").first()), dayLabel(last));
    ASSERT_EQ(shown("dayAgenda").size(), 1);
    EXPECT_EQ(shown("todayTiles").size(), 1);
    EXPECT_EQ(valueOf("tileWorkouts"), "В дневник");
    EXPECT_TRUE(visible("agendaTask:" + loaded.tasks.first().id()));
    EXPECT_FALSE(visible("agendaWorkout:85"));
    // Laid out with the page as the click left it, before any turn of the event loop.
    QWidget* agenda = shown("dayAgenda").first();
    EXPECT_GT(agenda->height(), 0);
    // Qt gives a widget made without a parent 640 by 480 until something sizes it. That size here
    // would mean the agenda was shown without being laid out.
    EXPECT_NE(agenda->size(), QSize(640, 480)) << "never placed";
    settle();
    // Counted without the visibility filter: after settling, the parts of the earlier days must be
    // deleted, not merely hidden.
    EXPECT_EQ(window->findChildren<QWidget*>("dayAgenda").size(), 1) << "the days before are gone";
    EXPECT_EQ(window->findChildren<QWidget*>("selectedDay").size(), 1);
    EXPECT_EQ(textOf(visible("selectedDay")), dayLabel(last));
}

/// Counts the resizes of a widget.
class Resizes : public QObject {
public:
    explicit Resizes(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    // The comparison adds 1 on a match and 0 otherwise. Returning false passes the event on, so
    // that watching does not change how the widget behaves.
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Resize;
        return false;
    }
};

/// Counts the paints of a widget.
class Paints : public QObject {
public:
    explicit Paints(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    // Works as the filter above does, for `Paint`. It sees events of the watched widget itself,
    // not those of its children or of a widget that later takes its place.
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// Goes to the other day and back, counting paints of five widgets each way. The cell chosen, the
// cell left and the title must be painted; a cell a week ahead and the month's title must not.
TEST_F(TodayScreenTest, ADayChosenPaintsAgainItsCellsAndItsOwnPartsAlone) {
    // A day with a workout and a plan makes the page taller than today's, and leaving today
    // gives the bar the way back.
    const QDate other = today.addDays(-2);
    loaded.history.sessions = {bench(other, 80)};
    loaded.tasks = {DayTask({.day = other, .title = "Растяжка"})};
    openToday(true, {1280, 800});
    for (const QDate day : {other, today}) {
        // Read before the tap, as this is the cell that loses its mark.
        const QDate was = screen()->selected();
        const Paints chosen(visible("day:" + isoDay(day)));
        const Paints left(visible("day:" + isoDay(was)));
        // Watches the title that stands before the tap. If the choice put a new one in its place,
        // this count would stay at 0 and the check below would fail.
        const Paints title(visible("selectedDay"));
        const Paints aside(visible("day:" + isoDay(today.addDays(7))));
        const Paints month(visible("dayPickerTitle"));
        tap("day:" + isoDay(day));
        settle();
        EXPECT_EQ(textOf(visible("selectedDay")), dayLabel(day));
        EXPECT_GT(chosen.count, 0);
        EXPECT_GT(left.count, 0);
        EXPECT_GT(title.count, 0);
        // The rest of the strip stands as it was: painted again, the whole window would be.
        EXPECT_EQ(aside.count, 0) << isoDay(day);
        EXPECT_EQ(month.count, 0) << isoDay(day);
    }
}

TEST_F(TodayScreenTest, ADayLikeTheOneShownLeavesThePageItsSize) {
    const QDate first = today.addDays(-3);
    // Two days with one workout each need the same height, so any resize between them comes from
    // the way the day's parts are exchanged.
    loaded.history.sessions = {bench(first, 80), bench(first.addDays(1), 85)};
    openToday(true);
    tap("day:" + isoDay(first));
    auto* page = screen()->findChild<QScrollArea*>();
    ASSERT_TRUE(page);
    const QWidgetList content =
        page->widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The size of this one child stands for the whole content of the page, so the test first makes
    // sure that it has no siblings.
    ASSERT_EQ(content.size(), 1);
    // Attached after the first day is shown, so that the resizes of opening the page and of that
    // first choice are not counted.
    const Resizes resizes(content.first());
    const QSize size = content.first()->size();
    tap("day:" + isoDay(first.addDays(1)));
    EXPECT_EQ(textOf(visible("selectedDay")), dayLabel(first.addDays(1)));
    // A page that shrinks for a moment, as it would with the day's column empty, is painted
    // whole, strip and all.
    EXPECT_EQ(resizes.count, 0);
    EXPECT_EQ(content.first()->size(), size);
}

// Checks an agenda that is refilled in place: no row of the day before may remain and none of the
// new day may be missing, whether the number of tasks shrinks, falls to nothing or grows.
TEST_F(TodayScreenTest, AnotherDayFillsTheSameAgendaWithExactlyItsOwnItems) {
    const QDate three = today.addDays(-3);
    const QDate one = today.addDays(-2);
    const QDate none = today.addDays(-1);
    const auto task = [](QDate day, const QString& title, int minute) {
        return DayTask({.day = day, .kind = TaskKind::note, .title = title, .minute = minute});
    };
    loaded.tasks = {task(three, "Бег", 7 * 60), task(three, "Жим", 9 * 60),
                    task(three, "Растяжка", 20 * 60), task(one, "Плавание", 10 * 60)};
    loaded.history.sessions = {bench(one, 70)};
    openToday(true);
    // What the agenda shows of each task: its title and its time, by the task's own key.
    const auto shownTasks = [this] {
        QStringList shown;
        for (QWidget* row : visible("dayAgenda")->findChildren<QWidget*>())
            if (row->isVisible() && row->objectName().startsWith("agendaTask:"))
                shown.push_back(row->objectName() + " " + textsUnder(row).join(" "));
        // Both lists are sorted, so they compare as sets of rows. The order within the agenda has
        // its own test further down.
        shown.sort();
        return shown;
    };
    // Builds the same strings from the records: key, title and details. An empty `DayLog` is
    // enough for the details of these tasks.
    const auto expected = [this](QDate day) {
        QStringList rows;
        for (const DayTask& planned : loaded.tasks)
            if (planned.day() == day)
                rows.push_back("agendaTask:" + planned.id() + " " + planned.title() + " "
                               + taskDetails(DayLog(), planned));
        rows.sort();
        return rows;
    };
    tap("day:" + isoDay(three));
    const QPointer<QWidget> agenda = visible("dayAgenda");
    ASSERT_TRUE(agenda);
    EXPECT_EQ(shownTasks(), expected(three));
    EXPECT_EQ(textOf(visible("agendaHeading")), "Планы · 0 из 3");

    // The steps go from three tasks to one, to none, back to three and to one again. The workout
    // belongs to the day with one task, so it has to come, go and come back with it.
    const struct {
        QDate day;
        QString heading;
        bool workout;
    } steps[] = {{one, "Планы · 0 из 1", true},
                 {none, "Планы и записи", false},
                 {three, "Планы · 0 из 3", false},
                 {one, "Планы · 0 из 1", true}};
    for (const auto& [day, heading, workout] : steps) {
        tap("day:" + isoDay(day));
        // The pointer is null if the first agenda was deleted, so this fails for an agenda built
        // anew as well as for a missing one.
        EXPECT_EQ(visible("dayAgenda"), agenda.data()) << "filled in place";
        EXPECT_EQ(shownTasks(), expected(day)) << isoDay(day);
        EXPECT_EQ(textOf(visible("agendaHeading")), heading);
        EXPECT_EQ(visible("agendaEmpty") != nullptr, day == none) << isoDay(day);
        EXPECT_EQ(visible("agendaWorkout:70") != nullptr, workout) << isoDay(day);
        EXPECT_EQ(textOf(visible("selectedDay")), dayLabel(day));
    }
    // The row of the one task left acts on that task: its form opens on it.
    EXPECT_EQ(visible("taskOpen:" + loaded.tasks.last().id())->accessibleName(), "Плавание");
    EXPECT_EQ(visible("taskTick:" + loaded.tasks.last().id())->accessibleName(), "Плавание");
}

// Shows what a reload may replace: nothing while it runs, the strip if a day gains its mark of
// records, and otherwise only the parts of the day.
TEST_F(TodayScreenTest, AReloadOfTheDayShownKeepsThePageUntilTheDataLands) {
    openToday();
    const QPointer<QWidget> strip = visible("dayPicker");
    const QPointer<QWidget> tile = visible("tileWorkouts");
    EXPECT_EQ(valueOf("tileWorkouts"), "В дневник");
    held.emplace();
    QKeyEvent reload(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(screen(), &reload);
    settle();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(visible("todayLoading"));
    EXPECT_EQ(visible("dayPicker"), strip.data());
    EXPECT_EQ(visible("tileWorkouts"), tile.data()) << "what was read stays meanwhile";
    EXPECT_EQ(textOf(visible("selectedDay")), dayLabel(today));

    // A workout on the day gives it the strip's mark of records: the strip is built anew.
    loaded.history.sessions = {bench(today, 90)};
    held->complete();
    settle();
    EXPECT_FALSE(visible("todayLoading"));
    EXPECT_EQ(valueOf("tileWorkouts"), "1 подх.");
    EXPECT_NE(visible("dayPicker"), strip.data());

    // One set more marks no other day: only the day's parts are filled anew.
    const QPointer<QWidget> marked = visible("dayPicker");
    // The day already has its mark, so the strip has nothing to change and stays, while the tile
    // goes from 1 set to 2.
    loaded.history.sessions = {bench(today, 90), bench(today, 95)};
    // `held` is still set but already completed, so this reload gets its answer without another
    // `complete()`.
    QApplication::sendEvent(screen(), &reload);
    settle();
    EXPECT_FALSE(visible("todayLoading"));
    EXPECT_EQ(valueOf("tileWorkouts"), "2 подх.");
    EXPECT_EQ(visible("dayPicker"), marked.data());
}

// The tick leads to a reload, and here that reload is held. The tick must be usable again before
// the answer arrives, not after it.
TEST_F(TodayScreenTest, TheReloadAfterATickGivesTheControlsBackAtOnce) {
    const DayTask task({.day = today, .kind = TaskKind::lab, .title = "Анализы крови"});
    loaded.tasks = {task};
    openToday();
    held.emplace();
    tap("taskTick:" + task.id());
    // The reload comes only some time after the tap, so the test waits for the second call before
    // looking at the page.
    ASSERT_TRUE(waitUntil([this] { return asked.size() == 2; }));
    settle();
    EXPECT_TRUE(visible("todayLoading"));
    ASSERT_TRUE(visible("taskTick:" + task.id()));
    EXPECT_TRUE(visible("taskTick:" + task.id())->isEnabled()) << "while the reload runs";
    held->complete();
    settle();
    EXPECT_FALSE(visible("todayLoading"));
}

TEST_F(TodayScreenTest, TickingATaskKeepsTheFocusOnItsTick) {
    // Its action goes once it is done: the row stays, without the button.
    const DayTask task({.day = today, .kind = TaskKind::lab, .title = "Анализы крови"});
    loaded.tasks = {task};
    openToday();
    QWidget* tick = visible("taskTick:" + task.id());
    ASSERT_TRUE(tick);
    EXPECT_TRUE(visible("taskAction:" + task.id()));
    tick->setFocus();
    // Set before the key is pressed, so that the reload brings the task back as done. `toggle()`
    // returns a changed task with the same id, which is why the names below still match.
    loaded.tasks = {task.toggle()};
    press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([this] { return asked.size() == 2; }));
    settle();
    EXPECT_FALSE(visible("taskAction:" + task.id()));
    // The tick, or the one that the screen built in its place, holds the focus and says checked.
    ASSERT_EQ(focused(), "taskTick:" + task.id());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->state().checked,
              1);
}

// The room needed grows with the text: 1032 pixels hold two columns at scale 1.0 but not at 1.3,
// and 800 are too few even at 1.0.
TEST_F(TodayScreenTest, StandsInTwoColumnsOnlyWhenThereIsRoom) {
    const struct {
        int width;
        qreal scale;
        bool side;
    } cases[] = {{1032, 1.0, true}, {1032, 1.3, false}, {800, 1.0, false}};
    for (const auto& [width, scale, side] : cases) {
        // Set before the page is opened and kept until the end of the round, so the page is built
        // and measured at this scale.
        const ScopedTextScale text(scale);
        openToday(true, {width, 900});
        const QPoint picker = visible("dayPicker")->mapTo(window.get(), QPoint(0, 0));
        const QPoint agenda = visible("dayAgenda")->mapTo(window.get(), QPoint(0, 0));
        // An agenda more than 200 pixels to the right of the strip's left edge counts as a column
        // of its own. In one column both begin near the same edge.
        EXPECT_EQ(agenda.x() > picker.x() + 200, side) << width << " at " << scale;
        saveScreenshot(QString("today_month_%1_%2").arg(width).arg(scale), *window);
    }
}

TEST_F(TodayScreenTest, TheTilesFollowTheWidthWithoutAnotherView) {
    const ScopedTextScale text(1.3);
    openToday(false, {300, 900});
    // Looks the tile up and measures it against the window at each call, so the values after a
    // resize are current ones.
    const auto top = [this](const QString& key) {
        return visible(key)->mapTo(window.get(), QPoint()).y();
    };
    EXPECT_GT(top("tileFood"), top("tileWorkouts")) << "one tile a row";
    // The page is resized, not opened again: the tiles have to rearrange themselves. At 700 the
    // workouts and food share the first row and sleep begins the second; back at 300 they stack
    // again.
    resize(700, 900);
    settle();
    EXPECT_EQ(top("tileFood"), top("tileWorkouts")) << "two tiles a row";
    EXPECT_GT(top("tileSleep"), top("tileFood"));
    resize(300, 900);
    settle();
    EXPECT_GT(top("tileFood"), top("tileWorkouts"));
}

TEST_F(TodayScreenTest, ATickSurvivesARestart) {
    const DayTask task({.day = today, .kind = TaskKind::lab, .title = "Анализы крови"});
    await(DayTaskStore().update(task));
    // No loader is given, so the screen reads the journals, where it finds the task just stored.
    openPage([](QWidget*) { return new TodayScreen({}); });
    ASSERT_TRUE(waitUntil([this, &task] { return visible("taskTick:" + task.id()) != nullptr; }));
    tap("taskTick:" + task.id());
    // The row may be missing for a moment during the reload, so its presence is checked before it
    // is used. The enabled tick and the new heading together show that the change has been saved
    // and read back.
    ASSERT_TRUE(waitUntil([this, &task] {
        return visible("taskTick:" + task.id()) && visible("taskTick:" + task.id())->isEnabled()
               && textOf(visible("agendaHeading")) == "Планы · 1 из 1";
    }));
    // A second screen stands in for the restart. It shares nothing with the first but the files,
    // so the done task must come from there.
    openPage([](QWidget*) { return new TodayScreen({}); });
    ASSERT_TRUE(waitUntil([this] { return textOf(visible("agendaHeading")) == "Планы · 1 из 1"; }));
    EXPECT_TRUE(await(DayTaskStore().read()).at(0).done());
}

TEST_F(TodayScreenTest, ShowsTheNearestGoalAndTheDaysRecords) {
    // 85 kg today beats the 80 kg of three days before, which makes one new record. Both sessions
    // fall within the goal's span from 8 December, hence 2 of 5.
    loaded.history.sessions = {bench(today, 85), bench(today.addDays(-3), 80)};
    const auto goal = [](char id, QDate due) {
        return SportGoal({.id = QString(32, QChar(id)),
                          .metric = SportMetric::attendance,
                          .target = 5,
                          .start = today.addDays(-7),
                          .due = due});
    };
    // The goal due later is listed first, so taking the first in the list would show 24 December
    // instead of the 19th.
    loaded.goals = {goal('b', today.addDays(9)), goal('a', today.addDays(4))};
    openToday();
    QWidget* nearest = visible("nearestGoal");
    ASSERT_TRUE(nearest);
    EXPECT_EQ(textsUnder(nearest), QStringList({"Ближайшая цель · " + dayLabel(today.addDays(4)),
                                                "Количество тренировок", "2 из 5 трен."}));
    EXPECT_EQ(visible("linkAchievements")->accessibleName(),
              "Достижения и цели, Новых рекордов за день · 1");
    // Another day has no record and leaves the nearest goal to today.
    tap("day:" + isoDay(today.addDays(1)));
    EXPECT_FALSE(visible("nearestGoal"));
    EXPECT_EQ(visible("linkAchievements")->accessibleName(),
              "Достижения и цели, Личные рекорды и прогресс");
}

// Gives the screen two loaders: `first` answers at once with the grid's days alone, while `load`
// over the whole history is held. The day must be usable from the first answer, with the record
// and the goal added by the second.
TEST_F(TodayScreenTest, TheGridShowsFirstAndTheRecordsAndGoalsLandAfterwards) {
    // The record needs the workout before the grid's days.
    loaded.history.sessions = {bench(today, 85), bench(today.addDays(-60), 80)};
    loaded.goals = {SportGoal({.id = QString(32, 'a'),
                               .metric = SportMetric::attendance,
                               .target = 5,
                               .start = today.addDays(-7),
                               .due = today.addDays(4)})};
    held.emplace();
    int gridLoads = 0;
    openPage([&](QWidget*) {
        return new TodayScreen({.load = [this](QDate date) -> Task<DayData> {
                                    const Task<> wait = held->task();
                                    co_await wait;
                                    co_return DayData(date, loaded);
                                },
                                .first = [this, &gridLoads](QDate date) -> Task<DayData> {
                                    ++gridLoads;
                                    co_return DayData(date, loaded, clock->now(),
                                                      DayData::Reach::grid);
                                }});
    });
    settle();
    EXPECT_EQ(gridLoads, 1);
    EXPECT_TRUE(screen()->loading());
    EXPECT_EQ(valueOf("tileWorkouts"), "1 подх.");
    EXPECT_TRUE(visible("dayAgenda"));
    // While the history is still out, the page has its day and shows the counting mark, not the
    // loading one. `loading()` is true all the same.
    EXPECT_TRUE(visible("todayCounting"));
    EXPECT_FALSE(visible("todayLoading"));
    EXPECT_FALSE(visible("nearestGoal"));
    EXPECT_EQ(visible("linkAchievements")->accessibleName(),
              "Достижения и цели, Личные рекорды и прогресс");

    held->complete();
    settle();
    EXPECT_FALSE(screen()->loading());
    EXPECT_FALSE(visible("todayCounting"));
    EXPECT_TRUE(visible("nearestGoal"));
    EXPECT_EQ(visible("linkAchievements")->accessibleName(),
              "Достижения и цели, Новых рекордов за день · 1");
    // A reload over the whole history keeps it shown and reads the grid alone no more.
    held.emplace();
    QKeyEvent reload(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(screen(), &reload);
    settle();
    EXPECT_EQ(gridLoads, 1);
    EXPECT_TRUE(visible("nearestGoal"));
    EXPECT_TRUE(visible("todayLoading"));
    // Lets the last load finish before the test ends, so that none is left suspended.
    held->complete();
    settle();
}

// Here the grid's load is the one held and the full load answers at once. The cells still stay
// plain until the grid lands, so the marks must then be added to a strip that is already on show
// and may have the focus.
TEST_F(TodayScreenTest, TheGridLandingDotsTheStripShownMeanwhileInPlaceAndKeepsItsFocus) {
    const QDate planned = today.addDays(2);
    const QDate trained = today.addDays(-1);
    loaded.tasks = {DayTask({.day = planned, .title = "Бег"})};
    loaded.history.sessions = {bench(trained, 80)};
    Completer<> grid;
    openPage([&](QWidget*) {
        return new TodayScreen(
            {.month = true,
             .load = [this](QDate date) -> Task<DayData> { co_return DayData(date, loaded); },
             .first = [&](QDate date) -> Task<DayData> {
                 const Task<> wait = grid.task();
                 co_await wait;
                 co_return DayData(date, loaded, clock->now(), DayData::Reach::grid);
             }});
    });
    settle();
    const QPointer<QWidget> cell = visible("day:" + isoDay(planned));
    const QPointer<QWidget> picker = visible("dayPicker");
    const QPointer<QWidget> bar = visible("todayReport");
    ASSERT_TRUE(cell && picker && bar);
    // Without the day data the name is the bare date, with no word of plans or records.
    EXPECT_EQ(cell->accessibleName(), dayLabel(planned));
    EXPECT_FALSE(visible("todayTiles"));
    cell->setFocus(Qt::TabFocusReason);

    grid.complete();
    settle();
    ASSERT_TRUE(cell && picker && bar) << "the strip and the bar stay for the days they show";
    EXPECT_TRUE(cell->hasFocus());
    // Each day says and shows what a strip built with the days would.
    const std::vector<std::pair<QDate, QString>> names = {
        {planned, dayLabel(planned) + ", есть планы"},
        {trained, dayLabel(trained) + ", есть записи"},
        {today, dayLabel(today)},
    };
    for (const auto& [day, name] : names)
        EXPECT_EQ(visible("day:" + isoDay(day))->accessibleName(), name)
            << isoDay(day).toStdString();
    EXPECT_EQ(textOf(visible("selectedDay")), dayLabel(today));
    EXPECT_TRUE(visible("dayAgenda"));
    EXPECT_FALSE(visible("todayLoading"));
    // The day's summary comes under the strip, where a page built with the days has it.
    QWidget* tiles = visible("todayTiles");
    ASSERT_TRUE(tiles);
    EXPECT_GE(tiles->mapTo(screen(), QPoint()).y(),
              picker->mapTo(screen(), QPoint()).y() + picker->height());
    EXPECT_LT(tiles->mapTo(screen(), QPoint()).x(),
              visible("selectedDay")->mapTo(screen(), QPoint()).x());
}

TEST(DayAgendaOrder, ListsTimedThingsInTheirOrderThenTheRecords) {
    DayLog day;
    day.tasks = {DayTask({.day = today, .title = "Утро", .minute = 420}),
                 DayTask({.day = today, .title = "Когда-нибудь"})};
    // The log keeps untimed tasks first, as the day data sorts them.
    std::swap(day.tasks[0], day.tasks[1]);
    day.schedule = {{390, "БПК"}};
    day.goals = {DayGoal{.id = "g", .title = "Цель", .due = today}};
    day.recovery = RecoveryEntry(today, 3);
    using Kind = DayAgendaEntry::Kind;
    QList<Kind> kinds;
    for (const DayAgendaEntry& entry : dayAgendaEntries(day))
        kinds.push_back(entry.kind);
    EXPECT_EQ(kinds,
              (QList<Kind>{Kind::task, Kind::schedule, Kind::task, Kind::goal, Kind::recovery}));
}

TEST(DayAgendaOrder, ATaskNamesItsKindOnlyWhenItsTitleDoesNot) {
    DayLog day;
    // The title is the very name of the kind, so the details leave it out, and with no time or
    // notification nothing is left to say.
    const DayTask named({.day = today, .kind = TaskKind::lab, .title = "Анализы"});
    const DayTask blood(
        {.day = today, .kind = TaskKind::lab, .title = "Кровь", .minute = 480, .notify = true});
    EXPECT_EQ(taskDetails(day, named), "");
    EXPECT_EQ(taskDetails(day, blood), "08:00 · Уведомление · Анализы");
    // A done task keeps its time and kind but drops the word about the notification.
    EXPECT_EQ(taskDetails(day, blood.toggle()), "08:00 · Анализы");
}

TEST(DayAgendaOrder, OffersWhatCarriesATaskOut) {
    const WorkoutSession plan = WorkoutSession::start({.title = "Ноги"});
    const DayTask planned(
        {.day = today, .kind = TaskKind::workout, .title = "Ноги", .workout = plan});
    const DayTask food({.day = today, .kind = TaskKind::food, .title = "Ужин"});
    const DayTask lab({.day = today, .kind = TaskKind::lab, .title = "Кровь"});
    // Turns a missing action into an empty string. The first date is the day the task is shown on,
    // and the second the actual today.
    const auto label = [](const DayTask& task, QDate date) {
        const auto action = taskAction(task, date, today);
        return action ? action->label : QString();
    };
    // A workout can be started today or written down for a past day, but not ahead of time, and
    // food also has no action for tomorrow. The lab task keeps its action for a future day.
    EXPECT_EQ(label(planned, today), "Начать в дневнике");
    EXPECT_EQ(label(planned, today.addDays(-1)), "Записать в дневник");
    EXPECT_EQ(label(planned, today.addDays(1)), "");
    EXPECT_EQ(label(food, today), "К питанию");
    EXPECT_EQ(label(food, today.addDays(1)), "");
    EXPECT_EQ(label(lab, today.addDays(1)), "К анализам");
}

TEST(DayPickerSteps, StepsAndCountsRowsAsTheCalendarDoes) {
    // A month step keeps the day of the month where it can and otherwise takes the last one: 31
    // January gives 28 February, and in a leap year 31 March gives the 29th. A week step adds
    // plain 7 days.
    EXPECT_EQ(DayPicker::step(QDate(2025, 1, 31), true, 1), QDate(2025, 2, 28));
    EXPECT_EQ(DayPicker::step(QDate(2024, 3, 31), true, -1), QDate(2024, 2, 29));
    EXPECT_EQ(DayPicker::step(QDate(2025, 1, 31), false, 1), QDate(2025, 2, 7));
    EXPECT_EQ(DayPicker::rows(QDate(2027, 2, 10), true), 4); // begins on a Monday, 28 days
    // Six cells before Sunday the 1st and 31 days make 37, which takes six rows of seven.
    EXPECT_EQ(DayPicker::rows(QDate(2026, 3, 10), true), 6); // 31 days from a Sunday
    EXPECT_EQ(DayPicker::rows(QDate(2026, 3, 10), false), 1);
    // 17 December 2026 is a Thursday, and its week begins on Monday the 14th.
    EXPECT_EQ(DayPicker::firstShown(QDate(2026, 12, 17), false), QDate(2026, 12, 14));
    EXPECT_EQ(DayPicker::monthTitle(QDate(2025, 3, 5)), "Март 2025");
}

class DayPickerTest : public FormFixture {};

TEST_F(DayPickerTest, KeepsWithinTheYearsItCanShow) {
    // January 2000 begins on a Saturday, so its grid starts with 27 December 1999. That cell is
    // shown to fill the row but cannot be chosen, and there is no step back to the month before.
    open(new DayPicker({.today = QDate(2000, 1, 20),
                        .selected = QDate(2000, 1, 20),
                        .month = true,
                        .onToggle = [] {},
                        .onSelect = [](QDate) {}}));
    EXPECT_FALSE(visible("dayPickerPrevious")->isEnabled());
    EXPECT_FALSE(visible("day:1999-12-27")->isEnabled());
    EXPECT_TRUE(visible("day:2000-01-03")->isEnabled());
    EXPECT_EQ(visible("day:2000-01-20")->accessibleName(), "20 января 2000");
}

} // namespace
} // namespace veltram::test
