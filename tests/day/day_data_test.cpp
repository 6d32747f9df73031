/*
 * Checks how day data spreads workouts, tasks, diaries and reminders over a six-week month grid,
 * and how it gathers them from its journals. The DayGrid tests build DayData straight from a
 * Loaded struct, so no source takes part. The DayLoad tests hand a DaySources struct of reader
 * functions to load, or to loadGrid and then withHistory, after replacing the readers under test.
 * The tests near the end go through the application's own journals instead. Sources have to stay
 * alive until await returns, because many of their readers are coroutine lambdas that reach their
 * captures through the closure.
 */
#include "day/day_data.h"

#include "body/measurement_journal.h"
#include "calculators/reminder_service.h"
#include "data/browser_records.h"
#include "data/calendar_dates.h"
#include "data/identifiers.h"
#include "engine/runtime/async.h"
#include "platform/clock.h"
#include "tests/support/await.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

// December 1, 2026 is a Tuesday, so the grid around this date runs from Monday, November 30 to
// January 10, 2027, 41 days later. The tests pick dates inside or outside that span.
const QDate december(2026, 12, 15);

template <typename T>
std::function<Task<T>()> giving(T value) {
    // A non-mutable lambda cannot move its capture away, so each call returns a copy and one
    // source can be read several times. The coroutine finds value through the closure, so the
    // std::function must outlive the Task.
    return [value]() -> Task<T> { co_return value; };
}

template <typename T>
std::function<Task<T>(QDate, QDate)> givingDays(T value) {
    // The asked range is ignored and the same value comes back for any days. A test that cares
    // about the range supplies its own lambda.
    return [value](QDate, QDate) -> Task<T> { co_return value; };
}

template <typename T>
std::function<Task<T>()> failing() {
    return []() -> Task<T> {
        throw PlatformError("io", "диск");
        // Not reached, but its presence makes the lambda a coroutine. Without it this would be a
        // plain function that throws on the call itself, before there is a Task to await.
        co_return {};
    };
}

template <typename T>
std::function<Task<T>(QDate, QDate)> failingDays() {
    return [](QDate, QDate) -> Task<T> {
        throw PlatformError("io", "диск");
        co_return {};
    };
}

/// Sources that hold nothing and never fail.
DaySources emptySources() {
    // The readers days and taskDays are not set here. Tests that start from these sources and call
    // loadGrid assign days themselves, and taskDays only where reading tasks by range is the
    // point.
    return {.history = giving(WorkoutHistory{}),
            .tasks = giving(QList<DayTask>{}),
            .measurements = givingDays(QList<BodyMeasurement>{}),
            .goals = giving(QList<SportGoal>{}),
            .energy = givingDays(QList<EnergyDay>{}),
            .recovery = givingDays(QList<RecoveryEntry>{}),
            .energySleep = givingDays(QList<RecoveryEnergyDay>{}),
            .plans = giving(QList<PeptidePlan>{}),
            .schedules = giving(QList<DaySchedule>{}),
            .draft = giving(std::optional<WorkoutSession>{})};
}

WorkoutSession finished(Instant start) {
    // The finish lies an hour after the start, so a late workout ends on the next day: 23:50 gives
    // 00:50.
    return WorkoutSession::start({.title = "Ноги", .now = start})
        .copyWith({.finishedAt = start + 1h});
}

// Without a minute the task has no time of day; with one it counts from midnight, so 480 is 8:00.
DayTask task(QDate day, std::optional<int> minute, const QString& title) {
    return DayTask({.day = day, .title = title, .minute = minute});
}

TEST(DayGrid, StartsOnTheMondayOnOrBeforeTheFirst) {
    // These two months are the extremes: a first on a Monday moves back by 0 days, a first on a
    // Sunday by 6.
    EXPECT_EQ(gridStart(QDate(2025, 9, 17)), QDate(2025, 9, 1));  // the 1st is a Monday
    EXPECT_EQ(gridStart(QDate(2025, 6, 30)), QDate(2025, 5, 26)); // the 1st is a Sunday
    const DayData data(QDate(2026, 2, 3), {});
    // Six full weeks even for the shortest month: 6 days of January, 28 of February and 8 of March
    // make 42.
    EXPECT_EQ(data.days().size(), 42u);
    EXPECT_EQ(data.days().begin()->first, QDate(2026, 1, 26));
    EXPECT_EQ(data.days().rbegin()->first, QDate(2026, 3, 8));
}

TEST(DayGrid, PlacesEachRecordOnItsLocalDay) {
    // Set before the first fromLocal, so that the instants are built and placed on days in the
    // same zone whatever machine runs the test.
    const ScopedTimeZone berlin("Europe/Berlin");
    DayData::Loaded loaded;
    const Instant lateOnThe5th = Instant::fromLocal(QDate(2026, 12, 5), QTime(23, 50));
    // The finished workout runs from 23:50 on the 5th to 00:50 on the 6th, which shows that the
    // start decides the day. The second has no finish.
    loaded.history.sessions = {finished(lateOnThe5th),
                               WorkoutSession::start({.now = lateOnThe5th})};
    // Given with the timed task first, so the order checked below cannot come from the input. The
    // March task lies past the grid's last day, January 10, and must be accepted without a day to
    // go to.
    loaded.tasks = {task(QDate(2026, 12, 5), 480, "Утро"), task(QDate(2026, 12, 5), {}, "Первое"),
                    task(QDate(2026, 12, 5), {}, "Второе"), task(QDate(2027, 3, 1), {}, "Далеко")};
    loaded.energy = {EnergyDay(QDate(2026, 12, 6)),
                     EnergyDay(EnergyDay::Fields{.date = QDate(2026, 12, 7), .weightKg = 81.5})};
    loaded.recovery = {RecoveryEntry(QDate(2026, 12, 7), 4, 420)};
    const DayData data(december, loaded);

    const DayLog& fifth = data.day(QDate(2026, 12, 5));
    EXPECT_EQ(fifth.sessions.size(), 1); // the open workout lies on no day
    QStringList titles;
    for (const DayTask& each : fifth.tasks)
        titles << each.title();
    // Tasks without a time come first and keep the order they were given in; the one at minute 480
    // follows.
    EXPECT_EQ(titles, QStringList({"Первое", "Второе", "Утро"}));
    EXPECT_TRUE(data.day(QDate(2026, 12, 6)).sessions.isEmpty());
    EXPECT_FALSE(data.day(QDate(2026, 12, 6)).energy); // a diary day without entries
    EXPECT_FALSE(data.day(QDate(2026, 12, 6)).hasData());
    const DayLog& seventh = data.day(QDate(2026, 12, 7));
    // No body measurement is loaded, so the weight comes from the energy diary alone, and the
    // sleep below from the recovery entry's 420.
    EXPECT_EQ(seventh.weight(), 81.5);
    EXPECT_EQ(seventh.sleep(), 420);
    EXPECT_TRUE(seventh.hasData());
    // The open workout is still in the list of all sessions, although no day holds it.
    EXPECT_EQ(data.sessions().size(), 2);
}

TEST(DayGrid, PutsPeptideRemindersOnTheirDays) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const Instant anchor = Instant::fromLocal(QDate(2026, 12, 1), QTime(8, 30));
    DayData::Loaded loaded;
    // Three ways to be reminded: by an interval in days, not at all, and on planned dates. All
    // share the anchor at 8:30, so a title tells which plan an entry came from.
    loaded.plans = {
        PeptidePlan({.id = 1, .name = "БПК", .start = anchor, .reminderDays = 3}),
        PeptidePlan({.id = 2, .name = "Без напоминаний", .start = anchor, .reminderDays = 0}),
        PeptidePlan({.id = 3,
                     .name = "По датам",
                     .start = anchor,
                     .plannedDates = QList<Instant>{anchor + 24h, anchor + 24h + 12h},
                     .remindOnPlannedDates = true}),
    };
    const DayData data(december, loaded);
    QList<QDate> days;
    for (const auto& [day, log] : data.days())
        for (const DayScheduleEntry& entry : log.schedule)
            if (entry.title == "БПК") {
                // 8:30 is 8 * 60 + 30 = 510, the anchor's local time, kept on each repeat.
                EXPECT_EQ(entry.minute, 510);
                days.push_back(day);
            }
    ASSERT_FALSE(days.isEmpty());
    EXPECT_EQ(days.front(), QDate(2026, 12, 1));
    // An interval of 3 counts from the anchor, which is itself a reminder day: the 1st, 4th and
    // 7th.
    EXPECT_EQ(days[1], QDate(2026, 12, 4));
    EXPECT_EQ(days[2], QDate(2026, 12, 7));
    // The planned dates are 24 and 36 hours after the anchor, so both fall on the 2nd, at 8:30 and
    // 20:30 (minute 1230). Comparing the whole list also shows that the other two plans add
    // nothing on that day.
    EXPECT_EQ(data.day(QDate(2026, 12, 2)).schedule,
              (QList<DayScheduleEntry>{{510, "По датам"}, {1230, "По датам"}}));
}

TEST(DayGrid, CountsTasksCarriedOutByAWorkoutAsDone) {
    // Started without a given time, so the day is derived from the session and used for the task
    // and the grid alike. The test then holds on whatever date it runs.
    const WorkoutSession plan = WorkoutSession::start({.title = "Ноги"});
    const DayTask planned({.day = civil(plan.startedAt()),
                           .kind = TaskKind::workout,
                           .title = "Ноги",
                           .workout = plan});
    DayData::Loaded loaded;
    loaded.tasks = {planned, task(planned.day(), {}, "Другое")};
    // The finished session is a copy of the very plan the task carries, and that is what ties them
    // together. The other task has no workout, so done() has to stay at 1.
    loaded.history.sessions = {plan.copyWith({.finishedAt = plan.startedAt() + 1h})};
    const DayData data(planned.day(), loaded);
    const DayLog& day = data.day(planned.day());
    EXPECT_TRUE(day.complete(day.tasks[0]));
    EXPECT_EQ(day.done(), 1);
    EXPECT_TRUE(day.hasPlans());
}

// The test framework builds this fixture anew for each test. Members are built in order and
// destroyed in reverse, so paths outlives the store and the scope.
class DayLoad : public testing::Test {
protected:
    TemporaryAppPaths paths;
    ScopedFakeSecureStore store;
    ScopedRecordScope scope;
};

TEST_F(DayLoad, OnlyATaskListThatCannotBeReadIsNotedAsOneToSetAside) {
    struct Case {
        const char* label;
        std::function<Task<QList<DayTask>>()> tasks;
        bool unreadable;
    };
    // The first two readers throw UnreadableTasks and have to set the flag whichever bool it
    // carries. A PlatformError also loses the tasks but must not set it, as it says nothing about
    // the list itself.
    const Case cases[] = {
        {"damaged", []() -> Task<QList<DayTask>> { throw UnreadableTasks(true); }, true},
        {"unreadable", []() -> Task<QList<DayTask>> { throw UnreadableTasks(false); }, true},
        {"store", failing<QList<DayTask>>(), false},
        {"read", giving(QList<DayTask>{}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DaySources sources = emptySources();
        sources.tasks = c.tasks;
        sources.days = givingDays(WorkoutHistory{});
        const DayData data = await(DayData::load(december, sources));
        EXPECT_EQ(data.unreadableTasks(), c.unreadable);
        // The grid shown first keeps it until the whole history lands.
        const DayData grid = await(DayData::loadGrid(december, sources));
        EXPECT_EQ(await(DayData::withHistory(grid, sources)).unreadableTasks(), c.unreadable);
    }
}

TEST_F(DayLoad, AFailingSourceCostsOnlyItsOwnPart) {
    struct Case {
        const char* label;
        std::function<void(DaySources&)> breakIt;
    };
    const Case cases[] = {
        {"тренировки", [](DaySources& s) { s.history = failing<WorkoutHistory>(); }},
        {"планы", [](DaySources& s) { s.tasks = failing<QList<DayTask>>(); }},
        {"замеры", [](DaySources& s) { s.measurements = failingDays<QList<BodyMeasurement>>(); }},
        {"цели", [](DaySources& s) { s.goals = failing<QList<SportGoal>>(); }},
        {"питание",
         [](DaySources& s) {
             // With no co_return this is a plain function, so it throws while load is calling it.
             // Sources made by failing() throw from inside the coroutine; load has to turn both
             // into a missing part.
             s.energy = [](QDate, QDate) -> Task<QList<EnergyDay>> { throw FormatError("нет"); };
         }},
        {"самочувствие",
         [](DaySources& s) {
             s.recovery = [](QDate, QDate) -> Task<QList<RecoveryEntry>> {
                 throw FormatError("нет");
             };
         }},
        {"дневники приёма", [](DaySources& s) { s.plans = failing<QList<PeptidePlan>>(); }},
        {"расписание", [](DaySources& s) { s.schedules = failing<QList<DaySchedule>>(); }},
        {"активная тренировка",
         [](DaySources& s) { s.draft = failing<std::optional<WorkoutSession>>(); }},
    };
    const DayTask kept = task(december, {}, "Дело");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DaySources sources = emptySources();
        sources.tasks = giving(QList<DayTask>{kept});
        // Runs after the kept task is set, so that the case "планы" can replace that reader with a
        // failing one.
        c.breakIt(sources);
        const DayData data = await(DayData::load(december, sources));
        // The labels are the very names missing() gives, and the list must hold that one name and
        // no other.
        EXPECT_EQ(data.missing(), QStringList{c.label});
        if (QString(c.label) != "планы") {
            EXPECT_EQ(data.day(december).tasks.size(), 1);
        }
        // Only lost workouts make the data partial; any other failing source in the table is named
        // and nothing more.
        EXPECT_EQ(data.partial(), QString(c.label) == "тренировки");
    }
}

TEST_F(DayLoad, AGivenUpSourceGivesTheLoadUp) {
    DaySources sources = emptySources();
    // Unlike PlatformError and FormatError, which load turns into a name in missing(), this
    // exception has to pass through load to whoever awaits it.
    sources.goals = []() -> Task<QList<SportGoal>> {
        throw engine::CancelledError();
        co_return {};
    };
    // Given up is no missing part to name.
    EXPECT_THROW(await(DayData::load(december, sources)), engine::CancelledError);
}

TEST_F(DayLoad, TheDraftIsAskedForWhileTheHistoryIsRead) {
    // A history that ends only once the draft was asked for: read one after the other, it would
    // give up waiting and say it was read in part.
    bool draftAsked = false;
    DaySources sources = emptySources();
    sources.draft = [&draftAsked]() -> Task<std::optional<WorkoutSession>> {
        draftAsked = true;
        co_return std::nullopt;
    };
    const auto waitingForTheDraft = [&draftAsked]() -> Task<WorkoutHistory> {
        // Each turn hands control back so that the draft can be asked for. The limit of 100 makes
        // a one-after-the-other read end with unreadable = 1, and so fail the check, instead of
        // waiting forever.
        for (int turn = 0; turn < 100 && !draftAsked; ++turn)
            co_await engine::nextTurn();
        co_return WorkoutHistory{.unreadable = draftAsked ? 0 : 1};
    };
    sources.history = waitingForTheDraft;
    // load takes the workouts from history and loadGrid takes them from days, so both need the
    // waiting reader.
    sources.days = [waitingForTheDraft](QDate, QDate) { return waitingForTheDraft(); };
    EXPECT_FALSE(await(DayData::load(december, sources)).partial());
    // The first load left the flag set; without this reset the second check would pass without
    // waiting for anything.
    draftAsked = false;
    EXPECT_FALSE(await(DayData::loadGrid(december, sources)).partial());
}

TEST_F(DayLoad, APartlyReadHistoryIsShownAndSaidSo) {
    DaySources sources = emptySources();
    sources.history = giving(WorkoutHistory{
        .sessions = {finished(Instant::fromLocal(december, QTime(9, 0)))}, .unreadable = 1});
    const DayData data = await(DayData::load(december, sources));
    // A different name from "тренировки", which stands for a history that failed as a whole. Here
    // one record is unreadable and the readable one still gets its day.
    EXPECT_EQ(data.missing(), QStringList{"часть тренировок"});
    EXPECT_TRUE(data.partial());
    EXPECT_EQ(data.day(december).sessions.size(), 1);
}

TEST_F(DayLoad, TheWholeHistoryCompletesTheGridWithoutReadingTheOtherJournalsAgain) {
    std::map<QString, int> reads;
    // Wraps a value in a source that counts its reads under name. The counter is held by
    // reference, so reads must outlive the sources.
    const auto counted = [&reads]<typename T>(const QString& name, T value) {
        return std::function<Task<T>()>([&reads, name, value]() -> Task<T> {
            ++reads[name];
            co_return value;
        });
    };
    const WorkoutSession onTheDay = finished(Instant::fromLocal(december, QTime(9, 0)));
    // September 15 lies before the grid's first day, so this workout shows up in sessions() but on
    // no day.
    const WorkoutSession earlier =
        finished(Instant::fromLocal(december.addMonths(-3), QTime(9, 0)));
    DaySources sources = emptySources();
    sources.history = counted("history", WorkoutHistory{.sessions = {onTheDay, earlier}});
    // Reports one unreadable record, so the grid starts out partial. The whole history has none,
    // and withHistory must drop that note.
    sources.days = [&reads, onTheDay](QDate, QDate) -> Task<WorkoutHistory> {
        ++reads["days"];
        co_return WorkoutHistory{.sessions = {onTheDay}, .unreadable = 1};
    };
    sources.tasks = counted("tasks", QList<DayTask>{task(december, {}, "Дело")});
    sources.goals = counted("goals", QList<SportGoal>{});
    sources.draft = counted("draft", std::optional<WorkoutSession>());
    sources.measurements = failingDays<QList<BodyMeasurement>>();

    const DayData grid = await(DayData::loadGrid(december, sources));
    EXPECT_FALSE(grid.complete());
    EXPECT_THAT(grid.missing(), testing::UnorderedElementsAre("замеры", "часть тренировок"));
    const DayData whole = await(DayData::withHistory(grid, sources));
    EXPECT_TRUE(whole.complete());
    // The failed measurements stay named after the history lands, while "часть тренировок" is
    // gone.
    EXPECT_EQ(whole.missing(), QStringList{"замеры"});
    EXPECT_FALSE(whole.partial());
    // The workout of December 15 comes from both days and history, yet counts once: 2 sessions,
    // not 3.
    EXPECT_EQ(whole.sessions().size(), 2);
    EXPECT_EQ(whole.day(december).sessions.size(), 1);
    EXPECT_EQ(whole.day(december).tasks.size(), 1);
    // Each journal was read once over both steps. With taskDays unset, the grid already read the
    // whole task list, so withHistory does not ask for it again.
    EXPECT_EQ(reads, (std::map<QString, int>{
                         {"days", 1}, {"draft", 1}, {"goals", 1}, {"history", 1}, {"tasks", 1}}));
    // What is complete already is read no more.
    EXPECT_TRUE(await(DayData::withHistory(whole, sources)).complete());
    EXPECT_EQ(reads["history"], 1);
}

TEST_F(DayLoad, TheGridReadsTheTasksOfItsDaysAndTheWholeHistoryChecksTheWholeList) {
    const DayTask onTheDay = task(december, {}, "Дело");
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "read");
        std::map<QString, int> reads;
        DaySources sources = emptySources();
        sources.days = givingDays(WorkoutHistory{});
        sources.taskDays = [&reads, onTheDay](QDate first, QDate last) -> Task<QList<DayTask>> {
            ++reads["days"];
            // EXPECT and not ASSERT, since ASSERT contains a plain return, which a coroutine does
            // not allow.
            EXPECT_EQ(first, gridStart(december));
            EXPECT_EQ(last, gridStart(december).addDays(41));
            co_return QList<DayTask>{onTheDay};
        };
        sources.tasks = [&reads, damaged, onTheDay]() -> Task<QList<DayTask>> {
            ++reads["whole"];
            if (damaged)
                throw UnreadableTasks(true);
            // The older task lies three years before the grid, so the day's count stays at 1 when
            // the whole list replaces the grid's tasks.
            co_return QList<DayTask>{onTheDay, task(december.addYears(-3), {}, "Давнее")};
        };

        const DayData grid = await(DayData::loadGrid(december, sources));
        // No "whole" entry: loadGrid leaves the full list alone when taskDays is set, so damage in
        // it cannot show yet.
        EXPECT_EQ(reads, (std::map<QString, int>{{"days", 1}}));
        EXPECT_EQ(grid.day(december).tasks.size(), 1);
        EXPECT_FALSE(grid.unreadableTasks());
        EXPECT_TRUE(grid.missing().isEmpty());

        const DayData whole = await(DayData::withHistory(grid, sources));
        EXPECT_EQ(reads, (std::map<QString, int>{{"days", 1}, {"whole", 1}}));
        EXPECT_EQ(whole.unreadableTasks(), damaged);
        EXPECT_EQ(whole.missing(), damaged ? QStringList{"планы"} : QStringList{});
        // A damaged list takes away even the task the grid had already shown, and "планы" is named
        // as missing.
        EXPECT_EQ(whole.day(december).tasks.size(), damaged ? 0 : 1);
    }
}

/// A finished workout of one working set of the bench press.
WorkoutSession pressed(Instant start, double kg) {
    const WorkoutExercise press({.name = "Жим лёжа",
                                 .kind = LoadKind::external,
                                 .sets = {WorkoutSet({.kg = kg, .reps = 8, .done = true})}});
    // Each call takes a new id, so two workouts with the same start and weight would still be
    // separate records.
    return WorkoutSession({.id = newRecordId(),
                           .title = "Тренировка",
                           .startedAt = start,
                           .finishedAt = start + 1h,
                           .exercises = {press}});
}

TEST_F(DayLoad, APageOpenedAgainOverTheVerySameWorkoutsTakesOverWhatWasCounted) {
    // Days before today, which the book counts up to.
    const QDate day = civil(platform::now()).addDays(-10);
    // Newest first: 90 kg on the day and 80 kg two days earlier. In order of time only the 90
    // improves on an earlier lift, which gives the one record expected below.
    const QList<WorkoutSession> workouts = {
        pressed(Instant::fromLocal(day, QTime(9, 0)), 90),
        pressed(Instant::fromLocal(day.addDays(-2), QTime(9, 0)), 80)};
    DaySources sources = emptySources();
    sources.history = giving(WorkoutHistory{.sessions = workouts});
    const DayData first = await(DayData::load(day, sources));
    ASSERT_EQ(first.book().records().size(), 1);

    // Another page, with nothing handed over: the same values as a journal gives them again.
    const DayData again = await(DayData::load(day, sources));
    // Compares addresses, not contents: the same address means the list is shared and was not
    // built again. first stays alive to the end, so its address cannot be reused by another list.
    EXPECT_EQ(again.book().histories().constData(), first.book().histories().constData());
    EXPECT_EQ(again.book().records().size(), 1);

    // Another account's page counts its own, even over the very same values.
    {
        const ScopedRecordScope other("другой профиль");
        const DayData theirs = await(DayData::load(day, sources));
        EXPECT_NE(theirs.book().histories().constData(), first.book().histories().constData());
        EXPECT_EQ(theirs.book().records().size(), 1);
    }
    // The scope above has ended, so this page is back in the fixture's scope, with the same
    // workouts as first.
    const DayData back = await(DayData::load(day, sources));
    EXPECT_NE(back.book().histories().constData(), first.book().histories().constData())
        << "the last book counted was the other account's";

    // The same workouts read anew, or a workout more, are counted anew.
    QList<WorkoutSession> reread;
    // The trip through JSON gives workouts with the same contents that are no longer the very same
    // objects.
    for (const WorkoutSession& workout : workouts)
        reread.push_back(WorkoutSession::fromJson(workout.toJson()));
    const QList<WorkoutSession> more =
        QList{pressed(Instant::fromLocal(day.addDays(1), QTime(9, 0)), 100)} + workouts;
    // The reread workouts still give 1 record; 100 kg a day later beats the 90 and makes it 2.
    for (const auto& [sessions, records] :
         {std::pair(reread, qsizetype(1)), std::pair(more, qsizetype(2))}) {
        sources.history = giving(WorkoutHistory{.sessions = sessions});
        const DayData counted = await(DayData::load(day, sources));
        EXPECT_NE(counted.book().histories().constData(), first.book().histories().constData());
        EXPECT_EQ(counted.book().records().size(), records);
        // records - 1 is also the number of workouts on the following day: 0 for the reread ones,
        // 1 with the added one. That day is always on the grid, as at most 6 + 31 = 37 of the 42
        // cells are used up by the month's end.
        EXPECT_EQ(counted.day(day.addDays(1)).sessions.size(), records - 1);
    }
}

TEST_F(DayLoad, ReadsTheApplicationsJournals) {
    const DayTask stored = task(december, 600, "Анализы");
    await(DayTaskStore().update(stored));
    const DayData data = await(DayData::load(december));
    EXPECT_THAT(data.missing(), testing::IsEmpty());
    // ASSERT, because the next line takes element 0 and an empty list must stop the test first.
    ASSERT_EQ(data.day(december).tasks.size(), 1);
    EXPECT_EQ(data.day(december).tasks[0].id(), stored.id());
}

TEST_F(DayLoad, ReadsTheMeasurementsOfTheGridsDaysAlone) {
    const auto measured = [](qint64 id, QDate day) {
        return BodyMeasurement({.id = id,
                                .date = day,
                                .values = {{BodyMetric::weight, 80}, {BodyMetric::height, 180}}});
    };
    const QDate first = gridStart(december);
    const QDate last = first.addDays(41);
    // Two records lie on the grid, on its first day and on December 15. Two others lie one day
    // outside either end, to catch a range that is off by one, and the last is four years old.
    await(MeasurementJournal().importRecords({measured(1, last.addDays(1)), measured(2, december),
                                              measured(3, first), measured(4, first.addDays(-1)),
                                              measured(5, december.addYears(-4))}));
    const platform::ScopedService<MeasurementJournal> journal;
    QList<std::pair<QDate, QDate>> asked;
    DaySources sources = DaySources::application();
    const auto read = sources.measurements;
    // Notes the range and passes the call on to the copied original reader, so real journal data
    // still comes back.
    sources.measurements = [&asked, read](QDate from, QDate to) {
        asked.append({from, to});
        return read(from, to);
    };
    for (const bool whole : {false, true}) {
        const DayData data =
            await(whole ? DayData::load(december, sources) : DayData::loadGrid(december, sources));
        EXPECT_THAT(data.missing(), testing::IsEmpty());
        EXPECT_EQ(data.day(december).measurements.size(), 1);
        EXPECT_EQ(data.day(first).measurements.size(), 1);
        // The record of the following day must not slip onto the grid's last day.
        EXPECT_TRUE(data.day(last).measurements.isEmpty());
    }
    // One request from loadGrid and one from load, both for the grid's days alone: even a whole
    // load does not ask for older measurements.
    EXPECT_EQ(asked, (QList<std::pair<QDate, QDate>>{{first, last}, {first, last}}));
    EXPECT_EQ(await(journal->readDays(first, last)).size(), 2);
}

TEST_F(DayLoad, PlacesTheSavedReminderSchedulesOnTheirDays) {
    const ScopedTimeZone zone("Europe/Berlin");
    // Starts tomorrow, so the reminders lie ahead whatever the hour of the run. The zone is set
    // first because both the current date and the local 21:15 depend on it.
    const QDateTime start(QDate::currentDate().addDays(1), QTime(21, 15));
    const ReminderPlan plan = createReminderPlan({.endWeek = 1,
                                                  .frequency = frequencyOption(u"twice"),
                                                  .id = 1000,
                                                  .label = "Анастрозол · Таблетки",
                                                  .oral = true,
                                                  .dose = 1,
                                                  .start = start});
    await(ReminderService::instance()->save({plan}));
    const DayData data = await(DayData::load(start.date()));
    EXPECT_THAT(data.missing(), testing::IsEmpty());
    // Only 21:15 (minute 1275) on the first day, as 9:15 is before the start. Twice a day means
    // steps of 12 hours, so the next day has 9:15 (minute 555) and 21:15. The title is a general
    // one, not the plan's label.
    EXPECT_THAT(data.day(start.date()).schedule,
                testing::ElementsAre(DayScheduleEntry{21 * 60 + 15, "Напоминание по схеме"}));
    EXPECT_THAT(data.day(start.date().addDays(1)).schedule,
                testing::ElementsAre(DayScheduleEntry{9 * 60 + 15, "Напоминание по схеме"},
                                     DayScheduleEntry{21 * 60 + 15, "Напоминание по схеме"}));
}

TEST_F(DayLoad, KeepsTheScopeItWasAskedIn) {
    await(DayTaskStore().update(task(december, {}, "Моё")));
    // The load is called in the fixture's scope but awaited only after another scope is in force.
    // It has to hold on to the scope of the call; looking it up later would search "a1b2", where
    // this task was not stored.
    const Task<DayData> loading = DayData::load(december);
    const ScopedRecordScope other("a1b2");
    EXPECT_EQ(await(loading).day(december).tasks.size(), 1);
}

} // namespace
} // namespace veltram::test
