/*
 * Checks the rules behind the workout charts through plain functions and values, with no widget on
 * screen. Helpers build workouts at fixed moments and lists of points one day apart, which the
 * tests hand to the paging, placing and text functions. A page picks a range of points, its
 * fractions place that range in the plot, and a tap is measured against the same positions. The
 * later tests drive ExerciseCharts, whose exercise, kind of sets, repetitions, weight, measure and
 * period decide which points and share text come out.
 */
#include "progress/chart_rules.h"

#include "tests/support/fake_clock.h"
#include "tests/support/time_zone.h"
#include "tests/workouts/workout_samples.h"
#include "workouts/workout_format.h"

namespace veltram::test {
namespace {

using namespace std::chrono_literals;
using namespace workout_chart;
using testing::ElementsAre;
using testing::IsEmpty;

// Start and finish move together, so a session lasts one hour wherever a test puts it. Tests about
// local time set their zone before calling this, so that the instants and the code under test
// agree on the day.
WorkoutSession on(const QString& start, QList<WorkoutExercise> exercises) {
    return workout(exercises).copyWith(
        {.startedAt = instant(start), .finishedAt = instant(start) + 1h});
}

// A finished set counted per side. The charts add both sides up: sided(5, 5) is offered as 10
// repetitions, not 5.
WorkoutSet sided(qint64 left, qint64 right, double kg = 20) {
    return WorkoutSet({.kg = kg, .leftReps = left, .rightReps = right, .done = true});
}

// The name is fixed, so sets from several sessions land in one exercise.
WorkoutExercise bodyweight(QList<WorkoutSet> sets) {
    return WorkoutExercise({.name = "Подтягивания", .kind = LoadKind::bodyweight, .sets = sets});
}

/// Points one day apart from 1 March 2025, with these values.
QList<WorkoutPoint> pointsOf(const QList<double>& values, QString firstDay = "2025-03-01") {
    QList<WorkoutPoint> points;
    for (qsizetype at = 0; at < values.size(); ++at) {
        // The step is made on the calendar date, not by adding 24 hours. Months and years roll
        // over by themselves (31 December 2024 plus 1 is 1 January 2025) and the time stays 10:00.
        const QString day =
            instant(firstDay + "T10:00").localDate().addDays(at).toString(Qt::ISODate);
        // The session has no exercises and the point no sets: the functions tested with these
        // points need just the moment and the value.
        points.append({{.session = on(day + "T10:00", {})}, values[at]});
    }
    return points;
}

// Rounding follows the number as written in decimals. 1.15 is stored slightly below 1.15, so
// rounding the binary value would give 1,1 instead of 1,2; yet 2.2499999 must not climb to 2,25
// first and then to 2,3. A zero tenth is dropped (99.96 gives "100"), a negative value that rounds
// to nothing loses its sign, and thousands are split by a narrow no-break space.
TEST(StrengthNumber, RoundsTheWrittenTenthsHalfAwayFromZero) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.25, "0,3"},
        {2.25, "2,3"},
        {2.75, "2,8"},
        {99.96, "100"},
        {0.04, "0"},
        {-0.04, "0"},
        {-2.25, "-2,3"},
        {1.15, "1,2"},
        {94.594594, "94,6"},
        {116.666, "116,7"},
        {100, "100"},
        {0.05, "0,1"},
        {1234.55, "1\u202f234,6"},
        {2.2499999, "2,2"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(strengthNumber(each.value), QString::fromUtf8(each.text)) << each.value;
}

// A Page is its capacity, its first index and the index after its last. With 40 points and 3 a
// page, point 7 lies 32 behind the newest, which is 10 whole pages back, so its page ends at 40 -
// 30 = 10 and starts at 7. Since counting starts at the newest point, the oldest page takes the
// remainder. The capacity stays 11 even when 5 points exist.
TEST(ChartPaging, PagesCountBackFromTheNewestPoint) {
    const struct {
        int count;
        int selected;
        double width;
        Page page;
    } cases[] = {
        // 500 wide: 11 a page; the newest page holds 9..19, the older one 0..8.
        {20, 19, 500, {11, 9, 20}},
        {20, 9, 500, {11, 9, 20}},
        {20, 8, 500, {11, 0, 9}},
        {20, 0, 500, {11, 0, 9}},
        // Never fewer than 3 or more than 16 a page.
        {20, 19, 100, {3, 17, 20}},
        {20, 19, 0, {3, 17, 20}},
        {20, 19, 900, {16, 4, 20}},
        {20, 3, 900, {16, 0, 4}},
        {40, 7, 132, {3, 7, 10}},
        {40, 6, 132, {3, 4, 7}},
        // Fewer points than a page: all of them.
        {5, 4, 500, {11, 0, 5}},
        {1, 0, 500, {11, 0, 1}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(pageOf(each.count, each.selected, each.width), each.page)
            << each.count << " points, " << each.selected << " selected, " << each.width << " wide";
    // Without a selection the newest point is taken. An index outside the list is pulled to the
    // nearer end, so 9 of 7 points becomes 6 and -2 becomes 0.
    EXPECT_EQ(selectedIndex(std::nullopt, 7), 6);
    EXPECT_EQ(selectedIndex(9, 7), 6);
    EXPECT_EQ(selectedIndex(-2, 7), 0);
    EXPECT_EQ(selectedIndex(3, 7), 3);
}

// The result is the point to select, and nullopt means that nothing changes. A swipe to the right
// selects the index before the page's first one; a swipe to the left selects the last point of the
// next page, cut off at the newest point. From {11, 8, 19} of 30 points that is 7 to the right and
// 19 + 11 - 1 = 29 to the left.
TEST(ChartPaging, SwipesTurnToTheNeighbouringPage) {
    const Page newest{11, 9, 20};
    const Page oldest{11, 0, 9};
    const struct {
        int count;
        Page page;
        double distance;
        std::optional<int> selected;
    } cases[] = {
        {20, newest, 26, 8},             // to the right: the newest of the older page
        {20, newest, 25, std::nullopt},  // exactly 25 changes nothing
        {20, newest, -26, std::nullopt}, // no newer page
        {20, oldest, -26, 19},           // the newest of the newer page
        {20, oldest, -25, std::nullopt},
        {20, oldest, 40, std::nullopt}, // no older page
        {30, {11, 8, 19}, -30, 29},     // not past the newest point
        {30, {11, 8, 19}, 30, 7},
        {5, {11, 0, 5}, 60, std::nullopt}, // one page: no swiping
    };
    for (const auto& each : cases)
        EXPECT_EQ(swiped(each.count, each.page, each.distance), each.selected)
            << each.page.begin << ".." << each.page.end << " by " << each.distance;
}

// Both axes become fractions of the page: x from the first moment to the last, y from the top
// down, so the highest value is 0 and the lowest 1. The page {3, 1, 4} holds 110, 90 and 120,
// which puts 110 at (120 - 110) / 30 = 1/3. The 100 before the page does not count towards low and
// high.
TEST(ChartPlot, PlacesThePointsOfThePage) {
    const QList<WorkoutPoint> points = pointsOf({100, 110, 90, 120});
    const Fractions page = fractionsOf(points, {3, 1, 4});
    EXPECT_THAT(page.x, ElementsAre(0, 0.5, 1));
    EXPECT_THAT(page.y, ElementsAre(testing::DoubleNear(1.0 / 3, 1e-12), 1, 0));
    EXPECT_EQ(page.low, 90);
    EXPECT_EQ(page.high, 120);

    // A single point has no span in time or value to divide by, so it goes to the middle both
    // ways.
    const Fractions one = fractionsOf(points, {3, 0, 1});
    EXPECT_THAT(one.x, ElementsAre(0.5));
    EXPECT_THAT(one.y, ElementsAre(0.5));

    // Equal values leave a height of zero, and the line runs through the middle instead of
    // dividing by it.
    const Fractions flat = fractionsOf(pointsOf({80, 80, 80}), {3, 0, 3});
    EXPECT_THAT(flat.y, ElementsAre(0.5, 0.5, 0.5));
    EXPECT_EQ(flat.low, flat.high);

    QList<WorkoutPoint> together = pointsOf({70, 75});
    // Two points at the same moment leave no time span either, so both take the middle of x while
    // their values still differ.
    together[1].performance.session = together[0].performance.session;
    EXPECT_THAT(fractionsOf(together, {3, 0, 2}).x, ElementsAre(0.5, 0.5));

    // The plot keeps 7 free at the left and right and 8 above, and its points span 132 in height.
    // At a width of 214 the centre is therefore 7 + 200 / 2 = 107 across and 8 + 132 / 2 = 74
    // down.
    EXPECT_EQ(plotPosition(0, 0, 214), QPointF(7, 8));
    EXPECT_EQ(plotPosition(1, 1, 214), QPointF(207, 140));
    EXPECT_EQ(plotPosition(0.5, 0.5, 214), QPointF(107, 74));
}

// Distance counts in both directions, not just across. The points lie at (7, 140), (107, 8) and
// (207, 140), so a tap at (107, 140) is 132 below the middle point but 100 from either outer one,
// and the older outer one wins. Taps outside the plot still pick a point.
TEST(ChartPlot, ATapSelectsTheNearestPointAndTheOlderOfTwo) {
    const Fractions page{.x = {0, 0.5, 1}, .y = {1, 0, 1}};
    const double width = 214; // 200 between the first and the last point
    const struct {
        QPointF tap;
        int selected;
    } cases[] = {
        {{7, 140}, 0},  {{107, 8}, 1},  {{207, 140}, 2}, {{57, 74}, 0},   {{58, 74}, 1},
        {{157, 74}, 1}, {{158, 74}, 2}, {{-50, 300}, 0}, {{400, 140}, 2}, {{107, 140}, 0},
    };
    for (const auto& each : cases)
        EXPECT_EQ(tapped(page, width, each.tap), each.selected)
            << each.tap.x() << ',' << each.tap.y();
    // Exactly between two points the older one wins.
    const Fractions level{.x = {0, 0.5, 1}, .y = {0.5, 0.5, 0.5}};
    // All three points now lie at height 74, so the tap is 50 from both the first and the second.
    EXPECT_EQ(tapped(level, width, {57, 74}), 0);
    EXPECT_EQ(tapped(level, width, {157, 20}), 1);
}

// The flag at the end of changeText, valueText and spokenValue marks an estimate, which is written
// in tenths; other values keep their decimals.
TEST(ChartTexts, ChangesDatesAndSpokenValues) {
    const ScopedTimeZone zone("Europe/Berlin");
    EXPECT_EQ(changeText(pointsOf({100, 102.5}), 0, "кг", false), "Первая запись за период");
    EXPECT_EQ(changeText(pointsOf({100, 102.5}), 1, "кг", false), "+2,5 кг к прошлому результату");
    // The sign here is the typographic minus, while strengthNumber writes a plain hyphen for
    // negative numbers.
    EXPECT_EQ(changeText(pointsOf({10, 8}), 1, "повт", false), "−2 повт к прошлому результату");
    // The difference is rounded, not the two values. Written in tenths these would be 100 and
    // 100,1, but they are 0.04 apart, which rounds to no change. In the next case 0.06 rounds up
    // to 0,1.
    EXPECT_EQ(changeText(pointsOf({100.02, 100.06}), 1, "кг", true),
              "Без изменений к прошлому результату");
    EXPECT_EQ(changeText(pointsOf({100.02, 100.08}), 1, "кг", true),
              "+0,1 кг к прошлому результату");
    EXPECT_EQ(changeText(pointsOf({60, 60}), 1, "кг", false),
              "Без изменений к прошлому результату");
    EXPECT_EQ(valueText(116.666, true), "116,7");
    EXPECT_EQ(valueText(116.666, false), "116,666");

    // The three points fall on 31 December, 1 January and 2 January, so one list gives a page
    // across New Year, a page within one year and a page of one point. The years are written just
    // for the first; a single point has no second date.
    const QList<WorkoutPoint> points = pointsOf({1, 2, 3}, "2024-12-31");
    const auto across = pageDates(points, {3, 0, 3});
    EXPECT_EQ(across.first, "31 дек 2024");
    EXPECT_EQ(across.second, "2 янв 2025");
    const auto within = pageDates(points, {3, 1, 3});
    EXPECT_EQ(within.first, "1 янв");
    EXPECT_EQ(within.second, "2 янв");
    const auto single = pageDates(points, {3, 2, 3});
    EXPECT_EQ(single.first, "2 янв");
    EXPECT_EQ(single.second, std::nullopt);

    // Spoken text carries the year even where the page's dates leave it out, and an estimate is
    // spoken without the "≈" sign.
    EXPECT_EQ(spokenValue(points[1], "кг", true), "1 янв 2025, 2 кг");
    EXPECT_EQ(pointMoment(points[1]), "1 янв 2025 · 10:00");
}

// The sessions are deliberately not in order of time: the last in the list is from 2 March, the
// latest one from 3 March. "Жим" as the answer shows that the start decides, not the place in the
// list.
TEST(ExerciseCharts, OpensOnTheExerciseAskedForOrTheOneDoneLast) {
    const QList<WorkoutSession> sessions{
        on("2025-03-01T10:00", {exercise("Присед", {doneSet(100, 5)})}),
        on("2025-03-03T10:00", {exercise("Жим", {doneSet(60, 8)})}),
        on("2025-03-02T10:00", {exercise("Тяга", {doneSet(120, 3)}), exercise("Присед", {})}),
    };
    EXPECT_EQ(ExerciseCharts(sessions, exercise("Присед").key()).chosen()->exercise.name(),
              "Присед");
    // A key that no exercise has counts as no request at all.
    EXPECT_EQ(ExerciseCharts(sessions, "нет такого").chosen()->exercise.name(), "Жим");
    EXPECT_EQ(ExerciseCharts(sessions, std::nullopt).chosen()->exercise.name(), "Жим");

    // With nothing to chart, chosen() is null and must be checked before use, while the lists are
    // simply empty.
    const ExerciseCharts none({workout()}, std::nullopt);
    EXPECT_EQ(none.chosen(), nullptr);
    EXPECT_THAT(none.points(QDate(2025, 3, 3)), IsEmpty());
    EXPECT_THAT(none.shareBlocks(QDate(2025, 3, 3)), IsEmpty());
}

// A newly chosen exercise starts at 5 repetitions if it offers them, else at those of its last
// set, and at the weight of its last set. "Жим" therefore starts at 5 and 62.5, "Тяга" at 4 and
// 100.
TEST(ExerciseCharts, ChoosingSetsTheKindRepetitionsAndWeight) {
    // The last set of "Жим" has 8 repetitions, yet 5 is a choice; "Тяга" has no 5.
    const QList<WorkoutSession> sessions{
        on("2025-03-01T10:00",
           {exercise("Жим", {doneSet(60, 5), doneSet(70, 3)}), exercise("Тяга", {doneSet(90, 6)})}),
        on("2025-03-02T10:00",
           {exercise("Жим", {doneSet(62.5, 8)}), exercise("Тяга", {doneSet(100, 4)})}),
    };
    ExerciseCharts charts(sessions, exercise("Жим").key());
    EXPECT_EQ(charts.reps(), 5);
    EXPECT_EQ(charts.kg(), 62.5);
    EXPECT_THAT(charts.repChoices(), ElementsAre(3, 5, 8));
    EXPECT_THAT(charts.weightChoices(), ElementsAre(60, 62.5, 70));
    EXPECT_FALSE(charts.perSide());
    EXPECT_FALSE(charts.bothKinds());

    // None of these is a starting value, so the checks after the switch can tell what was reset
    // from what was kept. The measure is kept.
    charts.setMetric(WorkoutMetric::reps);
    charts.setReps(3);
    charts.setKg(70);
    charts.choose(1); // "Тяга": another exercise, so the repetitions and weight start again
    EXPECT_EQ(charts.reps(), 4);
    EXPECT_EQ(charts.kg(), 100);
    EXPECT_EQ(charts.metric(), WorkoutMetric::reps);

    // 6 and 90 differ from the starting 4 and 100, so a reset by mistake would show.
    charts.setReps(6);
    charts.setKg(90);
    charts.choose(1); // the same exercise keeps what it offers
    EXPECT_EQ(charts.reps(), 6);
    EXPECT_EQ(charts.kg(), 90);
    charts.choose(0);
    charts.setReps(8);
    charts.setKg(70);
    charts.choose(0);
    EXPECT_EQ(charts.reps(), 8);
    EXPECT_EQ(charts.kg(), 70);
}

// Plain and per-side sets of one exercise have separate choices. The per-side sets count as 5 + 5
// = 10 and 4 + 4 = 8 repetitions; 5 is not among them, so the last set gives the starting 8.
TEST(ExerciseCharts, TheSidesChipsSwitchTheKindOfSets) {
    const QList<WorkoutSession> sessions{
        on("2025-03-01T10:00", {exercise("Выпады", {doneSet(20, 8), doneSet(20, 12)})}),
        on("2025-03-02T10:00", {exercise("Выпады", {sided(5, 5, 22), sided(4, 4, 24)})}),
    };
    ExerciseCharts charts(sessions, std::nullopt);
    // The very last set is per side.
    EXPECT_TRUE(charts.perSide());
    EXPECT_TRUE(charts.bothKinds());
    EXPECT_THAT(charts.repChoices(), ElementsAre(8, 10));
    EXPECT_THAT(charts.weightChoices(), ElementsAre(22, 24));
    EXPECT_EQ(charts.reps(), 8);
    EXPECT_EQ(charts.kg(), 24);

    charts.choose(0, false); // the current 8 repetitions exist in plain sets too, and stay
    EXPECT_FALSE(charts.perSide());
    EXPECT_THAT(charts.repChoices(), ElementsAre(8, 12));
    EXPECT_THAT(charts.weightChoices(), ElementsAre(20));
    EXPECT_EQ(charts.reps(), 8);
    // Unlike the repetitions, 24 kg does not exist among the plain sets, so the weight starts
    // again at the last plain one.
    EXPECT_EQ(charts.kg(), 20);
    // The size is asserted because the next line reads the first element. The per-side set of 8 on
    // 2 March must not add a point.
    ASSERT_EQ(charts.points(QDate(2025, 3, 2)).size(), 1);
    EXPECT_EQ(charts.points(QDate(2025, 3, 2))[0].value, 20);

    charts.setReps(12);
    charts.choose(0, true); // 12 is no per-side choice
    EXPECT_EQ(charts.reps(), 8);
    // Choosing again without a kind keeps the kind the exercise has sets of.
    charts.choose(0);
    EXPECT_TRUE(charts.perSide());
}

TEST(ExerciseCharts, BodyWeightExercisesShowRepetitionsWithoutAnEstimate) {
    const QList<WorkoutSession> sessions{
        on("2025-03-01T10:00", {exercise("Жим", {doneSet(80, 5)})}),
        on("2025-03-02T10:00", {bodyweight({doneSet(10, 6)})}),
        on("2025-03-03T10:00", {bodyweight({doneSet(0, 8)})}),
    };
    ExerciseCharts charts(sessions, exercise("Жим").key());
    charts.setMetric(WorkoutMetric::oneRepMax);
    EXPECT_THAT(charts.metrics(), ElementsAre(WorkoutMetric::weight, WorkoutMetric::reps,
                                              WorkoutMetric::volume, WorkoutMetric::oneRepMax));
    // Moving to an exercise that does not offer the current measure falls back to repetitions.
    charts.choose(1); // the estimate is not offered for body weight
    EXPECT_EQ(charts.metric(), WorkoutMetric::reps);
    EXPECT_THAT(charts.metrics(),
                ElementsAre(WorkoutMetric::weight, WorkoutMetric::reps, WorkoutMetric::volume));

    charts.choose(0);
    charts.setMetric(WorkoutMetric::weight);
    charts.choose(1); // its last set carries no added weight
    // The last set decides even though an earlier session had 10 kg added. With 0 kg there is no
    // weight to follow, so the measure changes as well.
    EXPECT_EQ(charts.kg(), 0);
    EXPECT_EQ(charts.metric(), WorkoutMetric::reps);

    charts.setMetric(WorkoutMetric::volume);
    charts.choose(1); // the same exercise: the measure stays
    EXPECT_EQ(charts.metric(), WorkoutMetric::volume);
}

// An edit must not throw the user's settings away as long as they still apply. The list is again
// out of order, so the last point has to be found by time.
TEST(ExerciseCharts, AnEditedWorkoutIsTakenIn) {
    const WorkoutSession early = on("2025-03-01T10:00", {exercise("Жим", {doneSet(60, 5)})});
    const WorkoutSession late = on("2025-03-05T10:00", {exercise("Тяга", {doneSet(100, 5)})});
    const WorkoutSession middle = on("2025-03-03T10:00", {exercise("Жим", {doneSet(65, 3)})});
    ExerciseCharts charts({early, late, middle}, exercise("Жим").key());
    charts.setReps(3);
    charts.setMetric(WorkoutMetric::volume);
    charts.replaceSession(middle.copyWith(
        {.exercises = QList<WorkoutExercise>{exercise("Жим", {doneSet(67.5, 3)})}}));
    EXPECT_EQ(charts.chosen()->exercise.name(), "Жим");
    EXPECT_EQ(charts.reps(), 3);
    EXPECT_EQ(charts.metric(), WorkoutMetric::volume);
    // The volume shows that the new weight is used: 67.5 × 3 = 202.5, where the old set would give
    // 195.
    EXPECT_EQ(charts.points(QDate(2025, 3, 5)).last().value, 67.5 * 3);

    // Without working sets of the exercise in any workout, the one done last is shown.
    charts.replaceSession(
        early.copyWith({.exercises = QList<WorkoutExercise>{exercise("Жим", {plannedSet()})}}));
    // "Жим" is left with a planned set in one workout and nothing in the other, and a planned set
    // does not count. Its 3 repetitions must go with it, since "Тяга" offers just 5.
    charts.replaceSession(middle.copyWith({.exercises = QList<WorkoutExercise>()}));
    EXPECT_EQ(charts.chosen()->exercise.name(), "Тяга");
    EXPECT_EQ(charts.reps(), 5);
}

TEST(ExerciseCharts, PeriodsStartAtLocalMidnight) {
    for (const QByteArray zone : {"UTC", "Europe/Berlin"}) {
        // Set before the sessions are built and released at the end of each round, so every
        // instant belongs to the zone being tested.
        const ScopedTimeZone local(zone);
        // 30 March 2025 is the day Berlin moves its clocks on.
        const QList<WorkoutSession> sessions{
            on("2025-02-28T23:59", {exercise("Жим", {doneSet(60, 5)})}),
            on("2025-03-01T00:00", {exercise("Жим", {doneSet(61, 5)})}),
            on("2025-03-30T12:00", {exercise("Жим", {doneSet(62, 5)})}),
        };
        ExerciseCharts charts(sessions, std::nullopt);
        const QDate today(2025, 3, 30);
        EXPECT_EQ(charts.periodStart(today), std::nullopt);
        EXPECT_EQ(charts.points(today).size(), 3) << zone.constData();
        // The period includes today: 30 March less 29 days is 1 March. Berlin's 30 March has 23
        // hours, so going back 30 × 24 hours from its end would start at 23:00 on 28 February and
        // let the 23:59 session in.
        charts.setPeriod(30);
        EXPECT_EQ(charts.periodStart(today), instant("2025-03-01T00:00")) << zone.constData();
        ASSERT_EQ(charts.points(today).size(), 2) << zone.constData();
        EXPECT_EQ(charts.points(today)[0].value, 61);
        charts.setPeriod(90);
        // 89 days back from 30 March: 30 in March, 28 in February and 31 in January lead to 31
        // December.
        EXPECT_EQ(charts.periodStart(today), instant("2024-12-31T00:00")) << zone.constData();
    }
}

// The first block is a heading with the settings that matter for the measure; one block per point
// follows, oldest first.
TEST(ExerciseCharts, TheShareTextNamesTheSettingsAndEveryPoint) {
    const ScopedTimeZone zone("Europe/Berlin");
    const QList<WorkoutSession> sessions{
        on("2025-03-01T07:05", {exercise("Выпады", {doneSet(20, 8), doneSet(100, 6)})}),
        on("2025-03-04T18:30", {exercise("Выпады", {sided(4, 4, 22.5), doneSet(1234.5, 8)})}),
    };
    ExerciseCharts charts(sessions, std::nullopt);
    const QDate today(2025, 3, 10);
    EXPECT_FALSE(charts.perSide());
    EXPECT_EQ(charts.reps(), 8);
    // The 100 kg set is missing because it has 6 repetitions, not 8. No start date is given while
    // the period is unlimited.
    EXPECT_THAT(charts.shareBlocks(today),
                ElementsAre("Выпады\nРабочий вес · 8 повт\nПовторы без разбивки по сторонам",
                            "1 мар 2025 · 07:05 — 20 кг", "4 мар 2025 · 18:30 — 1\u202f234,5 кг"));

    charts.choose(0, true);
    charts.setMetric(WorkoutMetric::reps);
    charts.setPeriod(30);
    // The measure of repetitions is tied to a weight, so the heading names 22,5 kg, and 4 + 4
    // gives 8. The session of 1 March lies within the 30 days but has no per-side set. 10 March
    // less 29 days is 9 February.
    EXPECT_THAT(charts.shareBlocks(today),
                ElementsAre("Выпады\nПовторы с весом · 22,5 кг\nСумма повторов левой и правой "
                            "сторон\nС 9 фев 2025",
                            "4 мар 2025 · 18:30 — 8 повт"));

    charts.setMetric(WorkoutMetric::oneRepMax);
    charts.setPeriod(0);
    // The best estimate of a workout counts, whatever its repetitions: 100 × (1 + 6 / 30) = 120
    // beats the 20 kg set, and 1234.5 × (1 + 8 / 30) is 1563.7. The kind of sets chosen above is
    // not named, and period 0 takes the start date away again.
    EXPECT_THAT(charts.shareBlocks(today),
                ElementsAre("Выпады\nРасчётный 1ПМ · общий вес", "1 мар 2025 · 07:05 — ≈ 120 кг",
                            "4 мар 2025 · 18:30 — ≈ 1\u202f563,7 кг"));

    charts.setMetric(WorkoutMetric::volume);
    EXPECT_EQ(charts.shareBlocks(today).front(), "Выпады\nТоннаж");
}

} // namespace
} // namespace veltram::test
