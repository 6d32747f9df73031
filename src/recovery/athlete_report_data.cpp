/*
 * Gathers a period's records from four journals and folds them into one row per calendar day.
 * `readAthleteReport` starts only the reads the chosen parts need, waits for them and hands the
 * lists to `AthleteReportData::from` on a worker. There each part adds its values to rows kept in
 * a map by date, so the parts can be taken in turn and the days still come out in date order. The
 * constructor then splits the chosen parts into those with records and those without.
 */
#include "recovery/athlete_report_data.h"

#include "body/measurement_journal.h"
#include "data/browser_records.h"
#include "data/calendar_dates.h"
#include "energy/daily_energy_journal.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "recovery/recovery_journal.h"
#include "recovery/recovery_sleep.h"
#include "workouts/workout_journal.h"

#include <QSet>

#include <algorithm>

namespace veltram {

bool ReportDay::has(ReportPart part) const {
    switch (part) {
    case ReportPart::training:
        return workouts >= 1;
    case ReportPart::body:
        return !body.empty();
    case ReportPart::food:
        // Tests that a value is there, not its size: a day with 0 kcal recorded still has food.
        return kcal.has_value();
    case ReportPart::recovery:
        return sleep || wellbeing;
    }
    return false;
}

std::optional<double> ReportDay::weight() const {
    const auto found = body.find(BodyMetric::weight);
    if (found == body.end())
        return std::nullopt;
    return found->second;
}

AthleteReportData::AthleteReportData(ReportOptions options, QList<ReportDay> days)
    : m_options(std::move(options)), m_days(std::move(days)) {
    // A part that was not chosen lands in neither list; a chosen one goes to `m_missing` when no
    // day has it. Both lists keep the order of `reportParts`.
    for (const ReportPart part : reportParts) {
        if (!m_options.has(part))
            continue;
        const bool any = std::any_of(m_days.begin(), m_days.end(),
                                     [part](const ReportDay& day) { return day.has(part); });
        (any ? m_parts : m_missing).append(part);
    }
    for (const ReportDay& day : std::as_const(m_days)) {
        if (!day.body.empty())
            m_bodyRows.append(day);
    }
}

// Counts rows, not the dates between the first and the last: 12 rows in a period of 30 days read
// "12 из 30".
QString AthleteReportData::coverage() const {
    return "Дней с записями · " + QString::number(m_days.size()) + " из "
           + QString::number(m_options.dayCount());
}

bool AthleteReportData::missingWeight() const {
    return std::any_of(m_days.begin(), m_days.end(),
                       [](const ReportDay& day) { return day.missingWeight; });
}

AthleteReportData AthleteReportData::from(ReportOptions options, const QList<EnergyDay>& energyDays,
                                          const QList<BodyMeasurement>& measurements, Instant now,
                                          const QList<RecoveryEntry>& checkins,
                                          const QList<WorkoutSession>& workouts) {
    const QDate start = options.start();
    const QDate end = options.end();
    // A period may end today but not later. The check comes before any counting, so a future
    // period gives an error and not a partly filled report.
    if (end > civil(now))
        throw FormatError(futurePeriod);
    std::map<QDate, ReportDay> rows;
    // Calling this creates the row, and a row counts as a day with records in `coverage`. Call it
    // only once there is something to put in. The reference stays valid while other dates are
    // added, since `std::map` doesn't move its elements.
    const auto row = [&rows](QDate date) -> ReportDay& {
        ReportDay& day = rows[date];
        day.date = date;
        return day;
    };
    const auto within = [start, end](QDate date) { return date >= start && date <= end; };

    if (options.has(ReportPart::training)) {
        QSet<QString> counted;
        for (const WorkoutSession& workout : workouts) {
            // A workout belongs to the day it started: one from 23:30 to 00:40 counts wholly for
            // the first date, even when the second lies outside the period.
            const QDate date = civil(workout.startedAt());
            const std::optional<Instant> finished = workout.finishedAt();
            if (!within(date) || !finished || *finished > now || *finished < workout.startedAt())
                continue;
            if (counted.contains(workout.id()))
                continue;
            // The id is noted only after the date and finish checks, so an unfinished copy doesn't
            // shut out a finished one later in the list. Of several acceptable copies the first
            // counts.
            counted.insert(workout.id());
            // The sums of `WorkoutSession::totals` without its count of distinct exercises, whose
            // names it would compare: most of the time a year of workouts took here.
            WorkoutTotals totals;
            for (const WorkoutExercise& exercise : workout.exercises()) {
                const WorkoutTotals part = exercise.totals();
                totals.sets += part.sets;
                totals.reps = addReps(totals.reps, part.reps);
                totals.tonnage += part.tonnage;
            }
            // A workout without counted sets must not reach `row`, or its date would show as a day
            // with records.
            if (totals.sets == 0)
                continue;
            ReportDay& day = row(date);
            ++day.workouts;
            day.sets += totals.sets;
            day.reps += totals.reps;
            day.tonnage += totals.tonnage;
            for (const WorkoutExercise& exercise : workout.exercises()) {
                if (exercise.kind() != LoadKind::bodyweight)
                    continue;
                const QList<WorkoutSet> working = exercise.workingSets();
                // One working set without a body weight is enough to mark the whole day, and no
                // later workout clears the mark. An exercise with no working sets doesn't raise
                // it.
                if (std::any_of(working.begin(), working.end(),
                                [](const WorkoutSet& set) { return !set.bodyWeightKg(); })) {
                    day.missingWeight = true;
                    break;
                }
            }
        }
    }

    if (options.has(ReportPart::body)) {
        QList<BodyMeasurement> inPeriod;
        for (const BodyMeasurement& measurement : measurements) {
            if (within(measurement.date()))
                inPeriod.append(measurement);
        }
        // The order decides which value the day keeps, as later ones overwrite earlier ones below.
        // Measurements that compare equal stay in the order given, so the last of them wins.
        std::stable_sort(inPeriod.begin(), inPeriod.end(),
                         [](const BodyMeasurement& a, const BodyMeasurement& b) {
                             return BodyMeasurement::chronological(a, b) < 0;
                         });
        for (const BodyMeasurement& measurement : std::as_const(inPeriod)) {
            ReportDay& day = row(measurement.date());
            // Overwrites metric by metric: after 80 kg with a waist of 90 and then 81 kg alone,
            // the day holds 81 kg and still the waist of 90.
            for (const auto& [metric, value] : measurement.values())
                day.body[metric] = value;
        }
    }

    const bool food = options.has(ReportPart::food);
    const bool recovery = options.has(ReportPart::recovery);
    // Food and recovery share this map of diary days, since the diary can also supply sleep. With
    // two entries for one date the later in the list is kept.
    if (food || recovery) {
        std::map<QDate, EnergyDay> energy;
        for (const EnergyDay& day : energyDays) {
            if (within(day.date()))
                energy.insert_or_assign(day.date(), day);
        }
        if (food) {
            for (const auto& [date, day] : energy) {
                // An incomplete day gives no calories and, from this part, no row: its partial sum
                // would pass for the whole day's intake.
                if (day.isComplete() && day.intakeKcal())
                    row(date).kcal = *day.intakeKcal();
            }
        }
        if (recovery) {
            std::map<QDate, RecoveryEntry> entries;
            QList<QDate> dates;
            for (const RecoveryEntry& entry : checkins) {
                if (!within(entry.date()))
                    continue;
                // Tested before the insertion below, so a date with several check-ins is listed
                // once while the last check-in replaces the others.
                if (!entries.contains(entry.date()))
                    dates.append(entry.date());
                entries.insert_or_assign(entry.date(), entry);
            }
            // Adds the diary days without a check-in, which may still hold sleep. `dates` ends up
            // unsorted, which does no harm because the rows are ordered by their map.
            for (const auto& [date, day] : energy) {
                if (!entries.contains(date))
                    dates.append(date);
            }
            for (const QDate date : std::as_const(dates)) {
                const auto entry = entries.find(date);
                const auto diary = energy.find(date);
                const std::optional<RecoveryEntry> checkin =
                    entry == entries.end() ? std::nullopt : std::optional(entry->second);
                const std::optional<RecoveryEnergyDay> energyDay =
                    diary == energy.end() ? std::nullopt
                                          : std::optional(recoveryEnergyDay(diary->second));
                const std::optional<int> sleep = recoverySleep(checkin, energyDay);
                // A diary day that yields no sleep and has no check-in gets no row here; a
                // check-in gets one even without sleep.
                if (!checkin && !sleep)
                    continue;
                ReportDay& day = row(date);
                if (checkin)
                    day.wellbeing = checkin->wellbeing();
                if (sleep)
                    day.sleep = *sleep;
            }
        }
    }

    QList<ReportDay> days;
    days.reserve(qsizetype(rows.size()));
    for (auto& [date, day] : rows)
        days.append(std::move(day));
    return AthleteReportData(std::move(options), std::move(days));
}

namespace {

/// Ends when the read has, whether it gave its records or failed; `result` then tells which.
template <typename T>
Task<> ended(std::optional<Task<T>> reading) {
    // A part that was not chosen has no read, and the wait for it ends at once.
    if (!reading)
        co_return;
    try {
        co_await *reading;
    } catch (const Error&) {
        // Passed on by the caller, through `result`.
    }
}

} // namespace

ReportSources ReportSources::application() {
    return {platform::service<WorkoutJournal>(), platform::service<MeasurementJournal>(),
            platform::service<DailyEnergyJournal>(), platform::service<RecoveryJournal>()};
}

Task<AthleteReportData> readAthleteReport(ReportOptions options, ReportSources sources) {
    const auto read = [options, sources]() -> Task<AthleteReportData> {
        // The journals are read side by side, each only for the period where it can be: the
        // wait is the slowest read's, not the sum of them.
        std::optional<Task<WorkoutHistory>> workoutsReading;
        if (options.has(ReportPart::training)) {
            // Only the period's workouts: the journal decodes no file of another day, so a year
            // costs the same over any length of history.
            workoutsReading = sources.workouts.readDays(options.start(), options.end());
        }
        std::optional<Task<QList<BodyMeasurement>>> measurementsReading;
        if (options.has(ReportPart::body))
            measurementsReading = sources.measurements.readDays(options.start(), options.end());
        std::optional<Task<QList<EnergyDay>>> energyReading;
        // Recovery needs the energy diary too, for the sleep in it, even when food was not chosen.
        if (options.has(ReportPart::food) || options.has(ReportPart::recovery))
            energyReading = sources.energy.readDays(options.start(), options.end());
        std::optional<Task<QList<RecoveryEntry>>> checkinsReading;
        if (options.has(ReportPart::recovery))
            checkinsReading = sources.recovery.readDays(options.start(), options.end());
        // Every read ends before the first failure passes on, so that none goes unheard.
        co_await ended(workoutsReading);
        co_await ended(measurementsReading);
        co_await ended(energyReading);
        co_await ended(checkinsReading);
        QList<WorkoutSession> workouts;
        if (workoutsReading) {
            const WorkoutHistory history = workoutsReading->result();
            // A single unreadable workout fails the whole report, as sums without it would look
            // complete.
            if (history.unreadable > 0)
                throw FormatError("Не все тренировки удалось прочитать");
            workouts = history.sessions;
        }
        // One moment serves both the check for a future period and the test that a workout has
        // finished, so the two can't disagree around midnight.
        const Instant now = platform::now();
        QList<BodyMeasurement> measurements;
        if (measurementsReading)
            measurements = measurementsReading->result();
        QList<EnergyDay> energy;
        if (energyReading)
            energy = energyReading->result();
        QList<RecoveryEntry> checkins;
        if (checkinsReading)
            checkins = checkinsReading->result();
        // The days are summed from whole journals: on a worker.
        const Task<AthleteReportData> counting = engine::runInBackground([&] {
            return AthleteReportData::from(options, energy, measurements, now, checkins, workouts);
        });
        // The worker reads this frame's lists by reference, so the frame has to wait here until
        // the counting is done.
        co_return co_await counting;
    };
    // Every journal of the profile active at the call, whatever becomes active meanwhile.
    const auto bound = bindBrowserRecordScope(read);
    // A coroutine lambda's captures live in the lambda object, not in its own frame. Awaiting here
    // keeps `read` and `bound` alive until the report is made; returning the task unawaited would
    // leave it reading destroyed options and sources.
    co_return co_await bound();
}

Task<AthleteReportData> readAthleteReport(ReportOptions options) {
    return readAthleteReport(std::move(options), ReportSources::application());
}

} // namespace veltram
