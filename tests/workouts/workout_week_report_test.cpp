#include "workouts/workout_week_report.h"

#include "tests/support/time_zone.h"
#include "tests/workouts/workout_samples.h"

namespace veltram::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

MATCHER_P(Holds, part, "") {
    return QString(arg).contains(part);
}

/// Wednesday 19 March 2025, evening.
Instant now() {
    return Instant::fromLocal({2025, 3, 19}, {18, 0});
}

WorkoutSession done(QDate day, QList<WorkoutExercise> exercises, QString id, QTime time = {10, 0},
                    QString title = "Тренировка А") {
    const Instant start = Instant::fromLocal(day, time);
    return WorkoutSession({.id = id,
                           .title = title,
                           .startedAt = start,
                           .finishedAt = start + 1h,
                           .exercises = exercises});
}

WorkoutSession opened(QString id, Instant start) {
    return WorkoutSession({.id = id,
                           .title = "Тренировка",
                           .startedAt = start,
                           .exercises = {exercise("Жим лёжа", {doneSet(60, 10)})}});
}

WorkoutExercise bench(QList<WorkoutSet> sets) {
    return exercise("Жим лёжа", sets);
}

QStringList linesOf(const QString& section) {
    return section.split('\n');
}

/// The section that starts with `heading`, or nothing.
QString section(const WorkoutReport& report, const QString& heading) {
    for (const QString& record : report.records())
        if (record.startsWith(heading))
            return record;
    return {};
}

TEST(WorkoutReportTest, SummaryComparesWithTheSevenDaysBefore) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const QList<WorkoutSession> history{
        done({2025, 3, 17}, {bench({doneSet(85, 8)})}, "b"),
        done({2025, 3, 10}, {bench({doneSet(80, 8), doneSet(80, 8)})}, "a"),
    };
    const WorkoutReport report(history, now(), WorkoutPeriod::lastDays(now(), 7));
    EXPECT_TRUE(report.comparable());
    EXPECT_EQ(report.heading(), "Неделя тренеру");
    const QList<QString> records = report.records();
    ASSERT_EQ(records.size(), 5);
    EXPECT_THAT(linesOf(records[0]),
                ElementsAre("13 мар — 19 мар 2025", "Завершено тренировок — 1",
                            "Рабочие подходы — 1 · повторы — 8", "Рабочий тоннаж — 680 кг",
                            QString("К предыдущим 7 дням · ") + QChar(0x2212) + "1 подх · "
                                + QChar(0x2212) + "600 кг"));
    EXPECT_THAT(linesOf(records[3]),
                ElementsAre("Прогресс", "• Жим лёжа · 8 повт — 80 → 85 кг",
                            "Сравнение лучших подходов с предыдущими 7 днями. Если пары нет, "
                            "берём первое сопоставимое занятие этой недели."));
    EXPECT_THAT(linesOf(records[4]),
                ElementsAre("Неотмеченные подходы", "Тренировок без данных об отметках — 1"));
}

TEST(WorkoutReportTest, SignedNumbers) {
    const struct {
        double value;
        QString text;
    } cases[] = {{0, "0"}, {-3, QString(QChar(0x2212)) + "3"}, {2.5, "+2,5"}, {-0.0, "0"}};
    for (const auto& test : cases)
        EXPECT_EQ(workoutSignedNumber(test.value), test.text) << test.value;
}

TEST(WorkoutReportTest, TrainingDaysListTheLastSevenFromElevenDays) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const struct {
        int days;
        QString heading;
        int listed;
    } cases[] = {
        {10, "Тренировки по дням", 10},
        {11, "Тренировки по дням · последние 7 из 11 дней", 7},
        {21, "Тренировки по дням · последние 7 из 21 дня", 7},
        {25, "Тренировки по дням · последние 7 из 25 дней", 7},
    };
    for (const auto& test : cases) {
        QList<WorkoutSession> history;
        for (int day = 0; day < test.days; ++day)
            history.append(done(QDate(2025, 3, 19).addDays(-day), {bench({doneSet(60, 10)})},
                                "w" + QString::number(day)));
        const WorkoutReport report(history, now(), WorkoutPeriod::lastDays(now(), 28));
        const QStringList lines = linesOf(section(report, "Тренировки по дням"));
        ASSERT_EQ(lines.size(), test.listed + 1) << test.days;
        EXPECT_EQ(lines.first(), test.heading);
        EXPECT_EQ(lines.last(), "• 19 мар · Тренировка А — 1 подх · 10 повт · 600 кг");
    }
}

TEST(WorkoutReportTest, ADayOfThreeWorkoutsJoinsItsTitles) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const QDate day(2025, 3, 18);
    const QList<WorkoutSession> history{
        done(day, {bench({doneSet(60, 10)})}, "c", {18, 0}, "  "),
        done(day, {bench({doneSet(60, 10)})}, "b", {12, 0}, "Грудь"),
        done(day, {bench({doneSet(60, 10)})}, "a", {8, 0}, "Грудь"),
    };
    const WorkoutReport report(history, now(), WorkoutPeriod::lastDays(now(), 7));
    EXPECT_THAT(linesOf(section(report, "Тренировки по дням")),
                ElementsAre("Тренировки по дням",
                            "• 18 мар · Грудь / Тренировка · занятий 3 — 3 подх · 30 повт · "
                            "1\u202F800 кг"));
}

TEST(WorkoutReportTest, MuscleLoadTiesKeepTheGroupOrder) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const QList<WorkoutSession> history{
        done({2025, 3, 18}, {bench({doneSet(), doneSet(), doneSet()})}, "a")};
    const WorkoutReport report(history, now(), WorkoutPeriod::lastDays(now(), 7));
    EXPECT_THAT(linesOf(section(report, "Нагрузка по мышцам")),
                ElementsAre("Нагрузка по мышцам · зачтённые подходы", "• Грудь — 3",
                            "• Плечи — 1,5", "• Трицепсы — 1,5",
                            "Основной мышце — 1 подход, вспомогательной — 0,5."));
}

TEST(WorkoutReportTest, TheFirstWorkoutOfThePeriodIsTheBaseline) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const WorkoutPeriod period = WorkoutPeriod::lastDays(now(), 10);
    const WorkoutSession first = done({2025, 3, 14}, {bench({doneSet(80, 8)})}, "a");
    const WorkoutSession second = done({2025, 3, 18}, {bench({doneSet(85, 8)})}, "b");

    const WorkoutReport single({first}, now(), period);
    EXPECT_THAT(linesOf(section(single, "Прогресс")),
                ElementsAre("Прогресс", "Пока недостаточно сопоставимых рабочих подходов."));

    const WorkoutReport two({second, first}, now(), period);
    EXPECT_THAT(linesOf(section(two, "Прогресс")),
                ElementsAre("Прогресс", "• Жим лёжа · 8 повт — 80 → 85 кг",
                            "Лучшие подходы сравниваются с периодом 28 фев — 9 мар 2025. Если "
                            "пары нет, берём первое сопоставимое занятие выбранного периода."));

    const WorkoutSession worse = done({2025, 3, 18}, {bench({doneSet(75, 8)})}, "b");
    const WorkoutReport flat({worse, first}, now(), period);
    EXPECT_THAT(linesOf(section(flat, "Прогресс")),
                ElementsAre("Прогресс",
                            "В сопоставимых подходах вес и число повторений не выросли.",
                            Holds(QString("Лучшие подходы сравниваются"))));
}

TEST(WorkoutReportTest, WorkoutsCountOnceAndTheDraftOnlyInsideThePeriod) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const WorkoutSession a = done({2025, 3, 18}, {bench({doneSet(60, 10)})}, "a");
    const WorkoutSession open = opened("open", Instant::fromLocal({2025, 3, 19}, {9, 0}));
    const WorkoutSession later = done({2025, 3, 19}, {bench({doneSet(60, 10)})}, "later", {17, 30});
    const WorkoutPeriod period = WorkoutPeriod::lastDays(now(), 7);
    const struct {
        std::optional<WorkoutSession> draft;
        bool shown;
    } cases[] = {
        {open, true},
        {std::nullopt, false},
        {open.copyWith({.startedAt = Instant::fromLocal({2025, 3, 12}, {9, 0})}), false},
        {open.copyWith({.startedAt = now() + 1min}), false},
        {opened("a", Instant::fromLocal({2025, 3, 19}, {9, 0})), false},
        {later, false},
    };
    for (const auto& test : cases) {
        const WorkoutReport report({a, a, open, later}, now(), period, test.draft);
        EXPECT_EQ(report.sessions().size(), 1);
        EXPECT_EQ(report.totals().sets, 1);
        EXPECT_EQ(report.draft().has_value(), test.shown);
        const QString pending = report.records().last();
        EXPECT_EQ(pending.contains("Черновик · 19 мар · Тренировка (в итоги не входит)"),
                  test.shown);
        EXPECT_EQ(pending.contains("Черновик"), test.shown);
    }
}

TEST(WorkoutReportTest, PartialHistoryHasNoProgressAndNoComparison) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const QList<WorkoutSession> history{done({2025, 3, 17}, {bench({doneSet(85, 8)})}, "b"),
                                        done({2025, 3, 10}, {bench({doneSet(80, 8)})}, "a")};
    const WorkoutReport report(history, now(), WorkoutPeriod::lastDays(now(), 7), {}, true);
    EXPECT_FALSE(report.comparable());
    const QList<QString> records = report.records();
    EXPECT_THAT(linesOf(records[0]).last(),
                "Часть истории недоступна. Итоги могут быть неполными.");
    EXPECT_TRUE(section(report, "Прогресс").isEmpty());
    EXPECT_EQ(records.size(), 4);
}

TEST(WorkoutReportTest, PendingSetsByTotalThenName) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const auto withGaps = [](QString id, QList<WorkoutPlanGap> gaps) {
        return done({2025, 3, 18}, {bench({doneSet()})}, id).copyWith({.unfinishedPlan = gaps});
    };
    const QList<WorkoutSession> history{
        withGaps("a", {{"Тяга", 2}, {"Жим", 3}, {"Присед", 1}}),
        withGaps("b", {{"  тяга ", 1}, {"Выпады", 3}, {"Планка", 1}, {"Мост", 1}}),
        done({2025, 3, 17}, {bench({doneSet()})}, "c"),
    };
    const WorkoutReport report(history, now(), WorkoutPeriod::lastDays(now(), 7));
    EXPECT_THAT(linesOf(report.records().last()),
                ElementsAre("Неотмеченные подходы при завершении — 12 · показано 4 из 6 упр.",
                            "• Выпады — 3", "• Жим — 3", "• тяга — 3", "• Мост — 1",
                            "Тренировок без данных об отметках — 1"));
}

TEST(WorkoutReportTest, WeeksAcrossTheClockRulesOfBerlinAndMoscow) {
    const struct {
        QByteArray zone;
        QDate monday;
    } cases[] = {{"Europe/Berlin", {2024, 10, 21}}, {"Europe/Moscow", {2014, 10, 20}}};
    for (const auto& test : cases) {
        const ScopedTimeZone zone(test.zone);
        // The Sunday of that week has 25 hours in both places.
        const Instant sunday = Instant::fromLocal(test.monday.addDays(6), {23, 30});
        const WorkoutPeriod week = WorkoutPeriod::currentWeek(sunday);
        EXPECT_EQ(week, WorkoutPeriod(test.monday, test.monday.addDays(6), true))
            << test.zone.constData();
        EXPECT_EQ(week.days(), 7);
        EXPECT_TRUE(week.contains(sunday));
        EXPECT_EQ(week.afterEnd(), Instant::fromLocal(test.monday.addDays(7), {0, 0}));
        EXPECT_EQ(WorkoutPeriod::previousWeek(sunday),
                  WorkoutPeriod(test.monday.addDays(-7), test.monday.addDays(-1)));
        const WorkoutPeriod monday =
            WorkoutPeriod::currentWeek(Instant::fromLocal(test.monday.addDays(7), {0, 30}));
        EXPECT_EQ(monday.days(), 1);
        EXPECT_EQ(monday.previous(), WorkoutPeriod(test.monday, test.monday));

        const WorkoutSession late =
            done(test.monday.addDays(6), {bench({doneSet()})}, "late", {23, 0});
        const WorkoutReport report({late}, sunday + 1h, week);
        EXPECT_EQ(report.sessions().size(), 1) << test.zone.constData();
        EXPECT_EQ(report.heading(), "Неделя тренеру");
    }
}

TEST(WorkoutReportTest, ThePickerReachesBackAYearOrToTheFirstWorkout) {
    const ScopedTimeZone moscow("Europe/Moscow");
    const Instant today = Instant::fromLocal({2024, 2, 29}, {1, 0});
    EXPECT_EQ(workoutReportPickerRange(today, {}), (WorkoutDayRange{{2023, 2, 28}, {2024, 2, 29}}));
    const QList<WorkoutSession> history{done({2024, 2, 1}, {bench({doneSet()})}, "new"),
                                        done({2022, 1, 10}, {bench({doneSet()})}, "old", {0, 5})};
    EXPECT_EQ(workoutReportPickerRange(today, history),
              (WorkoutDayRange{{2022, 1, 10}, {2024, 2, 29}}));
    // A period over the whole offered range is accepted and counts the oldest workout.
    const WorkoutDayRange range = workoutReportPickerRange(today, history);
    const WorkoutReport report(history, today, WorkoutPeriod(range.first, range.last));
    EXPECT_EQ(report.sessions().size(), 2);
    EXPECT_EQ(report.heading(), "Отчёт тренеру");
    EXPECT_THAT(linesOf(section(report, "Тренировки по дням")),
                ElementsAre("Тренировки по дням",
                            "• 10 янв 2022 · Тренировка А — 1 подх · 8 повт · 480 кг",
                            "• 1 фев 2024 · Тренировка А — 1 подх · 8 повт · 480 кг"));
}

} // namespace
} // namespace veltram::test
