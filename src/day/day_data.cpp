/*
 * Reads the athlete's journals side by side and sorts their records onto 42 days held in memory.
 * `load` and `loadGrid` both run `gather`, which starts the sources through `launch`, turns an
 * `Error` into a label in `missing` through `noting`, and has a worker run the constructor on what
 * was read. `withHistory` starts from the `m_read` kept by a grid load, reads the workouts again
 * and builds a new `DayData`. The constructor first creates every day, then hands out the records,
 * then sorts them and links workouts to tasks. The `DayLog` queries depend on that finished order.
 */
#include "day/day_data.h"

#include "body/measurement_journal.h"
#include "calculators/reminder_service.h"
#include "data/browser_records.h"
#include "data/calendar_dates.h"
#include "day/goal_journal.h"
#include "energy/daily_energy_journal.h"
#include "engine/runtime/async.h"
#include "medications/peptide_journal.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "recovery/recovery_journal.h"

#include <algorithm>

namespace veltram {

// Qt numbers weekdays from 1 for Monday to 7 for Sunday, so a month that begins on a Monday moves
// by 0 days and one that begins on a Sunday by -6. For March 2026, whose first is a Sunday, the
// grid starts on 23 February. At most 6 leading days and 31 of the month make 37, so 42 days hold
// any month.
QDate gridStart(QDate date) {
    const QDate first(date.year(), date.month(), 1);
    return first.addDays(1 - first.dayOfWeek());
}

// `links` is filled at the end of the `DayData` constructor; until then only the task's own tick
// counts.
bool DayLog::complete(const DayTask& task) const {
    return task.done() || links.contains(task.id());
}

int DayLog::done() const {
    return int(
        std::ranges::count_if(tasks, [this](const DayTask& task) { return complete(task); }));
}

qint64 DayLog::sets() const {
    qint64 sum = 0;
    for (const WorkoutSession& session : sessions)
        sum += session.totals().sets;
    return sum;
}

// Takes `back()` as the latest measurement, which holds because the constructor sorts the list
// earliest first. A measurement without a weight falls through to the diary.
std::optional<double> DayLog::weight() const {
    if (!measurements.isEmpty())
        if (const auto weight = measurements.back().values().value(BodyMetric::weight))
            return weight;
    return energy ? energy->weightKg() : std::nullopt;
}

std::optional<int> DayLog::sleep() const {
    return recoverySleep(recovery, energySleep);
}

// A day known only through `energySleep` does not count as having data, and neither do tasks or
// reminders, which `hasPlans` answers for.
bool DayLog::hasData() const {
    return !sessions.isEmpty() || energy || !measurements.isEmpty() || recovery;
}

bool DayLog::hasPlans() const {
    return !tasks.isEmpty() || !schedule.isEmpty() || !goals.isEmpty();
}

// Each service is looked up when its source is called, not when this table is made, so the sources
// can be built before they are needed.
DaySources DaySources::application() {
    return {
        .history = [] { return platform::service<WorkoutJournal>().readHistory(); },
        .days =
            [](QDate first, QDate last) {
                return platform::service<WorkoutJournal>().readDays(first, last);
            },
        .tasks = [] { return DayTaskStore().read(); },
        .taskDays = [](QDate first, QDate last) { return DayTaskStore().readDays(first, last); },
        .measurements =
            [](QDate first, QDate last) {
                return platform::service<MeasurementJournal>().readDays(first, last);
            },
        .goals = [] { return GoalJournal().load(); },
        .energy =
            [](QDate first, QDate last) {
                return platform::service<DailyEnergyJournal>().readDays(first, last);
            },
        .recovery =
            [](QDate first, QDate last) {
                return platform::service<RecoveryJournal>().readDays(first, last);
            },
        .energySleep =
            [](QDate first, QDate last) {
                return platform::service<RecoveryEnergyDiary>().readDays(first, last);
            },
        .plans = [] { return platform::service<PeptideJournal>().load(); },
        .schedules = []() -> Task<QList<DaySchedule>> {
            // The shared pointer is held across the wait below, so the service stays alive until
            // its plans have been copied out.
            const std::shared_ptr<ReminderService> reminders = ReminderService::instance();
            const Task<> loading = reminders->load();
            co_await loading;
            QList<DaySchedule> schedules;
            for (const ReminderPlan& plan : reminders->plans()) {
                DaySchedule schedule{.title = plan.title};
                for (const ReminderOccurrence& event : plan.events)
                    schedule.events.push_back(event.time.toLocal());
                schedules.push_back(std::move(schedule));
            }
            co_return schedules;
        },
        .draft = [] { return platform::service<WorkoutJournal>().draft(); },
    };
}

namespace {

constexpr auto tasksLabel = "планы";

/// The source's value, or `fallback` with its label noted in `missing`, which the caller keeps
/// until this ends, when it fails with an `Error`.
template <typename T>
Task<T> noting(Task<T> source, QString label, QStringList* missing, T fallback = {}) {
    // For the draft `T` is itself an optional: a journal that holds no draft gives a filled outer
    // optional with an empty one inside, which is a successful read and adds no label.
    std::optional<T> read = co_await engine::orNothing(std::move(source));
    if (read)
        co_return *std::move(read);
    missing->push_back(label);
    co_return fallback;
}

/// The tasks, with a list that cannot be read noted apart before it fails on.
Task<QList<DayTask>> noticing(Task<QList<DayTask>> tasks, bool* unreadable) {
    try {
        co_return co_await std::move(tasks);
    } catch (const UnreadableTasks&) {
        *unreadable = true;
        // Thrown on so that `noting`, which wraps this, still adds the label and gives the
        // fallback. Swallowed here, a damaged list would pass for an empty one that was read.
        throw;
    }
}

/// Starts the source now; one that throws before its first suspension fails like any other.
template <typename F, typename... Args>
auto launch(const F& source, Args... args) -> decltype(source(args...)) {
    using Result = decltype(source(args...));
    try {
        return source(args...);
    } catch (...) {
        // Not a handler: the failure, whatever it is, goes on in the task.
        return [](std::exception_ptr failure) -> Result {
            std::rethrow_exception(failure);
            // Never reached, but it makes the lambda a coroutine. Without it the rethrow would
            // leave `launch` at once instead of being stored in the task.
            co_return {};
        }(std::current_exception());
    }
}

/// Untimed tasks first, as if at minute -1; tasks of one minute keep their order.
void sortByMinute(QList<DayTask>& tasks) {
    // Sorts small pairs instead of whole tasks. The index breaks ties, so equal minutes keep their
    // order though the sort itself is not stable: minutes 540, none, 540 give (540, 0), (-1, 1),
    // (540, 2) and come out as tasks 1, 0, 2.
    QList<std::pair<int, qsizetype>> order;
    for (qsizetype i = 0; i < tasks.size(); ++i)
        order.push_back({tasks[i].minute().value_or(-1), i});
    std::ranges::sort(order);
    QList<DayTask> sorted;
    sorted.reserve(tasks.size());
    for (const auto& [minute, index] : order)
        sorted.push_back(tasks[index]);
    tasks = std::move(sorted);
}

// The minute of the day from 0 to 1439, seconds dropped: 18:30 gives 18 * 60 + 30 = 1110. The
// caller converts to local time first.
int minuteOf(const QDateTime& at) {
    return at.time().hour() * 60 + at.time().minute();
}

/// The book of the history given, counted up to `now` (`countAchievements`); with `complete`
/// false, an empty one.
std::shared_ptr<const AchievementBook> countedBook(Instant now, bool complete,
                                                   const QList<SportGoal>& goals, bool partial,
                                                   const QList<WorkoutSession>& sessions,
                                                   const QString& scope) {
    if (!complete)
        return engine::freedOnWorker(AchievementBook(now, {}, partial, {}));
    return countAchievements(now, goals, partial, sessions, scope);
}

} // namespace

Task<DayData> DayData::load(QDate date, DaySources sources) {
    return gather(date, std::move(sources), Reach::whole);
}

Task<DayData> DayData::loadGrid(QDate date, DaySources sources) {
    return gather(date, std::move(sources), Reach::grid);
}

Task<DayData> DayData::gather(QDate date, DaySources sources, Reach reach) {
    // The whole load keeps the scope of its call, whatever becomes active meanwhile.
    const auto gather = [date, sources, reach]() -> Task<DayData> {
        // Even a whole load keeps measurements, diary and check-ins to these days; `reach` changes
        // only how workouts and tasks are read.
        const QDate first = gridStart(date);
        // Both ends are included, so 41 days further makes 42.
        const QDate last = first.addDays(41);
        // Declared before the tasks because they write into `missing` and `unreadableTasks`
        // through pointers. It may be moved away only after the last of them has been awaited.
        Loaded loaded{.scope = currentRecordScope()};
        QStringList& missing = loaded.missing;
        // A history that failed altogether counts one unreadable record, so `partial()` is true
        // for it as well.
        WorkoutHistory failedHistory{.unreadable = 1};
        // Started together; each waits behind its own journal only.
        Task<WorkoutHistory> history = noting(
            reach == Reach::whole ? launch(sources.history) : launch(sources.days, first, last),
            workoutsLabel, &missing, failedHistory);
        // A grid needs the tasks of its days alone: years of planned workouts are a large list.
        Task<QList<DayTask>> tasks = noting(noticing(reach == Reach::grid && sources.taskDays
                                                         ? launch(sources.taskDays, first, last)
                                                         : launch(sources.tasks),
                                                     &loaded.unreadableTasks),
                                            tasksLabel, &missing);
        Task<QList<BodyMeasurement>> measurements =
            noting(launch(sources.measurements, first, last), "замеры", &missing);
        Task<QList<SportGoal>> goals = noting(launch(sources.goals), "цели", &missing);
        Task<QList<EnergyDay>> energy =
            noting(launch(sources.energy, first, last), "питание", &missing);
        Task<QList<RecoveryEntry>> recovery =
            noting(launch(sources.recovery, first, last), "самочувствие", &missing);
        // Shares its label with the check-ins, as both feed the same part of the screen; if both
        // fail, the label is added twice and reduced to one below.
        Task<QList<RecoveryEnergyDay>> energySleep =
            noting(launch(sources.energySleep, first, last), "самочувствие", &missing);
        Task<QList<PeptidePlan>> plans = noting(launch(sources.plans), "дневники приёма", &missing);
        Task<QList<DaySchedule>> schedules =
            noting(launch(sources.schedules), "расписание", &missing);
        // The draft's read waits for the workouts' folder lock, whose first holder in a process
        // looks through years of records for what interrupted writes left: beside the others.
        Task<std::optional<WorkoutSession>> draft =
            noting(launch(sources.draft), "активная тренировка", &missing,
                   std::optional<WorkoutSession>());

        loaded.history = co_await std::move(history);
        // Asked only after the history was awaited, since its label is settled by then. A history
        // that failed as a whole already has its own label and does not get the partial one too.
        if (loaded.history.unreadable > 0 && !missing.contains(workoutsLabel))
            missing.push_back(partialWorkoutsLabel);
        loaded.draft = co_await std::move(draft);
        loaded.tasks = co_await std::move(tasks);
        loaded.measurements = co_await std::move(measurements);
        loaded.goals = co_await std::move(goals);
        loaded.energy = co_await std::move(energy);
        loaded.recovery = co_await std::move(recovery);
        loaded.energySleep = co_await std::move(energySleep);
        loaded.plans = co_await std::move(plans);
        loaded.schedules = co_await std::move(schedules);
        missing.removeDuplicates();
        // Sorting years of records onto the grid and summing them up is a worker's job; the
        // clock is read here, on the UI thread.
        const Instant now = platform::now();
        Task<DayData> sorting =
            engine::runInBackground([date, now, reach, loaded = std::move(loaded)]() mutable {
                return DayData(date, std::move(loaded), now, reach);
            });
        co_return co_await std::move(sorting);
    };
    // A coroutine lambda reads its captures from the closure, not from its own frame. Both
    // closures are therefore locals of this coroutine, which waits for the result before letting
    // them go; handing the inner task out unawaited would leave it reading destroyed captures.
    const auto bound = bindBrowserRecordScope(gather);
    co_return co_await bound();
}

Task<DayData> DayData::withHistory(DayData grid, DaySources sources) {
    // Only a grid load fills `m_read`, so without it there is nothing to complete.
    if (grid.m_complete || !grid.m_read)
        co_return grid;
    const auto complete = [grid = std::move(grid), sources]() -> Task<DayData> {
        // A copy, because copies of the grid share the `const` original and may still be using it.
        Loaded loaded = *grid.m_read;
        // The workouts are read anew, so what the grid's read said about them no longer holds;
        // both labels are added again below if they still apply.
        loaded.missing.removeAll(workoutsLabel);
        loaded.missing.removeAll(partialWorkoutsLabel);
        WorkoutHistory failedHistory{.unreadable = 1};
        Task<WorkoutHistory> history =
            noting(launch(sources.history), workoutsLabel, &loaded.missing, failedHistory);
        // The grid read the tasks of its days alone; the whole list is checked now.
        std::optional<Task<QList<DayTask>>> tasks;
        bool unreadableTasks = false;
        // Without `taskDays` the grid has read the whole list already, and a list that failed then
        // is not tried again: its label and flag stay.
        if (sources.taskDays && !loaded.unreadableTasks && !loaded.missing.contains(tasksLabel))
            tasks = noting(noticing(launch(sources.tasks), &unreadableTasks), tasksLabel,
                           &loaded.missing);
        loaded.history = co_await std::move(history);
        if (tasks) {
            QList<DayTask> whole = co_await std::move(*tasks);
            // When the whole list fails, the grid's tasks go too, so that the days agree with the
            // label and the result matches what `load` gives for such a list.
            if (loaded.missing.contains(tasksLabel))
                loaded.tasks.clear();
            else
                loaded.tasks = std::move(whole);
            loaded.unreadableTasks = unreadableTasks;
        }
        if (loaded.history.unreadable > 0 && !loaded.missing.contains(workoutsLabel))
            loaded.missing.push_back(partialWorkoutsLabel);
        loaded.missing.removeDuplicates();
        const Instant now = platform::now();
        Task<DayData> sorting = engine::runInBackground(
            [date = grid.m_date, now, loaded = std::move(loaded)]() mutable {
                // `Reach::whole` marks the result complete, so passing it to `withHistory` again
                // returns it unchanged.
                return DayData(date, std::move(loaded), now, Reach::whole);
            });
        co_return co_await std::move(sorting);
    };
    const auto bound = bindBrowserRecordScope(complete);
    co_return co_await bound();
}

DayData::DayData(QDate date, Loaded loaded) : DayData(date, std::move(loaded), platform::now()) {}

// The initializers run in the order the members are declared, and this list relies on it. `m_read`
// copies the journals before `m_missing` and `m_draft` move theirs out of `loaded`, and `m_book`
// comes after `m_sessions`, `m_partial` and `m_complete`, which it uses. The workouts are left out
// of `m_read` because `withHistory` reads them itself.
DayData::DayData(QDate date, Loaded loaded, Instant now, Reach reach)
    : m_date(date), m_read(reach == Reach::grid ? std::make_shared<const Loaded>(Loaded{
                               .missing = loaded.missing,
                               .unreadableTasks = loaded.unreadableTasks,
                               .draft = loaded.draft,
                               .tasks = loaded.tasks,
                               .measurements = loaded.measurements,
                               .goals = loaded.goals,
                               .energy = loaded.energy,
                               .recovery = loaded.recovery,
                               .energySleep = loaded.energySleep,
                               .plans = loaded.plans,
                               .schedules = loaded.schedules,
                           })
                                                : nullptr),
      m_start(gridStart(date)), m_missing(std::move(loaded.missing)),
      m_unreadableTasks(loaded.unreadableTasks), m_sessions(std::move(loaded.history.sessions)),
      m_draft(std::move(loaded.draft)), m_partial(loaded.history.unreadable > 0),
      m_complete(reach == Reach::whole),
      m_book(countedBook(now, m_complete, loaded.goals, m_partial, m_sessions, loaded.scope)) {
    // Every day gets a log up front, so `days()` has 42 entries even when nothing was read, and a
    // day that is not found lies outside the grid.
    const QDate last = m_start.addDays(41);
    for (QDate day = m_start; day <= last; day = day.addDays(1))
        m_days.emplace(day, DayLog{});
    // Looks up without inserting, unlike `operator[]`, which would add days beyond the 42. A null
    // result means the record is dropped.
    const auto logOf = [this](QDate day) -> DayLog* {
        const auto found = m_days.find(day);
        return found == m_days.end() ? nullptr : &found->second;
    };

    for (const DayTask& task : loaded.tasks)
        if (DayLog* log = logOf(task.day()))
            log->tasks.push_back(task);
    // A start on a local day of the grid lies less than two days from the grid's midnights,
    // whatever the clocks did meanwhile: only those that near are given their local day, not
    // years of them.
    const Instant near = localMidnight(m_start) - std::chrono::days(2);
    const Instant far = localMidnight(last.addDays(1)) + std::chrono::days(2);
    // Unfinished workouts are left out. The two plain comparisons come first so that the costlier
    // local day is worked out only for workouts near the grid; `logOf` then decides exactly.
    for (const WorkoutSession& session : m_sessions)
        if (session.finishedAt() && session.startedAt() >= near && session.startedAt() < far)
            if (DayLog* log = logOf(civil(session.startedAt())))
                log->sessions.push_back(session);
    for (const BodyMeasurement& measurement : loaded.measurements)
        if (DayLog* log = logOf(measurement.date()))
            log->measurements.push_back(measurement);
    // A day has room for one diary entry, so a later one for the same date replaces the earlier;
    // the check-ins below behave alike.
    for (const EnergyDay& day : loaded.energy)
        if (day.hasEntries())
            if (DayLog* log = logOf(day.date()))
                log->energy = day;
    for (const RecoveryEntry& entry : loaded.recovery)
        if (DayLog* log = logOf(entry.date()))
            log->recovery = entry;
    for (const RecoveryEnergyDay& day : loaded.energySleep)
        if (DayLog* log = logOf(day.date))
            log->energySleep = day;
    // Goals come from the book and not from `loaded.goals`, because their label and fraction are
    // counted there.
    for (const GoalProgress& progress : m_book->progress())
        if (DayLog* log = logOf(progress.goal.due()))
            log->goals.push_back({.id = progress.goal.id(),
                                  .title = progress.goal.title(),
                                  .due = progress.goal.due(),
                                  .progress = progress.label(),
                                  .fraction = progress.fraction()});
    for (const DaySchedule& schedule : loaded.schedules)
        for (const QDateTime& event : schedule.events) {
            // The day and the minute are both taken from the local time, so an event close to
            // midnight lands on the day the user's clock shows.
            const QDateTime local = event.toLocalTime();
            if (DayLog* log = logOf(local.date()))
                log->schedule.push_back({minuteOf(local), schedule.title});
        }
    for (const PeptidePlan& plan : loaded.plans) {
        // A plan that reminds on its planned dates uses those alone; its interval is looked at
        // only when this does not apply. No planned dates means no entries.
        if (plan.scheduleEnabled() && plan.remindOnPlannedDates()) {
            QList<QDateTime> dates;
            for (const Instant planned : plan.plannedDates().value_or(QList<Instant>{})) {
                const QDateTime local = planned.toLocal();
                // Doses planned for the same moment give one reminder, not several equal rows.
                if (!dates.contains(local))
                    dates.push_back(local);
            }
            for (const QDateTime& local : dates)
                if (DayLog* log = logOf(local.date()))
                    log->schedule.push_back({minuteOf(local), plan.name()});
        } else if (const std::optional<qint64> every = plan.reminderDays(); every && *every >= 1) {
            const QDateTime anchor = plan.reminderStart().value_or(plan.start()).toLocal();
            for (auto& [day, log] : m_days) {
                // Counts calendar days, so a clock change does not shift the rhythm. With an
                // anchor on 1 March at 08:00 and an interval of 3, 10 March gives n = 9 and gets
                // an entry at minute 480, 11 March gives 10 and gets none, and days before the
                // anchor are negative and skipped.
                const qint64 n = anchor.date().daysTo(day);
                if (n >= 0 && n % *every == 0)
                    log.schedule.push_back({minuteOf(anchor), plan.name()});
            }
        }
    }

    // Runs once all journals are handed out, as reminders and plans both add to `schedule`. The
    // stable sort keeps entries of one minute in the order added, stored schedules before plans.
    for (auto& [day, log] : m_days) {
        sortByMinute(log.tasks);
        std::ranges::stable_sort(log.schedule, {}, &DayScheduleEntry::minute);
        std::ranges::stable_sort(log.measurements, [](const auto& a, const auto& b) {
            return BodyMeasurement::chronological(a, b) < 0;
        });
        // Needs the day's tasks and workouts in place; `complete` and `done` read the result.
        log.links = linkedWorkouts(log.tasks, log.sessions);
    }
}

const DayLog& DayData::day(QDate day) const {
    // Static, so the reference returned for a day outside the grid stays valid. A reference to a
    // day of the grid lives only as long as this object.
    static const DayLog empty;
    const auto found = m_days.find(day);
    return found == m_days.end() ? empty : found->second;
}

} // namespace veltram
