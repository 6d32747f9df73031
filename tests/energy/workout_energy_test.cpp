#include "energy/workout_energy.h"

#include "tests/energy/energy_workout_samples.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

const QDate day{2024, 5, 14};

struct Seen {
    QString id;
    qint64 minutes = 0;
    QString note;

    bool operator==(const Seen&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Seen& seen) {
        return out << seen.id.toStdString() << ' ' << seen.minutes << " «"
                   << seen.note.toStdString() << "»";
    }
};

std::vector<Seen> seen(const QList<EnergyWorkout>& workouts) {
    std::vector<Seen> found;
    for (const EnergyWorkout& workout : workouts)
        found.push_back({workout.id, workout.minutes, workout.note.value_or("")});
    return found;
}

WorkoutEnergyOverride typed(qint64 minutes) {
    return WorkoutEnergyOverride({.minutes = minutes, .manualDuration = true});
}

WorkoutEnergyOverride untyped(qint64 minutes) {
    return WorkoutEnergyOverride({.minutes = minutes});
}

WorkoutEnergyOverride excluded() {
    return WorkoutEnergyOverride({.excluded = true});
}

struct Case {
    const char* name;
    QDate date;
    QList<WorkoutSession> sessions;
    WorkoutEnergyOverrides corrections;
    std::vector<Seen> expected;
};

void check(const Case& test) {
    EXPECT_EQ(seen(energyWorkoutsOn(test.date, test.sessions, test.corrections)), test.expected)
        << test.name;
    // The day's own sessions give the day the same workouts as the whole list.
    const QList<WorkoutSession> own = energySessionsOn(test.date, test.sessions);
    EXPECT_EQ(seen(energyWorkoutsOn(test.date, own, test.corrections)), test.expected) << test.name;
}

QStringList idsOf(const QList<WorkoutSession>& sessions) {
    QStringList ids;
    for (const WorkoutSession& session : sessions)
        ids.append(session.id());
    return ids;
}

TEST(WorkoutEnergyTest, TheDaysWorkoutsCountEachMinuteOnce) {
    const WorkoutSession first = finishedWorkout("a", day, {10, 0}, 60min);
    const WorkoutSession second = finishedWorkout("b", day, {10, 30}, 60min);
    const Case cases[] = {
        {"overlap", day, {second, first}, {}, {{"a", 60, ""}, {"b", 30, energyOverlapNote}}},
        {"a typed duration claims first",
         day,
         {first, second},
         {{"b", typed(60)}},
         {{"a", 30, energyOverlapNote}, {"b", 60, ""}}},
        {"minutes not typed that repeat the rest of an overlap",
         day,
         {first, second},
         {{"b", untyped(30)}},
         {{"a", 60, ""}, {"b", 30, energyOverlapNote}}},
        {"minutes not typed that differ count as a duration",
         day,
         {first, second},
         {{"b", untyped(20)}},
         {{"a", 40, energyOverlapNote}, {"b", 20, ""}}},
        {"an excluded workout keeps its span and claims nothing",
         day,
         {first, second},
         {{"a", excluded()}},
         {{"a", 60, ""}, {"b", 60, ""}}},
        {"the same id twice counts once, the first in the given order",
         day,
         {finishedWorkout("a", day, {12, 0}, 20min), first},
         {},
         {{"a", 20, ""}}},
        {"an id claimed by a workout of another day",
         day,
         {finishedWorkout("a", day.addDays(-3), {12, 0}, 20min), first},
         {},
         {}},
        {"equal starts by id",
         day,
         {finishedWorkout("z", day, {9, 0}, 30min), finishedWorkout("m", day, {9, 0}, 30min)},
         {},
         {{"m", 30, ""}, {"z", 0, energyOverlapNote}}},
    };
    for (const Case& test : cases)
        check(test);
}

TEST(WorkoutEnergyTest, TheDaysOwnSessionsLeaveOutEveryOtherDay) {
    QList<WorkoutSession> history;
    for (int back = -3; back <= 30; ++back)
        history.append(finishedWorkout(QString::number(back), day.addDays(-back), {18, 0}, 1h));
    // Across midnight into the day, and a repeat of the day's id on another day before it.
    history.append(finishedWorkout("night", day.addDays(-1), {23, 30}, 1h));
    history.prepend(finishedWorkout("0", day.addDays(-5), {18, 0}, 1h));
    history.append(WorkoutSession({.id = "open", .startedAt = Instant::fromLocal(day, {9, 0})}));
    EXPECT_EQ(idsOf(energySessionsOn(day, history)), QStringList{"night"});
    EXPECT_EQ(idsOf(energySessionsOn(day.addDays(-1), history)), (QStringList{"1", "night"}));
}

TEST(WorkoutEnergyTest, MidnightAndDurationsTheJournalCannotGive) {
    const WorkoutSession late = finishedWorkout("late", day, {23, 30}, 75min);
    const WorkoutSession long5h = finishedWorkout("long", day, {8, 0}, 5h);
    const WorkoutSession brief = finishedWorkout("brief", day, {8, 0}, 40s);
    const WorkoutSession eleven = finishedWorkout("eleven", day, {23, 0}, 30min);
    const Case cases[] = {
        {"the start day counts to midnight", day, {late}, {}, {{"late", 30, energyPartNote}}},
        {"the next day counts from midnight",
         day.addDays(1),
         {late},
         {},
         {{"late", 45, energyPartNote}}},
        {"five hours started the day before are not the next day's",
         day.addDays(1),
         {finishedWorkout("long", day, {22, 0}, 5h)},
         {},
         {}},
        {"five hours on the day ask for a duration",
         day,
         {long5h},
         {},
         {{"long", 0, energyDurationNote}}},
        {"a typed duration of five hours' workout",
         day,
         {long5h},
         {{"long", typed(90)}},
         {{"long", 90, ""}}},
        {"40 seconds ask for a duration", day, {brief}, {}, {{"brief", 0, energyDurationNote}}},
        {"30 seconds after midnight are not the next day's",
         day.addDays(1),
         {finishedWorkout("night", day, {23, 50}, 630s)},
         {},
         {}},
        {"a typed duration past midnight",
         day,
         {eleven},
         {{"eleven", typed(120)}},
         {{"eleven", 60, energyMidnightNote}}},
        {"unfinished and backwards workouts",
         day,
         {WorkoutSession({.id = "open", .startedAt = Instant::fromLocal(day, {9, 0})}),
          WorkoutSession({.id = "back",
                          .startedAt = Instant::fromLocal(day, {9, 0}),
                          .finishedAt = Instant::fromLocal(day, {8, 0})})},
         {},
         {}},
    };
    for (const Case& test : cases)
        check(test);
}

TEST(WorkoutEnergyTest, DaysOfTheChangeOfSummerTimeHaveTheirOwnLength) {
    const ScopedTimeZone berlin("Europe/Berlin");
    // 31 March 2024 has 23 hours there and 27 October 2024 has 25.
    const QDate shortDay{2024, 3, 31};
    const QDate longDay{2024, 10, 27};
    const Case cases[] = {
        {"a typed day-long workout on the short day",
         shortDay,
         {finishedWorkout("a", shortDay, {0, 0}, 30min)},
         {{"a", typed(1440)}},
         {{"a", 1380, energyMidnightNote}}},
        {"a typed day-long workout on the long day",
         longDay,
         {finishedWorkout("a", longDay, {1, 0}, 30min)},
         {{"a", typed(1440)}},
         {{"a", 1440, ""}}},
        {"the long day's last hour still belongs to it",
         longDay,
         {finishedWorkout("late", longDay, {23, 0}, 90min)},
         {},
         {{"late", 60, energyPartNote}}},
        {"a workout over the skipped hour counts its real minutes",
         shortDay,
         {finishedWorkout("gap", shortDay, {1, 30}, 60min)},
         {},
         {{"gap", 60, ""}}},
    };
    for (const Case& test : cases)
        check(test);
    // From midnight of the long day a typed 1440 minutes stay within its 1500.
    const QList<EnergyWorkout> workouts = energyWorkoutsOn(
        longDay, {finishedWorkout("a", longDay, {0, 0}, 30min)}, {{"a", typed(1440)}});
    ASSERT_EQ(workouts.size(), 1);
    EXPECT_EQ(workouts[0].minutes, 1440);
}

TEST(WorkoutEnergyTest, ActivitiesLeaveOutExcludedAndEmptyWorkouts) {
    const EnergyWorkout counted{"a", "Тренировка", 45, {}};
    const EnergyWorkout none{"b", "Тренировка", 0, energyDurationNote};
    const WorkoutEnergyOverride hard({.intensity = EnergyIntensity::vigorous});
    const WorkoutEnergyOverride left = excluded();

    EXPECT_EQ(counted.asActivity(nullptr),
              EnergyActivity({.kind = EnergyActivityKind::strength, .minutes = 45}));
    EXPECT_EQ(counted.asActivity(&hard), EnergyActivity({.kind = EnergyActivityKind::strength,
                                                         .minutes = 45,
                                                         .intensity = EnergyIntensity::vigorous}));
    EXPECT_EQ(counted.asActivity(&left), std::nullopt);
    EXPECT_EQ(none.asActivity(nullptr), std::nullopt);

    EXPECT_EQ(
        journalWorkoutActivities({counted, none, {"c", "", 30, {}}}, {{"c", left}, {"a", hard}}),
        QList<EnergyActivity>({EnergyActivity({.kind = EnergyActivityKind::strength,
                                               .minutes = 45,
                                               .intensity = EnergyIntensity::vigorous})}));
}

TEST(WorkoutEnergyTest, TheReportTextOfADay) {
    const QString narrow = QString(QChar(0x202F));
    const EnergyDay complete(
        EnergyDay::Fields{.date = day, .intakeKcal = 2500, .isComplete = true});
    const EnergySummary summary{.totalKcal = 2884.4, .balanceKcal = -384.4};
    EXPECT_EQ(energyReportText(complete, summary, false),
              "Энергия за сутки · 14.05.2024\nРасход ≈ 2" + narrow
                  + "884 ккал\nПолучено с пищей — 2" + narrow + "500 ккал\nБаланс ≈ -384 ккал");
    EXPECT_EQ(energyReportText(complete, summary, true),
              "Предварительная оценка за сутки · 14.05.2024\nЧасть тренировок недоступна. "
              "Расход рассчитан по доступным записям.\nРасход ≈ 2"
                  + narrow + "884 ккал\nПолучено с пищей — 2" + narrow
                  + "500 ккал\nБаланс ≈ -384 ккал");

    const struct {
        double balance;
        QString line;
    } balances[] = {{0.4, "Баланс ≈ 0 ккал"},
                    {-0.4, "Баланс ≈ 0 ккал"},
                    {0.6, "Баланс ≈ +1 ккал"},
                    {-0.5, "Баланс ≈ -1 ккал"},
                    {1234.5, "Баланс ≈ +1" + narrow + "235 ккал"}};
    for (const auto& test : balances) {
        const QString text =
            energyReportText(complete, {.totalKcal = 2000, .balanceKcal = test.balance}, false);
        EXPECT_EQ(text.split('\n').last(), test.line) << test.balance;
    }

    const EnergyDay open(EnergyDay::Fields{.date = day, .weightKg = 80});
    EXPECT_EQ(energyReportText(open, {.totalKcal = 1999.5}, false),
              "Предварительная оценка за сутки · 14.05.2024\nРасход ≈ 2" + narrow + "000 ккал");
}

TEST(WorkoutEnergyTest, JournalWorkoutsJoinTheDaysSumWithoutTheManualStrengthSession) {
    const EnergyDay withManual(EnergyDay::Fields{
        .date = day,
        .activities = {EnergyActivity({.kind = EnergyActivityKind::strength, .minutes = 60})}});
    const QList<EnergyWorkout> workouts =
        energyWorkoutsOn(day, {finishedWorkout("a", day, {10, 0}, 60min)}, {});
    const QList<EnergyActivity> activities = journalWorkoutActivities(workouts, {});
    const EnergySummary summary = summarizeEnergy(withManual, activities, 1700, 80);
    // The journal's hour replaces the typed strength hour: 60 minutes recorded, not 120.
    EXPECT_EQ(summary.recordedMinutes, 60);
}

} // namespace
} // namespace veltram::test
