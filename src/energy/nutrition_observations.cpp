/*
 * Collects diary days, measurements and finished workouts around a given moment, and judges
 * whether activity shifted between the first and last week of a period. Reading turns each failed
 * source into a flag instead of failing the whole result. For the comparison, each day becomes a
 * load computed for one fixed reference body; loads seven days or more apart are paired, and the
 * pairs feed both a count of everyday changes and two weekly training sums.
 */
#include "energy/nutrition_observations.h"

#include "body/measurement_journal.h"
#include "data/browser_records.h"
#include "data/calendar_dates.h"
#include "energy/daily_energy_journal.h"
#include "energy/workout_energy.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "platform/service.h"

#include <map>

namespace veltram {
namespace {

/// The reference person of activity units: 1440 kcal a day at rest is one kcal a minute, and at
/// 60 kg one MET-minute is one kcal.
constexpr double referenceResting = 1440;
constexpr double referenceWeight = 60;

/// The read's value, or none when it fails with the project's own error or runs past the limit;
/// bound to the scope of now. A cancellation passes.
template <typename T>
Task<std::optional<T>> safe(std::function<Task<T>()> read, std::chrono::milliseconds limit) {
    const auto bound = bindBrowserRecordScope(std::move(read));
    // The time limit sits inside the conversion to an empty value, so running out of time ends
    // like a failed read rather than as an error for the caller.
    const Task<std::optional<T>> limited = engine::orNothing(engine::withTimeout(bound(), limit));
    co_return co_await limited;
}

bool isExercise(const EnergyActivity& activity) {
    return countsAsExercise(activity.kind());
}

} // namespace

NutritionSources NutritionSources::application() {
    return {
        .energy =
            [](QDate first, QDate last) {
                return platform::service<DailyEnergyJournal>().readDays(first, last);
            },
        .measurements = [] { return platform::service<MeasurementJournal>().load(); },
        .history = [] { return platform::service<WorkoutJournal>().readHistory(); },
    };
}

Task<NutritionObservations> NutritionObservations::read(Instant now, NutritionSources sources) {
    NutritionObservations observations;
    const QDate today = civil(now);
    // Both ends are included, which makes 29 days: with today on 29 May the window opens on 1 May.
    // A 28-day period thus fits whether it ends today or yesterday.
    const QDate first = today.addDays(-28);
    const Instant windowStart = localMidnight(first);
    observations.today = today;

    const auto energyRead = sources.energy;
    Task<std::optional<QList<EnergyDay>>> energy = safe<QList<EnergyDay>>(
        [energyRead, first, today] { return energyRead(first, today); }, sources.limit);
    Task<std::optional<QList<BodyMeasurement>>> measurements =
        safe<QList<BodyMeasurement>>(sources.measurements, sources.limit);
    Task<std::optional<WorkoutHistory>> history =
        safe<WorkoutHistory>(sources.history, sources.limit);

    // The measurement source takes no dates, so its records have to be narrowed here; the energy
    // days pass the same test.
    const auto inRange = [first, today](QDate day) { return day >= first && day <= today; };
    if (const std::optional<QList<EnergyDay>> days = co_await std::move(energy)) {
        for (const EnergyDay& day : *days)
            if (inRange(day.date()))
                observations.energyDays.push_back(day);
    } else {
        observations.energyUnavailable = true;
    }
    if (const std::optional<QList<BodyMeasurement>> records = co_await std::move(measurements)) {
        for (const BodyMeasurement& record : *records)
            if (inRange(record.date()))
                observations.measurements.push_back(record);
    } else {
        observations.measurementsUnavailable = true;
    }
    if (const std::optional<WorkoutHistory> read = co_await std::move(history)) {
        // Some unreadable records raise the flag, yet the sessions that were read are still used
        // below.
        observations.workoutsUnavailable = read->unreadable > 0;
        for (const WorkoutSession& session : read->sessions) {
            const std::optional<Instant> finished = session.finishedAt();
            // Drops sessions that are unfinished, end before they start, or end after the moment
            // of the calculation.
            if (!finished || *finished < session.startedAt() || *finished > now)
                continue;
            // A session begun before the window counts only if it runs past the opening midnight:
            // 23:30 to 00:30 stays, while one ending exactly at 00:00 is dropped.
            if (session.startedAt() < windowStart && !(*finished > windowStart))
                continue;
            observations.sessions.push_back(session);
        }
    } else {
        observations.workoutsUnavailable = true;
    }
    co_return observations;
}

NutritionLoad NutritionLoad::from(const EnergyDay& day, const QList<WorkoutSession>& sessions) {
    const QList<EnergyActivity> journal = journalWorkoutActivities(
        energyWorkoutsOn(day.date(), sessions, day.workoutOverrides()), day.workoutOverrides());
    NutritionLoad load;
    load.walking = day.walkingSteps().has_value()
                   || std::ranges::any_of(day.activities(), [](const EnergyActivity& activity) {
                          return activity.kind() == EnergyActivityKind::walking;
                      });
    // Exercise and sleep alone do not describe everyday activity; a step count, a walk, a routine
    // other than desk or another activity does.
    const bool everyday =
        load.walking || day.routine() != EnergyRoutine::desk
        || std::ranges::any_of(day.activities(), [](const EnergyActivity& activity) {
               return !isExercise(activity) && activity.kind() != EnergyActivityKind::sleep;
           });
    load.described = everyday || std::ranges::any_of(day.activities(), isExercise);
    if (!load.described && journal.isEmpty())
        return NutritionLoad{};
    // The default routine adds nothing of its own.
    const EnergyDay counted = day.routine() == EnergyRoutine::desk
                                  ? day.copyWith({.routine = EnergyRoutine::quiet})
                                  : day;
    const EnergySummary summary =
        summarizeEnergy(counted, journal, referenceResting, referenceWeight);
    // What remains of the total after rest and exercise. It stays empty on a day without such a
    // description, so that missing notes are not read as zero activity.
    if (everyday)
        load.daily = summary.totalKcal - referenceResting - summary.exerciseKcal;
    load.training = summary.exerciseKcal;
    // One MET is rest itself and is taken off: 50 minutes at 6 MET add 250.
    for (const EnergyActivity& activity : journal)
        load.journalTraining += (activity.met() - 1) * double(activity.minutes());
    return load;
}

namespace {

/// One of the two compared weeks.
struct Week {
    double training = 0;
    double matched = 0;
    int trainingDays = 0;
    int matchedDays = 0;

    void add(const NutritionLoad& load, const NutritionLoad& other) {
        training += load.training;
        if (load.training > 0)
            ++trainingDays;
        // If the paired day has no diary description, only journal workouts count here. With a
        // training load of 450, of which 250 comes from the journal, `matched` gains 250, so a
        // diary kept in just one of the weeks does not pass for a change.
        const double x = other.described ? load.training : load.journalTraining;
        matched += x;
        if (x > 0)
            ++matchedDays;
    }
};

// Sets the later argument's matched load against the full load of the other, which makes a rise
// harder to claim. From 600 to 950 on at least two days passes, as 950 reaches 900 and the gain of
// 350 reaches 300; 880 fails. From zero, the ratio is met at once and the 300 units or three extra
// days decide.
bool rose(const Week& from, const Week& to) {
    return to.matchedDays >= 2 && to.matched >= 1.5 * from.training
           && (to.matched - from.training >= 300 || to.matchedDays - from.trainingDays >= 3);
}

} // namespace

NutritionActivityReview NutritionActivityReview::from(const QList<EnergyDay>& energyDays, QDate end,
                                                      Instant now, bool workoutsUnavailable,
                                                      const QList<WorkoutSession>& sessions,
                                                      QDate start) {
    const qint64 length = start.daysTo(end) + 1;
    if (length != 14 && length != 21 && length != 28)
        throw ArgumentError("Выберите период 14, 21 или 28 дней");
    const QDate today = civil(now);
    std::map<QDate, const EnergyDay*> byDate;
    // The map points into the caller's list, which must stay unchanged during the call; of two
    // entries for one date the later wins.
    for (const EnergyDay& day : energyDays)
        byDate[day.date()] = &day;
    QList<WorkoutSession> finished;
    for (const WorkoutSession& session : sessions)
        if (session.finishedAt() && *session.finishedAt() <= now)
            finished.push_back(session);

    NutritionActivityReview review;
    bool failed = false;
    QList<NutritionLoad> loads;
    for (qint64 i = 0; i < length; ++i) {
        const QDate date = start.addDays(i);
        if (date > today)
            break;
        const auto found = byDate.find(date);
        // A missing or incomplete day is replaced by an empty one, so only workouts can give it a
        // load.
        const EnergyDay day =
            found != byDate.end() && found->second->isComplete() ? *found->second : EnergyDay(date);
        try {
            loads.push_back(NutritionLoad::from(day, finished));
        } catch (const ArgumentError&) {
            // The empty load keeps each index equal to the number of days since `start`, on which
            // the pairing below relies.
            loads.push_back(NutritionLoad{});
            failed = true;
        }
    }

    // Pairs days on the same weekday: the offset is 7, 14 or 21 for the three allowed lengths. A
    // period reaching past today has fewer loads and so fewer pairs.
    const qsizetype offset = length - 7;
    Week first;
    Week last;
    int pairs = 0;
    int comparable = 0;
    int rises = 0;
    int falls = 0;
    for (qsizetype l = 0; l + offset < loads.size() && l < 7; ++l) {
        const NutritionLoad& a = loads[l];
        const NutritionLoad& b = loads[l + offset];
        ++pairs;
        first.add(a, b);
        last.add(b, a);
        if (a.daily && b.daily && a.walking == b.walking) {
            ++comparable;
            // Both the difference and the ratio must hold: 150 to 240 is a rise, as 90 reaches 80
            // and 240 reaches 210, but 300 to 390 is not, as it falls short of 420.
            if (*b.daily - *a.daily >= 80 && *b.daily >= 1.4 * *a.daily)
                ++rises;
            if (*a.daily - *b.daily >= 80 && *a.daily >= 1.4 * *b.daily)
                ++falls;
        }
    }
    review.partial = workoutsUnavailable || failed;
    // With partial data or fewer than five pairs both change flags stay false, so false alone does
    // not mean that the weeks were alike.
    const bool complete = !review.partial && pairs >= 5;
    for (const NutritionLoad& load : loads) {
        review.recordedDays += load.described ? 1 : 0;
        review.trainingDays += load.training > 0 ? 1 : 0;
    }
    review.dailyChanged = complete && comparable >= 5 && (rises >= 4 || falls >= 4);
    // `rose` is asked in both directions, so a drop in training counts as a change just as a rise
    // does.
    review.trainingChanged = complete && (rose(first, last) || rose(last, first));
    return review;
}

} // namespace veltram
