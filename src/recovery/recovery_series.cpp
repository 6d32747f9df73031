#include "recovery/recovery_series.h"

#include "data/browser_records.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "recovery/recovery_journal.h"
#include "workouts/workout_format.h"
#include "workouts/workout_journal.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>

namespace veltram {
namespace {

qint64 workingSets(const QList<WorkoutSession>& workouts) {
    qint64 sets = 0;
    for (const WorkoutSession& workout : workouts)
        sets += workout.totals().sets;
    return sets;
}

/// The counted workouts by day, each day's by start: finished by `now`, with a working set, and
/// started on a day from `first` to `last`.
std::map<QDate, QList<WorkoutSession>> countedWorkouts(const QList<WorkoutSession>& workouts,
                                                       QDate first, QDate last, Instant now) {
    std::map<QDate, QList<WorkoutSession>> days;
    for (const WorkoutSession& workout : workouts) {
        const std::optional<Instant> finished = workout.finishedAt();
        if (!finished || *finished > now)
            continue;
        const QDate day = workout.startedAt().localDate();
        if (day < first || day > last || workout.totals().sets == 0)
            continue;
        days[day].append(workout);
    }
    for (auto& [day, group] : days)
        std::ranges::stable_sort(group, {}, &WorkoutSession::startedAt);
    return days;
}

/// Adds the first working set of each exercise of the date's workouts to its lift.
void collectLifts(const RecoveryDay& day, QList<MatchedLift>& lifts) {
    QSet<QString> seen;
    for (const WorkoutSession& workout : day.workouts) {
        for (const WorkoutExercise& exercise : workout.exercises()) {
            const QList<WorkoutSet> working = exercise.workingSets();
            if (working.isEmpty())
                continue;
            const QString key = exercise.key();
            // Only the first occurrence counts on a date, even when its load is then refused.
            if (seen.contains(key))
                continue;
            seen.insert(key);
            const WorkoutSet& first = working.front();
            double load = first.kg();
            if (exercise.kind() == LoadKind::bodyweight) {
                const std::optional<double> body = first.bodyWeightKg();
                if (!body || !(*body > 0))
                    continue;
                load += *body;
            }
            if (!std::isfinite(load))
                continue;
            const LiftKey liftKey{key, load};
            auto lift = std::ranges::find(lifts, liftKey, &MatchedLift::key);
            if (lift == lifts.end()) {
                lifts.append(MatchedLift{.key = liftKey, .exercise = exercise, .reps = {}});
                lift = std::prev(lifts.end());
            }
            lift->reps.append({day.date, first.reps()});
        }
    }
}

} // namespace

QList<WorkoutReadiness> RecoveryDay::readiness() const {
    QList<WorkoutReadiness> all;
    for (const WorkoutSession& workout : workouts)
        if (workout.readiness())
            all.append(*workout.readiness());
    return all;
}

QString MatchedLift::label() const {
    const QString name = exercise.displayName().trimmed();
    const QString load = workoutNumber(key.load);
    switch (exercise.kind()) {
    case LoadKind::dumbbellPair:
        return name + " · по " + load + " кг";
    case LoadKind::bodyweight:
        return name + " · " + load + " кг с весом тела";
    case LoadKind::external:
        break;
    }
    return name + " · " + load + " кг";
}

std::optional<qint64> MatchedLift::repsOn(QDate date) const {
    const auto found = std::ranges::find(reps, date, &std::pair<QDate, qint64>::first);
    return found == reps.end() ? std::nullopt : std::optional(found->second);
}

RecoverySplit::RecoverySplit(QList<RecoveryPair> low, QList<RecoveryPair> high)
    : m_low(std::move(low)), m_high(std::move(high)) {
    const auto meanOf = [](const QList<RecoveryPair>& pairs) {
        double sum = 0;
        for (const RecoveryPair& pair : pairs)
            sum += double(pair.outcome);
        return sum / double(pairs.size());
    };
    m_lowMean = meanOf(m_low);
    m_highMean = meanOf(m_high);
}

std::optional<RecoverySplit> RecoverySplit::compare(const RecoveryPairs& pairs) {
    QList<RecoveryPair> complete;
    for (const auto& [value, outcome] : pairs)
        if (value && outcome)
            complete.append({*value, *outcome});
    std::ranges::stable_sort(complete, {}, &RecoveryPair::value);
    const qsizetype n = complete.size();
    std::optional<qsizetype> boundary;
    for (qsizetype i = 3; i <= n - 3; ++i) {
        if (complete[i - 1].value == complete[i].value)
            continue;
        if (!boundary || std::abs(2 * i - n) < std::abs(2 * *boundary - n))
            boundary = i;
    }
    if (!boundary)
        return std::nullopt;
    return RecoverySplit(complete.first(*boundary), complete.sliced(*boundary));
}

std::optional<double> recoveryMean(const QList<qint64>& values) {
    if (values.isEmpty())
        return std::nullopt;
    double sum = 0;
    for (const qint64 value : values)
        sum += double(value);
    return sum / double(values.size());
}

RecoverySeries::RecoverySeries(Inputs inputs)
    : m_end(inputs.end), m_recoveryUnavailable(inputs.recoveryUnavailable),
      m_energyUnavailable(inputs.energyUnavailable),
      m_workoutsUnavailable(inputs.workoutsUnavailable) {
    const int count = std::max(1, inputs.dayCount);
    std::map<QDate, RecoveryEntry> entries;
    for (const RecoveryEntry& entry : inputs.entries)
        entries.insert_or_assign(entry.date(), entry);
    std::map<QDate, RecoveryEnergyDay> energy;
    for (const RecoveryEnergyDay& day : inputs.energyDays)
        energy.insert_or_assign(day.date, day);
    // The day before the period only gives the first day its previous sets.
    const QDate base = m_end.addDays(-count);
    const std::map<QDate, QList<WorkoutSession>> workouts =
        m_workoutsUnavailable ? std::map<QDate, QList<WorkoutSession>>()
                              : countedWorkouts(inputs.workouts, base, m_end, inputs.now);
    const auto find = [](const auto& map, QDate date) {
        const auto found = map.find(date);
        return found == map.end() ? std::nullopt : std::optional(found->second);
    };

    QList<MatchedLift> lifts;
    m_days.reserve(count);
    for (int i = 1; i <= count; ++i) {
        RecoveryDay day{.date = base.addDays(i)};
        day.entry = find(entries, day.date);
        day.energy = find(energy, day.date);
        day.workouts = find(workouts, day.date).value_or(QList<WorkoutSession>());
        day.sets = workingSets(day.workouts);
        if (const auto before = find(workouts, day.date.addDays(-1)))
            day.previousSets = workingSets(*before);
        collectLifts(day, lifts);
        m_days.append(std::move(day));
    }
    lifts.removeIf([](const MatchedLift& lift) { return lift.reps.size() < 2; });
    std::ranges::stable_sort(lifts, [](const MatchedLift& a, const MatchedLift& b) {
        if (a.reps.size() != b.reps.size())
            return a.reps.size() > b.reps.size();
        return a.label() < b.label();
    });
    m_lifts = std::move(lifts);

    QList<qint64> sleeps;
    QList<qint64> scores;
    RecoveryPairs sleepPairs;
    RecoveryPairs setsPairs;
    for (const RecoveryDay& day : m_days) {
        const std::optional<int> sleep = day.sleep();
        const std::optional<qint64> score =
            day.entry ? std::optional<qint64>(day.entry->wellbeing()) : std::nullopt;
        if (sleep)
            sleeps.append(*sleep);
        if (score)
            scores.append(*score);
        if (day.sets > 0)
            ++m_trainedDays;
        m_totalSets += day.sets;
        sleepPairs.append({sleep ? std::optional<qint64>(*sleep) : std::nullopt, score});
        setsPairs.append({day.previousSets, score});
    }
    m_sleepDays = int(sleeps.size());
    m_scoredDays = int(scores.size());
    if (const std::optional<double> mean = recoveryMean(sleeps))
        m_sleepMean = int(std::round(*mean));
    m_wellbeingMean = recoveryMean(scores);
    m_sleepVsFeeling = RecoverySplit::compare(sleepPairs);
    m_setsVsFeeling = RecoverySplit::compare(setsPairs);
}

Task<std::shared_ptr<const RecoverySeries>>
RecoverySeries::load(QDate end, int dayCount, Instant now, RecoverySources sources) {
    const auto read = [end, dayCount, now,
                       sources]() -> Task<std::shared_ptr<const RecoverySeries>> {
        Inputs inputs{.end = end, .dayCount = std::max(1, dayCount), .now = now};
        const QDate first = end.addDays(-(inputs.dayCount - 1));
        // The three journals are read side by side: the wait is the slowest read's. Only the
        // workouts of the period and of the day before it count: the journal decodes those
        // alone, and what it cannot place on a day, so years of history cost the same.
        const Task<QList<RecoveryEntry>> checkins = sources.journal.readDays(first, end);
        const Task<QList<RecoveryEnergyDay>> diary = sources.energy.readDays(first, end);
        const Task<WorkoutHistory> workouts =
            sources.workouts.readDays(end.addDays(-inputs.dayCount), end);
        try {
            inputs.entries = co_await checkins;
        } catch (const Error&) {
            inputs.recoveryUnavailable = true;
        }
        try {
            inputs.energyDays = co_await diary;
        } catch (const Error&) {
            inputs.energyUnavailable = true;
        }
        try {
            const WorkoutHistory history = co_await workouts;
            inputs.workouts = history.sessions;
            inputs.workoutsUnavailable = history.unreadable > 0;
        } catch (const Error&) {
            inputs.workoutsUnavailable = true;
        }
        // Grouping the days and matching the lifts is a worker's job.
        const Task<std::shared_ptr<const RecoverySeries>> building =
            engine::runInBackground([inputs = std::move(inputs)]() mutable {
                return std::make_shared<const RecoverySeries>(std::move(inputs));
            });
        co_return co_await building;
    };
    // Every read under the scope of this moment, whatever becomes active meanwhile.
    const auto bound = bindBrowserRecordScope(read);
    co_return co_await bound();
}

} // namespace veltram
