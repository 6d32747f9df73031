/*
 * Checks how the formula's maintenance value is corrected from recorded weeks, how training load
 * is judged, and how the journals behind both are read. The calibration tests take the formula
 * value m for person(), let weeksOf() build a diary whose intake is stated relative to m, and pass
 * both to NutritionCalibration::from with a fixed time. The reading tests await
 * NutritionObservations::read with small sources that answer, fail or stall.
 */
#include "energy/nutrition_calibration.h"

#include "engine/runtime/errors.h"
#include "tests/support/await.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

namespace veltram::test {
namespace {

using namespace std::chrono_literals;
using nutrition_calibration::Int128;

const QDate today(2025, 5, 31);
// Built at program start, in the time zone of the run. A test that switches zones needs its own
// instant, because this one may be another local hour there.
const Instant now = Instant::fromLocal(today, QTime(20, 0));

NutritionInput person(double weight = 80) {
    return {.sex = NutritionSex::male,
            .ageYears = 40,
            .weightKg = weight,
            .heightCm = 180,
            .activity = NutritionActivity::moderate,
            .goal = NutritionGoal::maintain};
}

double maintenanceOf(const NutritionInput& input) {
    return estimateNutrition(input).maintenanceKcal;
}

EnergyDay finished(QDate date, std::optional<double> intake, std::optional<double> weight) {
    return EnergyDay(EnergyDay::Fields{
        .date = date, .intakeKcal = intake, .weightKg = weight, .isComplete = true});
}

/// Complete weeks ending today, oldest first, each day with the intake and the week's weight.
NutritionObservations weeksOf(const QList<double>& weights, double intake) {
    NutritionObservations observations{.today = today};
    const qsizetype count = weights.size();
    for (qsizetype w = 0; w < count; ++w)
        for (int d = 0; d < 7; ++d) {
            // With three weights, w = 0 and d = 0 give -(14 + 6), 20 days ago, while w = 2 and d =
            // 6 give today. The days rise without gaps, so tests can drop or replace one by its
            // index.
            const QDate date = today.addDays(-(7 * (count - 1 - w) + 6 - d));
            observations.energyDays.push_back(finished(date, intake, weights[w]));
        }
    return observations;
}

TEST(NutritionCalibrationUnits, AreExactIntegersOnOneScale) {
    // The longest fraction sets one scale for the whole list: 71.25 needs two decimals, so 72.5
    // becomes 7250 and not 725.
    EXPECT_EQ(nutrition_calibration::measurementUnits({72.5, 71.25}), (QList<Int128>{7250, 7125}));
    EXPECT_EQ(nutrition_calibration::measurementUnits({72}), (QList<Int128>{720}));
    // 0.1 + 0.2 needs 17 fractional digits: the scale goes beyond 64 bits and stays exact.
    const QList<Int128> units = nutrition_calibration::measurementUnits({0.1 + 0.2, 350.5});
    // 350.5 / 0.30000000000000004 is about 1168.3, and integer division drops the fraction.
    EXPECT_EQ(units[1] / units[0], 1168);
    EXPECT_GT(units[1], Int128(std::numeric_limits<qint64>::max()));
}

TEST(NutritionCalibrationTrend, DecidesByTheWeeklyMedians) {
    const NutritionInput input = person();
    const double m = maintenanceOf(input);
    struct Case {
        QList<double> weights;
        double intake;
        NutritionSignal signal;
    };
    // The intake decides what a steady rise or fall means. At m + 100 a gain agrees with the
    // surplus and stays trending, while a loss contradicts it and becomes directional. The last
    // two rows pin an inclusive bound: 80.4 is 0.4 / 80 = 0.5 % above the other weeks and still
    // stable, 80.41 is just past it.
    const Case cases[] = {
        {{80.0, 80.2, 80.3}, m, NutritionSignal::stable},
        {{80.0, 80.3}, m, NutritionSignal::trending}, // only two weeks
        {{80.0, 81.0, 80.5}, m, NutritionSignal::fluctuating},
        {{80.0, 79.7, 79.4}, m + 100, NutritionSignal::directional},
        {{80.0, 80.3, 80.6}, m + 100, NutritionSignal::trending}, // as the intake predicts
        {{80.0, 80.0, 80.0, 80.4}, m, NutritionSignal::stable},   // 0,5 % and 0,2 × 3 % exactly
        {{80.0, 80.0, 80.0, 80.41}, m, NutritionSignal::fluctuating},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::PrintToString(std::vector<double>(c.weights.begin(), c.weights.end())));
        // A fourth week that is not complete keeps three weeks to three.
        const NutritionCalibration calibration =
            NutritionCalibration::from(input, now, weeksOf(c.weights, c.intake));
        EXPECT_EQ(calibration.signal, c.signal);
        EXPECT_EQ(calibration.weeks.size(), c.weights.size());
        // Only these two signals carry a proposal, so whoever reads proposed has to check for it
        // first.
        EXPECT_EQ(calibration.proposed.has_value(),
                  c.signal == NutritionSignal::stable || c.signal == NutritionSignal::directional);
    }
}

TEST(NutritionCalibrationTrend, AWeightAgainstTheFormulaCountsHalf) {
    const NutritionInput input = person();
    const double m = maintenanceOf(input);
    const NutritionCalibration stable =
        NutritionCalibration::from(input, now, weeksOf({80.0, 80.2, 80.3}, m + 100));
    const NutritionCalibration directional =
        NutritionCalibration::from(input, now, weeksOf({80.0, 79.7, 79.4}, m + 100));
    ASSERT_EQ(stable.signal, NutritionSignal::stable);
    ASSERT_EQ(directional.signal, NutritionSignal::directional);
    EXPECT_DOUBLE_EQ(directional.influence * 2, stable.influence);
    // Three weeks, every day recorded, no activity described: 0,65 × 21/21 × 1 × 0,8.
    EXPECT_DOUBLE_EQ(stable.influence, 0.65 * 0.8);
    // The diary lies 100 kcal above the formula and 0.65 × 0.8 = 0.52 of that counts, which makes
    // m + 52. The falling weights get an influence of 0.26.
    EXPECT_NEAR(stable.proposed->maintenanceKcal, m + 100 * 0.65 * 0.8, 1e-9);
    EXPECT_EQ(stable.foodDays(), 21);
}

TEST(NutritionCalibrationTrend, TheCorrectionIsCapped) {
    const NutritionInput input = person();
    const double m = maintenanceOf(input);
    // At an unchanged weight the intake is 0.3 m above the formula, more than the cap lets
    // through. The cap is the smaller of 15 % of m and 350 kcal; from m = 350 / 0.15, about 2333
    // kcal, the fixed amount decides.
    const NutritionCalibration calibration =
        NutritionCalibration::from(input, now, weeksOf({80.0, 80.0, 80.0, 80.0}, 1.3 * m));
    ASSERT_EQ(calibration.signal, NutritionSignal::stable);
    EXPECT_TRUE(calibration.limited);
    EXPECT_NEAR(calibration.proposed->maintenanceKcal, m + std::min(0.15 * m, 350.0), 1e-9);
}

TEST(NutritionCalibrationRules, StopAtTheFirstThatApplies) {
    // Each refused diary spoils an otherwise good two weeks in one respect, so the signal shows
    // which rule ended the evaluation.
    const NutritionInput input = person();
    const double m = maintenanceOf(input);
    NutritionObservations unread = weeksOf({80.0, 80.0}, m);
    unread.measurementsUnavailable = true;
    EXPECT_EQ(NutritionCalibration::from(input, now, unread).signal, NutritionSignal::unavailable);

    NutritionObservations thin = weeksOf({80.0, 80.0}, m);
    // Today is not recorded, so the weeks end yesterday, and the older one has five days.
    thin.energyDays.removeLast();
    // Twelve days remain, from 12 days ago to yesterday: seven in the newest week, five in the one
    // before.
    thin.energyDays.removeFirst();
    EXPECT_EQ(NutritionCalibration::from(input, now, thin).signal, NutritionSignal::collecting);

    // The profile says 80 kg. 84.1 is 4.1 / 80 = 5.125 % away and refused; 84.0 is exactly 5 %
    // away and accepted.
    EXPECT_EQ(NutritionCalibration::from(input, now, weeksOf({84.1, 84.1}, m)).signal,
              NutritionSignal::profileMismatch);
    EXPECT_EQ(NutritionCalibration::from(input, now, weeksOf({84.0, 84.0}, m)).signal,
              NutritionSignal::stable);

    NutritionObservations feast = weeksOf({80.0, 80.0}, m);
    // A single day above three times maintenance is enough, even among thirteen ordinary ones.
    feast.energyDays[3] = finished(feast.energyDays[3].date(), 3 * m + 100, 80);
    EXPECT_EQ(NutritionCalibration::from(input, now, feast).signal, NutritionSignal::checkIntake);
    EXPECT_EQ(NutritionCalibration::from(input, now, weeksOf({80.0, 80.0}, 0.69 * m)).signal,
              NutritionSignal::checkIntake);
    // The cap test passes as stable with 1.3 m, so the upper bound on intake lies between 1.3 m
    // and 1.36 m.
    EXPECT_EQ(NutritionCalibration::from(input, now, weeksOf({80.0, 80.0}, 1.36 * m)).signal,
              NutritionSignal::checkIntake);
}

TEST(NutritionCalibrationRules, TheNewestWeekEndsYesterdayUntilTodayIsComplete) {
    const NutritionInput input = person();
    NutritionObservations observations = weeksOf({80.0, 80.0, 80.0}, maintenanceOf(input));
    EXPECT_EQ(NutritionCalibration::from(input, now, observations).weeks.last().end(), today);
    observations.energyDays.last() = EnergyDay(today);
    EXPECT_EQ(NutritionCalibration::from(input, now, observations).weeks.last().end(),
              today.addDays(-1));
}

TEST(NutritionActivity, APeriodIsTwoThreeOrFourWeeks) {
    // Both ends count: 14 days ago through today is 15 days. A period of 14 days starts 13 days
    // ago.
    EXPECT_EQ(failureOf<ArgumentError>([] {
                  return NutritionActivityReview::from({}, today, now, false, {},
                                                       today.addDays(-14));
              }),
              "Выберите период 14, 21 или 28 дней");
}

WorkoutSession workoutOf(QDate day, std::chrono::minutes length) {
    const Instant start = Instant::fromLocal(day, QTime(9, 0));
    return WorkoutSession::start({.now = start}).copyWith({.finishedAt = start + length});
}

TEST(NutritionActivity, AJournalWorkoutCountsOnADayWithoutADiary) {
    // The session alone supplies the load: 45 minutes at 2.5 units each make 112.5, so the total
    // equals the journal's part.
    const NutritionLoad load =
        NutritionLoad::from(EnergyDay(today), {workoutOf(today, std::chrono::minutes(45))});
    EXPECT_FALSE(load.described);
    EXPECT_FALSE(load.daily);
    EXPECT_DOUBLE_EQ(load.training, 112.5);
    EXPECT_DOUBLE_EQ(load.journalTraining, 112.5);
    EXPECT_FALSE(NutritionLoad::from(finished(today, 2000, 80), {}).described);
}

TEST(NutritionActivity, NoticesMoreTrainingInTheLastWeek) {
    // The second week begins seven days after this date, so the sessions on days 8 and 10 both
    // fall into it and the load rises from 200 to 500.
    const QDate start = today.addDays(-13);
    // 200 units in the first week, two of 250 in the last: 80 and 100 minutes at MET 3,5.
    const QList<WorkoutSession> sessions = {
        workoutOf(start, std::chrono::minutes(80)),
        workoutOf(start.addDays(8), std::chrono::minutes(100)),
        workoutOf(start.addDays(10), std::chrono::minutes(100))};
    const NutritionActivityReview review =
        NutritionActivityReview::from({}, today, now, false, sessions, start);
    EXPECT_TRUE(review.trainingChanged);
    EXPECT_FALSE(review.partial);
    EXPECT_EQ(review.trainingDays, 3);
    EXPECT_FALSE(
        NutritionActivityReview::from({}, today, now, true, sessions, start).trainingChanged);
}

TEST(NutritionObservationsRead, EachSourceFailsOnItsOwn) {
    // Has to come first: the instants below are made from local times and depend on the zone in
    // force.
    const ScopedTimeZone berlin("Europe/Berlin");
    // The evening of the day in Berlin, whatever zone the run started in.
    const Instant now = Instant::fromLocal(today, QTime(20, 0));
    const QDate first = today.addDays(-28);
    const Instant midnight = Instant::fromLocal(first, QTime(0, 0));
    // Three workouts probe the edges of the range. The one running across the first midnight
    // overlaps it and stays. The one ending exactly at midnight lies wholly before it, and the one
    // ending an hour after now is not over yet; both are dropped.
    const auto across =
        WorkoutSession::start({.now = midnight - 30min}).copyWith({.finishedAt = midnight + 30min});
    const auto before =
        WorkoutSession::start({.now = midnight - 60min}).copyWith({.finishedAt = midnight});
    const auto later =
        WorkoutSession::start({.now = now - 10min}).copyWith({.finishedAt = now + 1h});
    // Completed only after the read has returned, so the measurements can do nothing but run into
    // the 50 ms limit.
    const Completer<QList<BodyMeasurement>> never;
    NutritionSources sources{
        .energy = [first](QDate from, QDate to) -> Task<QList<EnergyDay>> {
            EXPECT_EQ(from, first);
            EXPECT_EQ(to, today);
            // The second day lies just before the requested range, and the reader has to filter it
            // out.
            co_return QList<EnergyDay>{finished(first, 2000, 80),
                                       finished(first.addDays(-1), 2000, 80)};
        },
        .measurements = [never] { return never.task(); },
        .history = [=]() -> Task<WorkoutHistory> {
            // One unreadable record flags the journal, yet the sessions that could be read are
            // still delivered.
            co_return WorkoutHistory{.sessions = {across, before, later}, .unreadable = 1};
        },
        .limit = 50ms,
    };
    const NutritionObservations observations = await(NutritionObservations::read(now, sources));
    EXPECT_EQ(observations.energyDays.size(), 1);
    EXPECT_FALSE(observations.energyUnavailable);
    EXPECT_TRUE(observations.measurementsUnavailable); // it took too long
    EXPECT_TRUE(observations.workoutsUnavailable);     // one record was unreadable
    ASSERT_EQ(observations.sessions.size(), 1);
    EXPECT_EQ(observations.sessions[0].id(), across.id());
    // The late read still waits; its answer is dropped and nothing stays behind.
    never.complete({});
    drainEvents();
}

/// A source that fails with the given failure, of any of the three journals.
NutritionSources failingSources(std::exception_ptr failure) {
    // Only the energy source throws; the other two answer with empty results, so one failed
    // journal can be told from a failed read.
    return {
        .energy = [failure](QDate, QDate) -> Task<QList<EnergyDay>> {
            std::rethrow_exception(failure);
            // Never reached, but it makes the lambda a coroutine. Without it the exception would
            // leave the plain call instead of the awaited task.
            co_return {};
        },
        .measurements = []() -> Task<QList<BodyMeasurement>> { co_return {}; },
        .history = []() -> Task<WorkoutHistory> { co_return {}; },
    };
}

TEST(NutritionObservationsRead, OnlyTheProjectsOwnFailureCountsAsUnavailable) {
    const NutritionObservations observations = await(NutritionObservations::read(
        now, failingSources(std::make_exception_ptr(StateError("Хранилище недоступно")))));
    EXPECT_TRUE(observations.energyUnavailable);
    EXPECT_FALSE(observations.measurementsUnavailable);

    // A cancellation is no failure of the diary: the whole read is given up.
    EXPECT_THROW(await(NutritionObservations::read(
                     now, failingSources(std::make_exception_ptr(CancelledError())))),
                 CancelledError);
}

} // namespace
} // namespace veltram::test
