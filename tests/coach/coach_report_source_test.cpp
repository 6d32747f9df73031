#include "coach/coach_report_source.h"

#include "body/body_training.h"
#include "body/measurement_journal.h"
#include "energy/daily_energy_journal.h"
#include "engine/runtime/errors.h"
#include "platform/service.h"
#include "tests/support/await.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/testing.h"
#include "workouts/workout_files.h"
#include "workouts/workout_journal.h"

#include <QDir>
#include <QFile>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

const QDate end(2026, 12, 13);
const Instant now = Instant::fromLocal(end.addDays(1), QTime(10, 0));

WorkoutSession workout(QDate day, QTime at, QList<WorkoutSet> sets,
                       LoadKind kind = LoadKind::external) {
    const Instant start = Instant::fromLocal(day, at);
    QList<WorkoutExercise> exercises;
    if (!sets.isEmpty())
        exercises << WorkoutExercise({.name = "Жим", .kind = kind, .sets = sets});
    return WorkoutSession::start({.now = start, .exercises = exercises})
        .copyWith({.finishedAt = start + 1h});
}

class CoachReportSourceTest : public testing::Test {
protected:
    void store(QList<WorkoutSession> sessions) {
        WorkoutsById next;
        for (const WorkoutSession& each : sessions)
            next.emplace(each.id(), each);
        await(platform::service<WorkoutJournal>().applySynced({}, next));
    }

    void eat(QDate day, std::optional<double> kcal, bool complete) {
        await(platform::service<DailyEnergyJournal>().replaceDay(
            EnergyDay(day),
            EnergyDay(EnergyDay::Fields{.date = day, .intakeKcal = kcal, .isComplete = complete})));
    }

    CoachReport preview(QSet<ReportSection> sections) {
        return await(CoachReportSource().preview(end, now, sections));
    }

    TemporaryAppPaths paths;
    ScopedFakeSecureStore secure;
    ScopedRecordScope scope;
    platform::ScopedService<WorkoutJournal> workouts;
    platform::ScopedService<MeasurementJournal> measurements;
    platform::ScopedService<DailyEnergyJournal> energy;
};

TEST_F(CoachReportSourceTest, RefusesNoSectionAndAWeekNotOverYet) {
    EXPECT_EQ(failureOf<ArgumentError>([] { return CoachReportSource().preview(end, now, {}); }),
              "Выберите период и показатели");
    EXPECT_EQ(failureOf<ArgumentError>([] {
                  return CoachReportSource().preview(now.localDate().addDays(1), now,
                                                     {ReportSection::food});
              }),
              "Выберите период и показатели");
    EXPECT_EQ(await(CoachReportSource().preview(now.localDate(), now, {ReportSection::food})).end,
              now.localDate());
}

TEST_F(CoachReportSourceTest, CountsTheWeekAsTheBodyAnalyticsDo) {
    const QDate start = end.addDays(-6);
    store({workout(end, QTime(23, 30),
                   {WorkoutSet({.kg = 40.0625, .reps = 2, .done = true}),
                    WorkoutSet({.kg = 20, .reps = 10, .done = true, .warmup = true})}),
           workout(start.addDays(-1), QTime(23, 59),
                   {WorkoutSet({.kg = 100, .reps = 5, .done = true})}),
           workout(start.addDays(2), QTime(9, 0), {WorkoutSet({.kg = 0, .reps = 12, .done = true})},
                   LoadKind::bodyweight)});
    const CoachReport report = preview({ReportSection::training});
    ASSERT_TRUE(report.training);
    EXPECT_EQ(report.start, start);
    EXPECT_EQ(report.training->sessions, 2); // the one before the week stays out
    EXPECT_EQ(report.training->sets, 2);
    EXPECT_EQ(report.training->reps, 14);
    EXPECT_DOUBLE_EQ(report.training->kg, 80.13); // 80,125 rounded half away from zero
    EXPECT_TRUE(report.training->missingBodyWeight);
    const BodyTraining analytics = BodyTraining::from(
        await(platform::service<WorkoutJournal>().readHistory()).sessions, start, end, now);
    EXPECT_EQ(report.training->sets, analytics.current().sets);
    EXPECT_FALSE(report.body);
    EXPECT_FALSE(report.food);
}

TEST_F(CoachReportSourceTest, TakesTheWeeksLastMeasurementsAndMeanIntake) {
    await(measurements->add(
        {.values = {{BodyMetric::weight, 80.4}, {BodyMetric::height, 180}, {BodyMetric::waist, 88}},
         .date = end}));
    await(measurements->add(
        {.values = {{BodyMetric::weight, 80.125}, {BodyMetric::height, 180}}, .date = end}));
    eat(end, 2000, true);
    eat(end.addDays(-1), 2301, true);
    eat(end.addDays(-2), 2500, false);
    eat(end.addDays(-3), std::nullopt, true);
    const CoachReport report = preview({ReportSection::body, ReportSection::food});
    ASSERT_TRUE(report.body);
    EXPECT_EQ(report.body->weightKg, 80.13);
    EXPECT_EQ(report.body->waistCm, 88);
    ASSERT_TRUE(report.food);
    EXPECT_EQ(report.food->meanKcal, 2151);
    EXPECT_EQ(report.food->loggedDays, 2);
}

TEST_F(CoachReportSourceTest, AnUnreadableWorkoutFailsOnlyTheTraining) {
    store({workout(end, QTime(9, 0), {WorkoutSet({.kg = 50, .reps = 5, .done = true})})});
    // One more workout file that cannot be read.
    const QString folder = paths->applicationSupport + "/workouts-v1";
    QFile file(folder + '/' + WorkoutFiles::recordName("0123456789abcdef0123456789abcdef"));
    ASSERT_TRUE(file.open(QFile::WriteOnly));
    file.write("{");
    file.close();
    ASSERT_EQ(await(platform::service<WorkoutJournal>().readHistory()).unreadable, 1);
    EXPECT_THROW(preview({ReportSection::training}), FormatError);
    EXPECT_NO_THROW(preview({ReportSection::food}));
}

CoachReport weekly(QDate start, std::optional<qint64> sessions, std::optional<double> weight = {},
                   bool missing = false) {
    CoachReport report{.start = start, .end = start.addDays(6)};
    if (sessions)
        report.training =
            CoachTraining{.sessions = *sessions, .kg = 1000, .missingBodyWeight = missing};
    if (weight)
        report.body = CoachBody{.weightKg = weight};
    return report;
}

TEST(ReportTrendTest, ComparesOnlyTheWeekJustBefore) {
    const CoachReport first = weekly(QDate(2026, 3, 1), 4);
    const CoachReport second = weekly(QDate(2026, 3, 8), 8, 80.4);
    const CoachReport stray = weekly(QDate(2026, 3, 10), 9);
    const CoachReport last = weekly(QDate(2026, 3, 22), 5, 80.1);
    const ReportTrend gap({last, first, second, stray}, last);
    EXPECT_EQ(gap.weeks(), (QList<QDate>{QDate(2026, 3, 1), QDate(2026, 3, 8), QDate(2026, 3, 15),
                                         QDate(2026, 3, 22)}));
    EXPECT_FALSE(gap.reports()[2]);
    EXPECT_EQ(gap.delta(ReportMetric::sessions), std::nullopt);
    EXPECT_EQ(gap.metrics(),
              (QList<ReportMetric>{ReportMetric::sessions, ReportMetric::sets, ReportMetric::reps,
                                   ReportMetric::kg, ReportMetric::weight}));

    const CoachReport before = weekly(QDate(2026, 3, 15), 8, 80.4, true);
    const ReportTrend close({first, second, before, last}, last);
    EXPECT_DOUBLE_EQ(*close.delta(ReportMetric::sessions), -3);
    EXPECT_NEAR(*close.delta(ReportMetric::weight), -0.3, 1e-9);
    EXPECT_EQ(close.delta(ReportMetric::kg), std::nullopt); // that week lacked a body weight
    EXPECT_EQ(close.delta(ReportMetric::waist), std::nullopt);

    const ReportTrend oldest({first, second, last}, first);
    EXPECT_FALSE(oldest.reports()[0]);
    EXPECT_EQ(oldest.delta(ReportMetric::sessions), std::nullopt);
}

} // namespace
} // namespace veltram::test
