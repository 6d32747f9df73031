/*
 * Tests how a book of finished workouts yields personal records, goal progress and milestones.
 * Small builders make sets, exercises and sessions, and the first tests hold the book against
 * results written by hand. For a long seeded history the expected values come from `plainBook`, a
 * second count of the same rules by plain searches. Further tests build a book on top of an
 * earlier one, or on the kept form of one, and expect the content that a count of the full history
 * gives. Days are local days, so the tests that cross a change of the clocks set the time zone
 * before they make any moment.
 */
#include "day/achievement_book.h"

#include "day/kept_achievements.h"

#include "data/calendar_dates.h"
#include "data/identifiers.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"
#include "workouts/workout_format.h"

#include <map>

namespace veltram::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

using namespace std::chrono_literals;

// The tests fill this by position, so the order of the fields matters: {80, 8} is 80 kg for 8
// reps, {0, 8, 80} adds a body weight of 80 kg, and {90, 8, {}, true} leaves the body weight out
// and splits the reps over two sides.
struct SetSpec {
    double kg;
    qint64 reps;
    std::optional<double> body = {};
    bool perSide = false;
};

WorkoutSet set(const SetSpec& spec) {
    // An odd rep goes to the right: 9 reps become 4 left and 5 right. No total is passed in this
    // branch, so it has to follow from the two sides; the per-side record case relies on that with
    // 90 × 8 = 720.
    if (spec.perSide)
        return WorkoutSet({.kg = spec.kg,
                           .leftReps = spec.reps / 2,
                           .rightReps = spec.reps - spec.reps / 2,
                           .done = true,
                           .bodyWeightKg = spec.body});
    return WorkoutSet({.kg = spec.kg, .reps = spec.reps, .done = true, .bodyWeightKg = spec.body});
}

// An empty list of sets is allowed; the goals further down use such a bare exercise to name what
// they measure.
WorkoutExercise exercise(const QString& name, LoadKind kind, const QList<SetSpec>& sets,
                         std::optional<MachineStamp> machine = {}) {
    QList<WorkoutSet> built;
    for (const SetSpec& spec : sets)
        built.push_back(set(spec));
    return WorkoutExercise({.name = name, .kind = kind, .sets = built, .machine = machine});
}

// The moment depends on the time zone in force at the call, because the date and time are read as
// local.
Instant at(int day, int hour = 10, int minute = 0) {
    return Instant::fromLocal(QDate(2026, 3, day), QTime(hour, minute));
}

// Each call takes a new id, so two workouts built from equal arguments count as two and not as
// copies of one. An unfinished workout has no end, which is what keeps it out of the book.
WorkoutSession workout(Instant start, QList<WorkoutExercise> exercises, bool finished = true) {
    return WorkoutSession({.id = newRecordId(),
                           .title = "Тренировка",
                           .startedAt = start,
                           .finishedAt = finished ? std::optional(start + 1h) : std::nullopt,
                           .exercises = std::move(exercises)});
}

// Name, load kind and the lack of a machine are the same each time, so all workouts made here fall
// into one exercise history and are compared with each other.
WorkoutSession bench(Instant start, const QList<SetSpec>& sets) {
    return workout(start, {exercise("Жим лёжа", LoadKind::external, sets)});
}

/// A change as "weight 80 → 82,5".
QString described(const RecordChange& change) {
    QString text = enumName(change.record.metric) + " " + workoutNumber(change.record.previousBest)
                   + " → " + workoutNumber(change.record.value);
    // Thousands are grouped with the narrow no-break space U+202F. A plain space in its place lets
    // the expected texts be typed as "1 280".
    return text.replace(QChar(0x202F), u' ');
}

QStringList changesOf(const QList<WorkoutSession>& workouts) {
    // Day 31 lies after the workouts that the callers pass in, so the book's day cuts none of them
    // off.
    const AchievementBook book(at(31), {}, false, workouts);
    QStringList lines;
    // The book lists the newest record first. Reading it backwards gives the expected lists in the
    // order of time.
    for (auto it = book.records().rbegin(); it != book.records().rend(); ++it)
        lines.push_back(described(*it));
    return lines;
}

// An exercise gets at most one change per workout: weight is looked at first, then reps, and
// tonnage only when neither improved. In the second case 60 kg also goes from 10 to 12 reps and
// tonnage from 1240 to 1380, yet only the weight is listed.
TEST(AchievementBookTest, FindsOneChangePerPerformance) {
    struct Case {
        const char* name;
        QList<WorkoutSession> workouts;
        QStringList changes;
    };
    // The numbers behind the less obvious cases: 100 × 3 meets no earlier set of 3 reps or of 100
    // kg, and its 300 kg stay below 640, so nothing is listed. 85 × 10 is compared with 70 × 10
    // and not with 80 × 8, because weight is compared at equal reps. A per-side set of 90 × 8 has
    // no per-side set before it, so only the tonnage can improve, from 80 × 8 = 640 to 90 × 8 =
    // 720.
    const Case cases[] = {
        {"the first workout is the starting point", {bench(at(1), {{80, 8}})}, {}},
        {"heavier at the same reps",
         {bench(at(1), {{80, 8}, {60, 10}}), bench(at(3), {{82.5, 8}, {60, 12}})},
         {"weight 80 → 82,5"}},
        {"more reps at the same weight",
         {bench(at(1), {{80, 8}}), bench(at(3), {{80, 9}})},
         {"reps 8 → 9"}},
        {"a new rep count is no record", {bench(at(1), {{80, 8}}), bench(at(3), {{100, 3}})}, {}},
        {"tonnage when nothing else improved",
         {bench(at(1), {{80, 8}}), bench(at(3), {{80, 8}, {80, 8}})},
         {"volume 640 → 1 280"}},
        {"grams compared exactly",
         {bench(at(1), {{82.5, 5}}), bench(at(3), {{82.505, 5}}), bench(at(5), {{82.505, 5}})},
         {"weight 82,5 → 82,505"}},
        {"the heaviest candidate wins, the earlier on a tie",
         {bench(at(1), {{80, 8}, {70, 10}}), bench(at(3), {{85, 10}, {82.5, 8}, {85, 10}})},
         {"weight 70 → 85"}},
        {"per-side sets are their own records",
         {bench(at(1), {{80, 8}}), bench(at(3), {{90, 8, {}, true}})},
         {"volume 640 → 720"}},
        {"an open workout does not count",
         {bench(at(1), {{80, 8}}),
          workout(at(2), {exercise("Жим лёжа", LoadKind::external, {{90, 8}})}, false),
          bench(at(3), {{85, 8}})},
         {"weight 80 → 85"}},
        {"the same start compares both with earlier workouts",
         {bench(at(1), {{80, 8}}), bench(at(3), {{85, 8}}), bench(at(3), {{82.5, 8}})},
         {"weight 80 → 85", "weight 80 → 82,5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = changesOf(c.workouts);
        QStringList expected = c.changes;
        // Both records of this case carry the same moment, so their order says nothing about time.
        // Sorting both lists compares the content alone.
        if (QString(c.name).startsWith("the same start")) {
            lines.sort();
            expected.sort();
        }
        EXPECT_EQ(lines, expected);
    }
}

TEST(AchievementBookTest, NoTonnageRecordAfterABodyWeightSetWithoutBodyMass) {
    const auto pullUps = [](Instant start, const QList<SetSpec>& sets) {
        return workout(start, {exercise("Подтягивания", LoadKind::bodyweight, sets)});
    };
    // The second workout has more full sets than the first, but a set without a body weight leaves
    // the first one's tonnage unknown, so no volume record can follow. The third workout still
    // sets a weight record, since 5 kg against 0 kg at 8 reps needs no body weight.
    EXPECT_EQ(changesOf({pullUps(at(1), {{0, 8, 80}, {0, 8}}),
                         pullUps(at(3), {{0, 8, 80}, {0, 8, 80}, {0, 8, 80}}),
                         pullUps(at(5), {{5, 8, 80}})}),
              QStringList({"weight 0 → 5"}));
}

TEST(AchievementBookTest, DescribesRecords) {
    const AchievementBook book(
        at(31), {}, false,
        {workout(at(1), {exercise("Отжимания", LoadKind::bodyweight, {{0, 20, 80}}),
                         exercise("Разводка", LoadKind::dumbbellPair, {{12, 10}})}),
         workout(at(3), {exercise("Отжимания", LoadKind::bodyweight, {{0, 25, 80}}),
                         exercise("Разводка", LoadKind::dumbbellPair, {{14, 10}})})});
    QStringList descriptions;
    for (const RecordChange& change : book.records())
        descriptions.push_back(change.description());
    // Both records fall on the same start, so the descriptions are sorted to make the comparison
    // independent of the order of the exercises.
    descriptions.sort();
    EXPECT_EQ(descriptions, QStringList({"На одну гантель на 10 повт", "Повторы со своим весом"}));
    // Any moment of a day asks for that day's count: the records were set at 10:00 and are found
    // from 23:59. The first day has workouts too, but as starting points they give no records.
    EXPECT_EQ(book.recordsOn(at(3, 23, 59)), 2);
    EXPECT_EQ(book.recordsOn(at(1)), 0);
}

TEST(AchievementBookTest, CountsTheBookDayToItsLastMinuteOnly) {
    const ScopedTimeZone zone("Europe/Berlin");
    // The clocks go forward on 29 March.
    const AchievementBook book(at(29, 0, 5), {}, false,
                               {bench(at(29, 23, 59), {{80, 8}}), bench(at(30, 0, 0), {{80, 8}})});
    // The book is asked for at 00:05, yet the workout at 23:59 counts, because the book takes in
    // its full day. This day has only 23 hours: an end reckoned as midnight plus 24 hours would
    // fall at 01:00 on 30 March and let the second workout in as well.
    EXPECT_THAT(book.sessions(), SizeIs(1));
    EXPECT_EQ(book.day(), Instant::fromLocal(QDate(2026, 3, 29), QTime(0, 0)));
}

/// Two workouts from 1 to 28 March.
SportGoal twoWorkoutsInMarch() {
    return SportGoal({.id = QString(32, u'a'),
                      .metric = SportMetric::attendance,
                      .target = 2,
                      .start = QDate(2026, 3, 1),
                      .due = QDate(2026, 3, 28)});
}

TEST(AchievementBookTest, PartialHistoryHidesRecordsButMeasuresGoals) {
    const SportGoal goal = twoWorkoutsInMarch();
    // The `true` marks the history as partial. A record claims something about everything done
    // before, which such a history cannot back, so none is listed although 90 kg follows 80 kg.
    // The goal needs only the workouts within its own dates and is still reached.
    const AchievementBook book(at(31), {goal}, true,
                               {bench(at(1), {{80, 8}}), bench(at(3), {{90, 8}})});
    EXPECT_THAT(book.records(), IsEmpty());
    EXPECT_EQ(book.recordsOn(at(3)), 0);
    ASSERT_THAT(book.progress(), SizeIs(1));
    // A goal is reached at the start of the workout that meets its target, not at the end an hour
    // later.
    EXPECT_EQ(book.progress()[0].reachedOn, at(3));
    EXPECT_FALSE(book.milestones()[1].earned);
}

TEST(AchievementBookTest, TakesOverTheCountsOfTheVerySameWorkoutsOnly) {
    const SportGoal goal = twoWorkoutsInMarch();
    const QList<WorkoutSession> workouts = {bench(at(1), {{80, 8}}), bench(at(3), {{90, 8}})};
    const AchievementBook counted(at(31), {}, false, workouts);
    ASSERT_THAT(counted.records(), SizeIs(1));

    // The very same workouts: the counts are taken over, the goals measured anew.
    const AchievementBook again(at(31), {goal}, false, workouts, &counted);
    // Equal pointers show more than equal content: copies of a QList share one buffer until one of
    // them is changed. So these lists were taken over and not counted again with the same result.
    // `constData` never detaches, so asking does not disturb the sharing.
    EXPECT_EQ(again.records().constData(), counted.records().constData());
    EXPECT_EQ(again.histories().constData(), counted.histories().constData());
    EXPECT_EQ(again.sessions().constData(), counted.sessions().constData());
    EXPECT_EQ(again.recordsOn(at(3)), 1);
    ASSERT_THAT(again.progress(), SizeIs(1));
    EXPECT_EQ(again.progress()[0].reachedOn, at(3));

    // Equal values read anew, one workout more, another day or a partial history: counted anew,
    // as a book that had nothing to take over counts them.
    QList<WorkoutSession> reread;
    // The round trip through JSON gives workouts with the same values that are separate objects.
    // That sets apart a check for the very same workouts from a check for equal ones.
    for (const WorkoutSession& workout : workouts)
        reread.push_back(WorkoutSession::fromJson(workout.toJson()));
    const struct Case {
        const char* name;
        Instant day;
        bool partial;
        QList<WorkoutSession> workouts;
        qsizetype records;
    } cases[] = {
        {"read anew", at(31), false, reread, 1},
        {"one more", at(31), false, workouts + QList{bench(at(5), {{100, 8}})}, 2},
        {"a day before the last", at(2), false, workouts, 0},
        {"partial", at(31), true, workouts, 0},
    };
    for (const Case& c : cases) {
        const AchievementBook book(c.day, {}, c.partial, c.workouts, &counted);
        const AchievementBook fresh(c.day, {}, c.partial, c.workouts);
        // Both books are alive at this point, so a list counted anew cannot happen to sit at the
        // old address; different pointers prove that nothing was taken over.
        EXPECT_NE(book.histories().constData(), counted.histories().constData()) << c.name;
        EXPECT_EQ(book.sessions().size(), fresh.sessions().size()) << c.name;
        EXPECT_EQ(book.histories().size(), fresh.histories().size()) << c.name;
        // The loop below reads the records by index, so a wrong size has to end the test here and
        // not merely be reported.
        ASSERT_THAT(book.records(), SizeIs(c.records)) << c.name;
        for (qsizetype i = 0; i < c.records; ++i)
            EXPECT_EQ(described(book.records()[i]), described(fresh.records()[i])) << c.name;
    }
}

TEST(AchievementBookTest, MeasuresGoals) {
    // What `minimum` means depends on the metric. For a weight goal it is the number of reps a set
    // needs in order to count; for a reps goal it is the weight in kilograms.
    const auto goal = [](SportMetric metric, double target, double minimum,
                         std::optional<WorkoutExercise> e = {}) {
        return SportGoal({.id = QString(32, u'b'),
                          .metric = metric,
                          .target = target,
                          .minimum = minimum,
                          .start = QDate(2026, 3, 2),
                          .due = QDate(2026, 3, 20),
                          .exercise = e});
    };
    const MachineStamp hammer({.id = "h", .gym = "Атлант", .name = "Хаммер"});
    // The workouts of 1 and 21 March lie one day outside the goals' dates, 2 to 20 March. Their
    // 200 and 300 kg would show in the labels at once if either were counted.
    const QList<WorkoutSession> workouts = {
        bench(at(1), {{200, 8}}),
        workout(at(3), {exercise("Жим лёжа", LoadKind::external, {{100, 4}, {90, 5}}),
                        exercise("Отжимания", LoadKind::bodyweight, {{0, 30}, {10, 12, 80}})}),
        workout(at(5), {exercise("Жим лёжа", LoadKind::external, {{95, 5}}, hammer)}),
        workout(at(7), {exercise("Гантели", LoadKind::dumbbellPair, {{0.1, 1}, {0.2, 1}})}),
        bench(at(21), {{300, 8}}),
    };
    struct Case {
        const char* name;
        SportGoal goal;
        QString label;
        std::optional<Instant> reached;
        // Whether a set had to be left out of the total. Here that is the set of 30 push-ups,
        // which has no body weight to reckon with.
        bool skipped = false;
    };
    // The volume goal adds up as 100 × 4 + 90 × 5 = 850, push-ups (80 + 10) × 12 = 1080, 95 × 5 =
    // 475, and the pair of dumbbells 2 × (0.1 + 0.2) = 0.6, in all 2405.6. In the weight case 100
    // kg has only 4 reps where 5 are needed, so 95 kg is the best; that set was done on a machine,
    // which a goal without a machine accepts.
    const Case cases[] = {
        {"attendance", goal(SportMetric::attendance, 3, 0), "3 из 3 трен.", at(7)},
        {"weight ignores a heavier set below the minimum",
         goal(SportMetric::weight, 100, 5, WorkoutExercise({.name = "жим  лёжа"})),
         "95 из 100 кг",
         {}},
        {"weight on one machine",
         goal(SportMetric::weight, 90, 5, WorkoutExercise({.name = "Жим лёжа", .machine = hammer})),
         "95 из 90 кг", at(5)},
        {"reps with 0 kg count every set",
         goal(SportMetric::reps, 25, 0,
              WorkoutExercise({.name = "Отжимания", .kind = LoadKind::bodyweight})),
         "30 из 25 повт", at(3)},
        {"volume snaps to its target", goal(SportMetric::volume, 2405.6, 0),
         "2 405,6 из 2 405,6 кг", at(7), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GoalProgress progress =
            measureGoal(c.goal, AchievementBook(at(31), {}, false, workouts).sessions());
        QString label = progress.label();
        EXPECT_EQ(label.replace(QChar(0x202F), u' '), c.label);
        if (c.goal.metric() == SportMetric::volume) {
            // Compared exactly, with no tolerance. A sum of fractions such as 0.2 and 0.4 can end
            // a hair beside the decimal value, so this holds only because the progress is set to
            // the target itself when it comes that close.
            EXPECT_EQ(progress.value, c.goal.target());
        }
        EXPECT_EQ(progress.reachedOn, c.reached);
        EXPECT_EQ(progress.skippedSets, c.skipped);
    }
}

TEST(AchievementBookTest, ListsGoalsAndMilestonesByTheDay) {
    const auto goal = [](char id, QDate start, QDate due, double target) {
        return SportGoal({.id = QString(32, QChar(id)),
                          .metric = SportMetric::attendance,
                          .target = target,
                          .start = start,
                          .due = due});
    };
    QList<WorkoutSession> thirty;
    // The starts are one hour apart, from 1 March 10:00 to 2 March 15:00, so all thirty lie before
    // the book's day.
    for (int i = 0; i < 30; ++i)
        thirty.push_back(bench(at(1) + std::chrono::hours(i), {{80, 8}}));
    const AchievementBook book(at(10),
                               {goal('c', QDate(2026, 3, 11), QDate(2026, 3, 20), 1),
                                goal('d', QDate(2026, 3, 1), QDate(2026, 3, 9), 100),
                                goal('e', QDate(2026, 3, 1), QDate(2026, 3, 10), 100)},
                               false, thirty);
    // Seen from 10 March, goal c has not started, d ended the day before and e is due that very
    // day. Two of the three are measured and only e is upcoming, so a goal stays open through its
    // due date.
    ASSERT_THAT(book.progress(), SizeIs(2));
    ASSERT_THAT(book.upcoming(), SizeIs(1));
    EXPECT_EQ(book.upcoming()[0].goal.id(), QString(32, u'e'));
    const QList<Milestone> milestones = book.milestones();
    ASSERT_THAT(milestones, SizeIs(6));
    // The 25th workout has index 24 and therefore starts 24 hours after the first.
    EXPECT_EQ(milestones[4].earned, at(1) + 24h);
    EXPECT_EQ(milestones[5].name, "50 тренировок");
    EXPECT_EQ(milestones[5].detail, "Завершено 30 из 50");
    EXPECT_FALSE(milestones[5].earned);

    const AchievementBook empty(at(10), {}, false, {});
    // The list grows with the number of workouts and ends at the next count to reach: 50 after
    // thirty workouts, 10 when there are none.
    ASSERT_THAT(empty.milestones(), SizeIs(4));
    EXPECT_EQ(empty.milestones()[3].detail, "Завершено 0 из 10");
}

// What the book must hold, worked out the plain way: every best is looked up again among all the
// sets of the earlier groups, and every day is counted by its local midnight.
struct PlainBook {
    QList<WorkoutSession> sessions;
    // One text per exercise, with its key, then each performance with its start and sets. As text,
    // a mismatch can be read straight from the test's output.
    QStringList histories;
    QStringList records;
    // Keyed by the start of the sport day. A day without records has no entry, which readers have
    // to take as 0.
    std::map<Instant, int> counts;
};

// `plainBook` uses this both to choose the workouts and to choose their sets, so a workout it
// keeps has at least one set to enter in a history.
bool isWorking(const WorkoutSet& s, LoadKind kind) {
    return s.done() && !s.warmup() && s.canComplete(kind);
}

// Gives texts such as "80×8 (4+4) @80". The sides and the body weight are written only when the
// set has them, so sets that differ in nothing else still differ in the text.
QString setText(const WorkoutSet& s) {
    return workoutNumber(s.kg()) + "×" + QString::number(s.reps())
           + (isPerSide(s)
                  ? QString(" (%1+%2)").arg(s.leftReps().value_or(0)).arg(s.rightReps().value_or(0))
                  : "")
           + (s.bodyWeightKg() ? " @" + workoutNumber(*s.bodyWeightKg()) : "");
}

// A tonnage record belongs to the workout as a unit and has no set, so its text ends after the two
// numbers.
QString changeText(const RecordChange& change) {
    const ExerciseRecord& r = change.record;
    return change.date.toIso8601() + " " + r.exercise.key() + " " + enumName(r.metric) + " "
           + workoutNumber(r.previousBest) + " → " + workoutNumber(r.value)
           + (r.set ? " " + setText(*r.set) : "");
}

// Works in four steps: choose the workouts that count, gather their working sets by exercise, hold
// each performance against the earlier ones, then order the changes and count them by day. It is
// slow, as each best is searched for again, but no running state can go wrong.
PlainBook plainBook(Instant date, const QList<WorkoutSession>& workouts) {
    PlainBook book;
    // The first midnight after the book's day, found through the calendar so that a day of 23 or
    // 25 hours ends correctly. A workout at this very moment is left out.
    const Instant next = localMidnight(sportDay(date).localDate().addDays(1));
    for (const WorkoutSession& w : workouts) {
        const bool counts = w.finishedAt() && w.startedAt() < next
                            && std::ranges::any_of(w.exercises(), [](const WorkoutExercise& e) {
                                   return std::ranges::any_of(e.sets(), [&](const WorkoutSet& s) {
                                       return isWorking(s, e.kind());
                                   });
                               });
        if (!counts)
            continue;
        // A later entry with the same id takes the place of the earlier one. Entries that do not
        // count were skipped above, so an edited copy without a working set does not remove the
        // version before it.
        const auto same = std::ranges::find(book.sessions, w.id(), &WorkoutSession::id);
        if (same != book.sessions.end())
            *same = w;
        else
            book.sessions.push_back(w);
    }
    // The sort has to be stable: workouts with the same start keep the order in which they came,
    // and the order of performances and sets depends on it.
    std::ranges::stable_sort(book.sessions, {}, &WorkoutSession::startedAt);

    // One list of (workout, its sets of the exercise) per key, in the order keys first appear.
    struct Done {
        WorkoutSession session;
        QList<WorkoutSet> sets;
    };
    QList<std::pair<WorkoutExercise, QList<Done>>> byKey;
    for (const WorkoutSession& session : book.sessions)
        for (const WorkoutExercise& e : session.exercises()) {
            QList<WorkoutSet> sets;
            for (const WorkoutSet& s : e.sets())
                if (isWorking(s, e.kind()))
                    sets.push_back(s);
            if (sets.isEmpty())
                continue;
            auto found = std::ranges::find_if(
                byKey, [&](const auto& entry) { return entry.first.key() == e.key(); });
            if (found == byKey.end()) {
                byKey.push_back({e, {}});
                // `push_back` may move the list to new memory, which makes the old iterator
                // invalid, so it is taken anew from the end.
                found = byKey.end() - 1;
            }
            // An exercise can occur twice in one workout; its sets then join a single performance.
            // A look at the last entry is enough, because the sessions are walked one after the
            // other and each id occurs once among them.
            if (found->second.isEmpty() || found->second.last().session.id() != session.id())
                found->second.push_back({session, {}});
            found->second.last().sets.append(sets);
        }
    // Exercises whose names are equal in lower case, such as one lift on two machines, keep the
    // order of their first appearance thanks to the stable sort.
    std::ranges::stable_sort(byKey, {},
                             [](const auto& entry) { return entry.first.displayName().toLower(); });

    QList<RecordChange> changes;
    for (const auto& [exercise, done] : byKey) {
        QStringList performances;
        for (const Done& d : done) {
            QStringList sets;
            for (const WorkoutSet& s : d.sets)
                sets.push_back(setText(s));
            performances.push_back(d.session.startedAt().toIso8601() + " " + sets.join(", "));
        }
        book.histories.push_back(exercise.key() + ": " + performances.join("; "));

        const LoadKind kind = exercise.kind();
        const auto tonnage = [&](const Done& d) {
            double sum = 0;
            for (const WorkoutSet& s : d.sets)
                sum += s.tonnage(kind);
            return sum;
        };
        // For body-weight exercises a set without a body weight makes the sum unusable as a
        // measure. The other load kinds do not need it and count as complete.
        const auto selfComplete = [&](const Done& d) {
            return kind != LoadKind::bodyweight
                   || std::ranges::all_of(
                       d.sets, [](const WorkoutSet& s) { return s.bodyWeightKg().has_value(); });
        };
        for (qsizetype i = 0; i < done.size(); ++i) {
            const Instant start = done[i].session.startedAt();
            // The performances of the earlier groups: those that started before this one.
            QList<const Done*> earlier;
            // Strictly before, so workouts with the same start are not held against each other.
            // After 80 kg, 85 and 82.5 kg lifted at one moment are both records over 80.
            for (const Done& d : done)
                if (d.session.startedAt() < start)
                    earlier.push_back(&d);
            if (earlier.isEmpty())
                continue;
            std::optional<double> bestTonnage;
            bool complete = true;
            for (const Done* d : earlier) {
                // `earlier` is not empty here, so `bestTonnage` has a value once the loop is done
                // and may be dereferenced below.
                bestTonnage = std::max(bestTonnage.value_or(0), tonnage(*d));
                complete = complete && selfComplete(*d);
            }
            // Stays empty when no earlier set has the same reps and the same kind of sides, and
            // then no record is possible. That differs from a best of 0 kg, which a body-weight
            // set gives and which 5 kg can beat.
            const auto bestKg = [&](const WorkoutSet& like) {
                std::optional<double> best;
                for (const Done* d : earlier)
                    for (const WorkoutSet& s : d->sets)
                        if (s.reps() == like.reps() && isPerSide(s) == isPerSide(like))
                            best = std::max(best.value_or(0), s.kg());
                return best;
            };
            // Weights have to be equal to the last digit here, so sets of 82.5 and 82.505 kg are
            // never compared by their reps.
            const auto bestReps = [&](const WorkoutSet& like) {
                std::optional<qint64> best;
                for (const Done* d : earlier)
                    for (const WorkoutSet& s : d->sets)
                        if (s.kg() == like.kg() && isPerSide(s) == isPerSide(like))
                            best = std::max<qint64>(best.value_or(0), s.reps());
                return best;
            };
            std::optional<ExerciseRecord> record;
            // The heaviest improving set wins. The strict comparison keeps the earlier one when
            // two weigh the same, so 85, 82.5 and 85 kg give the first 85.
            for (const WorkoutSet& s : done[i].sets)
                if (const auto best = bestKg(s);
                    best && s.kg() > *best && (!record || s.kg() > record->set->kg()))
                    record = {exercise, WorkoutMetric::weight, *best, s, s.kg()};
            // This loop fills `record` itself, so it cannot simply stop at any record: one for
            // weight blocks it, while one for reps is the candidate that the next set has to beat.
            for (const WorkoutSet& s : done[i].sets)
                if (const auto best = bestReps(s);
                    !(record && record->metric == WorkoutMetric::weight) && best && s.reps() > *best
                    && (!record || s.reps() > record->set->reps()))
                    record = {exercise, WorkoutMetric::reps, double(*best), s, double(s.reps())};
            // Tonnage comes last and needs complete sums on both sides, in this workout and in all
            // the earlier ones. The margin of 1e-6 keeps rounding differences between sums that
            // should be equal from passing as progress.
            if (!record && complete && selfComplete(done[i])
                && tonnage(done[i]) - *bestTonnage > 1e-6)
                record = {exercise, WorkoutMetric::volume, *bestTonnage, {}, tonnage(done[i])};
            if (record)
                changes.push_back({start, *record});
        }
    }
    std::ranges::stable_sort(changes, std::ranges::greater(), &RecordChange::date);
    for (const RecordChange& change : changes) {
        book.records.push_back(changeText(change));
        ++book.counts[sportDay(change.date)];
    }
    return book;
}

/// A seeded history that walks through what makes records hard: names spelled differently,
/// machines, the three load kinds, per-side sets, warm-ups and undone sets, body weight left
/// out, equal weights on one day, workouts with the same start, edited copies of a workout,
/// open ones, one without a working set and some after the book's day, given out of order.
QList<WorkoutSession> variedHistory() {
    // With a fixed seed the history has the same shape from run to run. Each call of `next` moves
    // the sequence on, so adding, dropping or reordering a call changes everything drawn after it,
    // and the tests below expect certain things of the result, such as more than 40 records and
    // more than 50 workouts that count.
    quint32 seed = 20260301;
    const auto next = [&](int below) {
        seed = seed * 1664525u + 1013904223u;
        // The lowest eight bits are dropped because in a generator of this kind they repeat after
        // short periods. The multiplication above may overflow; for unsigned numbers that wraps in
        // a defined way.
        return int((seed >> 8) % quint32(below));
    };
    const MachineStamp hammer({.id = "h", .gym = "Атлант", .name = "Хаммер"});
    const MachineStamp smith({.id = "s", .gym = "Атлант", .name = "Смит"});
    struct Kind {
        QString name;
        LoadKind kind;
        std::optional<MachineStamp> machine;
    };
    const Kind kinds[] = {
        {"Жим лёжа", LoadKind::external, {}},       {"жим  лежа", LoadKind::external, {}},
        {"Жим лёжа", LoadKind::external, hammer},   {"Жим лёжа", LoadKind::external, smith},
        {"Жим лёжа", LoadKind::dumbbellPair, {}},   {"Разводка", LoadKind::dumbbellPair, {}},
        {"Подтягивания", LoadKind::bodyweight, {}}, {"Отжимания", LoadKind::bodyweight, {}},
    };
    const double weights[] = {0, 10, 20, 20.5, 40, 40.25, 60, 80};
    // 8 stands twice, so it is drawn more often and more sets meet at equal reps, which weight
    // records need.
    const qint64 reps[] = {1, 5, 8, 8, 10, 12};
    QList<WorkoutSession> workouts;
    for (int number = 0; number < 160; ++number) {
        // Mostly a day apart, often on the same day, now and then at the very same moment.
        const int day = 1 + number / 2;
        // `day` moves on with every second workout: numbers 0 and 1 give 2 February, 158 and 159
        // give 22 April. About one workout in six repeats the start of the entry before it, which
        // may itself be a repeat, so more than two can share a moment.
        const Instant start =
            next(6) == 0 && !workouts.isEmpty()
                ? workouts.last().startedAt()
                : Instant::fromLocal(QDate(2026, 2, 1).addDays(day), QTime(6 + next(16), next(60)));
        QList<WorkoutExercise> exercises;
        for (int e = 0, count = 1 + next(3); e < count; ++e) {
            const Kind& kind = kinds[next(std::size(kinds))];
            QList<WorkoutSet> sets;
            for (int s = 0, count = 1 + next(4); s < count; ++s) {
                const qint64 r = reps[next(std::size(reps))];
                const bool perSide = next(7) == 0;
                // Half of the body-weight sets carry no extra load. The draw from `weights` starts
                // at index 1, so 0 kg does not come up for the other load kinds.
                const double kg = kind.kind == LoadKind::bodyweight && next(2) == 0
                                      ? 0
                                      : weights[1 + next(std::size(weights) - 1)];
                // The total and the sides are both given here, and they agree. A single rep splits
                // into 0 and 1, so a side may be empty.
                sets.push_back(WorkoutSet(
                    {.kg = kg,
                     .reps = r,
                     .leftReps = perSide ? std::optional(r / 2) : std::nullopt,
                     .rightReps = perSide ? std::optional(r - r / 2) : std::nullopt,
                     .done = next(9) != 0,
                     .warmup = s == 0 && next(4) == 0,
                     .bodyWeightKg = next(5) == 0 ? std::nullopt : std::optional(80.0)}));
            }
            exercises.push_back(WorkoutExercise(
                {.name = kind.name, .kind = kind.kind, .sets = sets, .machine = kind.machine}));
        }
        const bool open = next(15) == 0;
        workouts.push_back(
            WorkoutSession({.id = newRecordId(),
                            .title = "Тренировка",
                            .startedAt = start,
                            .finishedAt = open ? std::nullopt : std::optional(start + 1h),
                            .exercises = exercises}));
        // An edited copy that replaces the workout, or one that nothing counts any more.
        if (next(12) == 0) {
            // The copy lacks the last exercise. If that was the only one, the copy has no working
            // set and does not count, so the first version stays. The copy is finished even when
            // the original was left open, and then it can bring the workout into the book.
            QList<WorkoutExercise> edited = exercises;
            edited.removeLast();
            workouts.push_back(WorkoutSession({.id = workouts.last().id(),
                                               .title = "Тренировка",
                                               .startedAt = start,
                                               .finishedAt = start + 1h,
                                               .exercises = edited}));
        }
    }
    // A workout of warm-ups only.
    workouts.push_back(workout(
        at(2), {WorkoutExercise(
                   {.name = "Жим лёжа",
                    .sets = {WorkoutSet({.kg = 90, .reps = 8, .done = true, .warmup = true})}})}));
    // Swaps each place with a random one from 0 up to itself. Copies can end up before the workout
    // they were made from; whichever counts and stands later in the list is the one the book has
    // to hold.
    for (qsizetype i = workouts.size() - 1; i > 0; --i)
        std::swap(workouts[i], workouts[next(int(i + 1))]);
    return workouts;
}

/// Expects of `book` what a plain reading of the rules gives.
void expectPlain(const AchievementBook& book, const PlainBook& plain) {
    QStringList sessions;
    // The number of exercises tells an edited copy from its original, since the two share an id
    // and the copy has one exercise fewer.
    for (const WorkoutSession& session : book.sessions())
        sessions.push_back(session.id() + " " + QString::number(session.exercises().size()));
    QStringList expectedSessions;
    for (const WorkoutSession& session : plain.sessions)
        expectedSessions.push_back(session.id() + " "
                                   + QString::number(session.exercises().size()));
    EXPECT_EQ(sessions, expectedSessions);

    QStringList histories;
    for (const ExerciseHistory& history : book.histories()) {
        QStringList performances;
        for (const ExercisePerformance& performance : history.performances) {
            QStringList sets;
            for (const WorkoutSet& s : performance.sets)
                sets.push_back(setText(s));
            performances.push_back(performance.session.startedAt().toIso8601() + " "
                                   + sets.join(", "));
        }
        histories.push_back(history.exercise.key() + ": " + performances.join("; "));
    }
    EXPECT_EQ(histories, plain.histories);

    // Newest first; changes of one moment in the order of the histories.
    QStringList records;
    for (const RecordChange& change : book.records())
        records.push_back(changeText(change));
    EXPECT_EQ(records, plain.records);
    // Guards the data rather than the book: with only a few records, the comparison above could
    // pass without showing much.
    EXPECT_THAT(records, SizeIs(testing::Gt(40)));

    // The days reach from before the first workout to after the last one, so days that must give 0
    // are asked for too. Midnight and 23:59:59 probe both edges of a day.
    for (QDate day(2026, 1, 30); day <= QDate(2026, 4, 25); day = day.addDays(1))
        for (const QTime time : {QTime(0, 0), QTime(6, 0), QTime(23, 59, 59)}) {
            const Instant moment = Instant::fromLocal(day, time);
            const auto found = plain.counts.find(sportDay(moment));
            EXPECT_EQ(book.recordsOn(moment), found == plain.counts.end() ? 0 : found->second)
                << qPrintable(day.toString(Qt::ISODate) + " " + time.toString());
        }
}

TEST(AchievementBookTest, MatchesAPlainReadingOfItsRulesOverAVariedHistory) {
    // Has to come before `variedHistory`, which turns local dates and times into moments.
    const ScopedTimeZone zone("Europe/Berlin");
    const QList<WorkoutSession> workouts = variedHistory();
    // Before the last workouts, over the change of the clocks on 29 March.
    const Instant through = Instant::fromLocal(QDate(2026, 3, 30), QTime(12, 0));
    const AchievementBook book(through, {}, false, workouts);
    expectPlain(book, plainBook(through, workouts));
}

TEST(AchievementBookTest, GoesOnFromTheBookOfTheEarlierWorkoutsAsACountOfThemAllDoes) {
    const ScopedTimeZone zone("Europe/Berlin");
    const QList<WorkoutSession> workouts = variedHistory();
    const Instant through = Instant::fromLocal(QDate(2026, 3, 30), QTime(12, 0));
    const PlainBook plain = plainBook(through, workouts);
    QList<Instant> starts;
    for (const WorkoutSession& session : plain.sessions)
        starts.push_back(session.startedAt());
    // Leaves out all workouts that share the given start, not just one of them, so the book built
    // from the rest ends strictly before it.
    const auto before = [&](Instant moment) {
        QList<WorkoutSession> earlier;
        for (const WorkoutSession& workout : workouts)
            if (workout.startedAt() < moment)
                earlier.push_back(workout);
        return earlier;
    };
    // The workout left out lies in the middle. Putting it back changes what the later ones are
    // compared with, so records counted without it cannot be carried on. Its edited copies have
    // the same id and go with it.
    QList<WorkoutSession> withoutOne = workouts;
    withoutOne.removeIf([&](const WorkoutSession& workout) {
        return workout.id() == plain.sessions[plain.sessions.size() / 2].id();
    });
    const struct Case {
        const char* name;
        QList<WorkoutSession> counted;
        bool partial;
        /// Whether it goes on from the book: the histories of the exercises that no later
        /// workout did are taken over as they are, not counted anew.
        bool goesOn;
        /// Whether some exercise has no later workout.
        bool untouched;
    } cases[] = {
        {"the newest workout added", before(starts.last()), false, true, true},
        {"the newest month added", before(starts.last() - std::chrono::days(30)), false, true,
         false},
        {"all but the first added", before(starts[1]), false, true, false},
        {"a workout added among the others", withoutOne, false, false, true},
        {"counted as partial", before(starts.last()), true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AchievementBook counted(through, {}, c.partial, c.counted);
        const AchievementBook book(through, {}, false, workouts, &counted);
        expectPlain(book, plain);
        // An exercise is untouched when it has equally many performances in both books. `kept`
        // counts those among them whose list is the same buffer, that is, taken over and not
        // rebuilt.
        qsizetype untouched = 0;
        qsizetype kept = 0;
        for (const ExerciseHistory& history : book.histories())
            for (const ExerciseHistory& earlier : counted.histories())
                if (earlier.exercise.key() == history.exercise.key()
                    && earlier.performances.size() == history.performances.size()) {
                    ++untouched;
                    kept += earlier.performances.constData() == history.performances.constData();
                }
        // Without an untouched exercise the next line would compare 0 with 0 and show nothing, so
        // each case states whether it has any.
        EXPECT_EQ(untouched > 0, c.untouched);
        EXPECT_EQ(kept, c.goesOn ? untouched : 0);
        // And a book after it goes on from it in turn.
        if (c.goesOn) {
            // The book's day moves on to 31 March together with the new workout, so workouts that
            // the history has on that day come in as well. 300 kg is far above the heaviest weight
            // of the history, 80 kg.
            QList<WorkoutSession> more = workouts;
            more.push_back(
                workout(at(31, 20), {exercise("Жим лёжа", LoadKind::external, {{300, 8}})}));
            const Instant end = Instant::fromLocal(QDate(2026, 3, 31), QTime(23, 0));
            const AchievementBook next(end, {}, false, more, &book);
            const AchievementBook fresh(end, {}, false, more);
            EXPECT_EQ(next.records().size(), fresh.records().size());
            QStringList nextRecords, freshRecords;
            for (const RecordChange& change : next.records())
                nextRecords.push_back(changeText(change));
            for (const RecordChange& change : fresh.records())
                freshRecords.push_back(changeText(change));
            EXPECT_EQ(nextRecords, freshRecords);
        }
    }
}

TEST(AchievementBookTest, GoesOnFromWhatWasKeptOverLaterWorkoutsAsACountOfThemAllDoes) {
    const ScopedTimeZone zone("Europe/Berlin");
    const QList<WorkoutSession> workouts = variedHistory();
    const Instant through = Instant::fromLocal(QDate(2026, 3, 30), QTime(12, 0));
    const auto goal = [](const char* id, SportMetric metric, double target, double minimum,
                         std::optional<WorkoutExercise> e = {}) {
        return SportGoal({.id = QString(32, QChar::fromLatin1(*id)),
                          .metric = metric,
                          .target = target,
                          .minimum = minimum,
                          .start = QDate(2026, 2, 10),
                          .due = QDate(2026, 4, 20),
                          .exercise = e});
    };
    const QList<SportGoal> goals = {
        goal("a", SportMetric::attendance, 60, 0),
        goal("b", SportMetric::weight, 79, 5, exercise("Жим лёжа", LoadKind::external, {})),
        goal("c", SportMetric::reps, 11, 20, exercise("Подтягивания", LoadKind::bodyweight, {})),
        goal("d", SportMetric::volume, 40000, 0),
    };
    const AchievementBook whole(through, goals, false, workouts);
    // The splits below take places from this list and are meant to cross the tenth and the 50th
    // workout, so it has to be long enough.
    ASSERT_THAT(whole.sessions(), SizeIs(testing::Gt(50)));
    const auto before = [](const QList<WorkoutSession>& all, Instant moment, bool earlier) {
        QList<WorkoutSession> part = all;
        // With `earlier` true the workouts before the moment stay, with false those from it on.
        // Called both ways, it splits a list into two parts without overlap or gap.
        part.removeIf([&](const WorkoutSession& w) { return (w.startedAt() < moment) != earlier; });
        return part;
    };
    const QList<WorkoutSession>& sessions = whole.sessions();
    // A moment at which no two workouts that count start alike: in the middle of the month, and
    // near its end, before the tenth and the 50th workout.
    const auto splitNear = [&](qsizetype place) {
        // Steps back until the workout before has another start, so that all workouts of one
        // moment land on the same side. Nothing stops it at the front, so there must be a change
        // of start between the first workout and `place`.
        while (sessions[place].startedAt() == sessions[place - 1].startedAt())
            --place;
        return sessions[place].startedAt();
    };
    // Of two workouts added at the very same moment, the journal's order would decide which is
    // whose: a later start each, as a history has it but for a copy of a workout.
    const auto oneAMoment = [&](Instant split) {
        QList<WorkoutSession> all = workouts;
        // Takes out every workout that shares its start with another one, not just all but one of
        // them. It looks them up in `workouts`, because `all` is changing during the removal.
        // Copies of one workout have the same id and do not count as rivals.
        all.removeIf([&](const WorkoutSession& w) {
            return w.startedAt() >= split && std::ranges::any_of(workouts, [&](const auto& other) {
                       return other.id() != w.id() && other.startedAt() == w.startedAt();
                   });
        });
        return all;
    };
    const Instant tomorrow = through + std::chrono::days(1);
    QList<WorkoutSession> withTomorrow = oneAMoment(splitNear(sessions.size() - 1));
    // One exercise is new to the history and the other is known, now with a weight above all
    // before it, so the next day has to both open a history and extend one.
    withTomorrow.push_back(workout(Instant::fromLocal(QDate(2026, 3, 31), QTime(7, 0)),
                                   {exercise("Становая тяга", LoadKind::external, {{140, 5}}),
                                    exercise("Жим лёжа", LoadKind::external, {{300, 8}})}));
    const struct Case {
        const char* name;
        // The day of the book that is kept; `shown` is the day of the book that goes on from it
        // and may be later.
        Instant counted;
        Instant shown;
        QList<WorkoutSession> all;
        /// Where the counted workouts end: before it, the kept ones; from it on, those added.
        Instant split;
    } cases[] = {
        {"the newest workouts added", through, through, oneAMoment(splitNear(sessions.size() - 3)),
         splitNear(sessions.size() - 3)},
        {"before the tenth", through, through, oneAMoment(splitNear(8)), splitNear(8)},
        {"before the 50th", through, through, oneAMoment(splitNear(47)), splitNear(47)},
        {"the next day, with a workout of it", through, tomorrow, withTomorrow,
         splitNear(sessions.size() - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KeptAchievements kept =
            AchievementBook(c.counted, goals, false, before(c.all, c.split, true)).kept();
        // Without counts there is nothing to go on from and `goneOn` returns no book, as the
        // refused cases below show.
        ASSERT_TRUE(kept.counts);
        // The workouts added hold those after the book's day too, which are left out.
        const std::optional<AchievementBook> book =
            AchievementBook::goneOn(kept, c.shown, goals, before(c.all, c.split, false));
        ASSERT_TRUE(book);
        // This book receives the earlier workouts only through `kept`, so it does not call itself
        // whole. It is compared through its kept form, and its `sessionCount` has to match the
        // length of the full list in the counted book.
        EXPECT_FALSE(book->whole());
        const AchievementBook counted(c.shown, goals, false, c.all);
        EXPECT_EQ(keptForm(*book), keptForm(counted));
        EXPECT_EQ(book->sessionCount(), counted.sessions().size());
        QStringList milestones;
        QStringList expected;
        const auto line = [](const Milestone& milestone) {
            return milestone.detail + " " + (milestone.earned ? milestone.earned->toIso8601() : "");
        };
        for (const Milestone& milestone : book->milestones())
            milestones.push_back(line(milestone));
        for (const Milestone& milestone : counted.milestones())
            expected.push_back(line(milestone));
        EXPECT_EQ(milestones, expected);
        // And it goes on in turn, from what is kept of it.
        const std::optional<AchievementBook> again =
            AchievementBook::goneOn(book->kept(), c.shown, goals, {});
        ASSERT_TRUE(again);
        EXPECT_EQ(keptForm(*again), keptForm(counted));
    }

    // What cannot go on: the whole history is counted.
    const Instant split = splitNear(sessions.size() / 2);
    const QList<WorkoutSession> earlier = before(workouts, split, true);
    const KeptAchievements kept = AchievementBook(through, goals, false, earlier).kept();
    KeptAchievements uncounted = kept;
    uncounted.counts.reset();
    const KeptAchievements partial = AchievementBook(through, goals, true, earlier).kept();
    const QList<WorkoutSession> later = before(workouts, split, false);
    QList<WorkoutSession> sameStart = later;
    sameStart.push_back(workout(later.first().startedAt(),
                                {exercise("Разводка", LoadKind::dumbbellPair, {{12, 10}})}));
    // An added workout has to start later than the last one counted; even the same moment is
    // refused. An earlier start would change comparisons already made, and two added at one start
    // have no order between them.
    const struct Refused {
        const char* name;
        // A reference, so the objects it names must outlive the table. All of them are locals
        // declared above it.
        const KeptAchievements& kept;
        QList<WorkoutSession> added;
    } refused[] = {
        {"a workout before the last counted",
         kept,
         {bench(sessions[sessions.size() / 4].startedAt() + 1min, {{50, 8}})}},
        {"a workout at the start of the last counted",
         kept,
         {bench(kept.lastStart.value(), {{50, 8}})}},
        {"two added at the same start", kept, sameStart},
        {"kept without the counts", uncounted, later},
        {"kept as partial", partial, later},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(AchievementBook::goneOn(r.kept, through, goals, r.added));
    }
    // Of goals other than those measured, nothing is drawn.
    EXPECT_FALSE(AchievementBook::goneOn(kept, through, goals.sliced(1), later));
}

TEST(AchievementBookTest, PicksTheTopWorkingSet) {
    const AchievementBook book(
        at(31), {}, false,
        {bench(at(1), {{80, 8}, {82.5, 3}}), bench(at(3), {{82.5, 5}, {82.5, 5}})});
    // Both workouts hold the same exercise, so there is exactly one history to read.
    const TopSet top = AchievementBook::topWorkingSet(book.histories().at(0));
    // 82.5 kg was lifted on both days. The set expected is one of the two with 5 reps on 3 March,
    // not the one with 3 reps on 1 March.
    EXPECT_EQ(top.date, at(3));
    EXPECT_EQ(workoutNumber(top.set.kg()), "82,5");
    EXPECT_EQ(top.set.reps(), 5);
}

} // namespace
} // namespace veltram::test
