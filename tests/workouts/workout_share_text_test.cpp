/*
 * Checks the texts a workout is shared as, character by character where they are short.
 * workoutShareMessages() gives the messages, with equal sets gathered and long workouts split;
 * workoutEntryShareRecords() and workoutHistoryShareRecords() give fuller records with the state
 * of each set, and workoutPlannedExerciseText() gives one planned exercise. The expected totals
 * follow from the sets in each test, so a changed sample changes the head, the muscle load and the
 * rows together. The fixture fixes the time zone, since the texts hold local dates and times.
 */
#include "workouts/workout_share_text.h"

#include "tests/support/fake_clock.h"
#include "tests/support/time_zone.h"
#include "tests/workouts/workout_samples.h"

namespace veltram::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::SizeIs;

// Closes the muscle load part. The counts above it follow this rule: 3 sets give the main muscle 3
// and a helping one 1,5, while both get all 30 repetitions.
constexpr auto note = "Основной мышце засчитывается 1 подход, вспомогательной — 0,5. Повторы "
                      "указаны целиком для каждой участвовавшей группы.";

class WorkoutShareTextTest : public testing::Test {
protected:
    // The start and the 70 minutes are fixed, so a text that shows both times has 07:05 and 08:15.
    static WorkoutSession finished(QList<WorkoutExercise> exercises, QString title = "Утро") {
        const Instant start = instant("2025-03-05T07:05");
        return workout(exercises).copyWith(
            {.title = title, .startedAt = start, .finishedAt = start + 70min});
    }

    // Being a member, it is set up before the test body and lasts until the test ends, so samples
    // and texts use the same zone.
    ScopedTimeZone zone{"Europe/Moscow"};
};

TEST_F(WorkoutShareTextTest, AShortWorkoutIsOneMessage) {
    // Three sets of 30 kg × 10 are 30 repetitions and 900 kg. They are alike, so one row "1–3)"
    // stands for them.
    const WorkoutSession morning =
        finished({exercise("Жим лёжа", QList<WorkoutSet>(3, doneSet(30, 10)))});
    EXPECT_THAT(workoutShareMessages(morning),
                ElementsAre(QString("Утро\n"
                                    "5 мар 2025 · 07:05\n"
                                    "\n"
                                    "Упражнения — 1\n"
                                    "Рабочие подходы — 3 · повторы — 30\n"
                                    "Рабочий тоннаж — 900 кг\n"
                                    "\n"
                                    "Нагрузка по мышцам\n"
                                    "• Грудь — 3 подх · 30 повт\n"
                                    "    Середина груди — 3 подх\n"
                                    "• Плечи — 1,5 подх · 30 повт\n"
                                    "    Передняя дельта — 1,5 подх\n"
                                    "• Трицепсы — 1,5 подх · 30 повт\n")
                            + note
                            + "\n"
                              "\n"
                              "1. Жим лёжа\n"
                              "  1–3) 30 кг × 10 повт"));
}

TEST_F(WorkoutShareTextTest, MessagesGatherEqualSetsAndSkipExercisesWithoutRows) {
    // The sets with 80 kg × 10 are alike except for the one with RIR 2, which stands between them.
    // Rows are gathered from neighbours, so the last one stays apart as row 5 instead of joining
    // 2–3. The done set with 0 kg is neither counted nor listed.
    const WorkoutExercise bench =
        linked(exercise("Жим лёжа",
                        {warmup(doneSet(40, 10)), doneSet(80, 10), doneSet(80, 10),
                         doneSet(80, 10).copyWith({.rir = 2}), doneSet(80, 10), doneSet(0, 10)}),
               BlockKind::superset);
    // Nothing here is done, so the exercise gets no heading and the head counts two exercises, not
    // three.
    const WorkoutExercise pulls = linked(exercise("Тяга", {plannedSet()}), BlockKind::superset);
    // The line break and the spaces around the name must go, or the heading would take two lines.
    const WorkoutExercise dips =
        exercise("  Отжимания\n на брусьях ", {doneSet(10, 8).copyWith({.bodyWeightKg = 80})})
            .copyWith({.kind = LoadKind::bodyweight});
    // A title of spaces counts as none and is replaced by "Тренировка".
    const WorkoutSession session = finished({bench, pulls, dips}, "  ");
    const std::vector<QString> messages = workoutShareMessages(session, "Энергия за день");
    ASSERT_THAT(messages, SizeIs(1));
    const QString& text = messages.front();
    // The warm-up is left out of the totals. Four sets of 80 kg × 10 give 3200 kg, and the dips
    // add (80 + 10) × 8 = 720 kg, together 3920 kg. Repetitions are 40 + 8 = 48. The thousands are
    // set apart by a narrow no-break space, so an ordinary space would not match.
    EXPECT_TRUE(text.startsWith("Тренировка\n5 мар 2025 · 07:05\n\nУпражнения — 2\n"
                                "Рабочие подходы — 5 · повторы — 48\n"
                                "Рабочий тоннаж — 3\u202f920 кг\n"
                                "В тоннаже учтён записанный собственный вес.\n\n"
                                "Энергия за день\n\nНагрузка по мышцам\n"))
        << text;
    // The warm-up has no part in the totals but is listed and takes number 1. RPE is 10 less the
    // RIR, so RIR 2 gives RPE 8.
    EXPECT_TRUE(text.endsWith(QString(note)
                              + "\n\n1. Жим лёжа · Суперсет\n"
                                "  1) 40 кг × 10 повт · разминка\n"
                                "  2–3) 80 кг × 10 повт\n"
                                "  4) 80 кг × 10 повт · RIR 2 · RPE 8\n"
                                "  5) 80 кг × 10 повт\n\n"
                                "2. Отжимания на брусьях\n"
                                "  1) Свой вес + 10 кг × 8 повт"))
        << text;
}

TEST_F(WorkoutShareTextTest, TitlesAreOneLineOfAtMost160CodePoints) {
    // The line break becomes a space and counts: 150 letters, the space and 9 more letters make
    // 160, and then the ellipsis follows.
    const QString title = QString(150, u'а') + "\n" + QString(49, u'б');
    const QString message = workoutShareMessages(finished({}, title)).front();
    EXPECT_TRUE(message.startsWith(QString(150, u'а') + ' ' + QString(9, u'б') + "…\n")) << message;
    // A character outside the basic plane is one code point of two units.
    const QString wide = QString::fromUcs4(U"💪").repeated(161);
    EXPECT_TRUE(workoutShareMessages(finished({}, wide))
                    .front()
                    .startsWith(QString::fromUcs4(U"💪").repeated(160) + "…\n"));
}

TEST_F(WorkoutShareTextTest, AWorkoutWithoutDoneSetsIsItsHeadOnly) {
    const WorkoutSession open =
        workout({exercise("Жим", {plannedSet()})})
            .copyWith({.title = "Вечер", .startedAt = instant("2025-03-05T19:00")});
    // The energy line was passed in but is left out, as are the muscle load and the rows, because
    // no set is done.
    EXPECT_THAT(workoutShareMessages(open, "Энергия"),
                ElementsAre("Вечер\n5 мар 2025 · 19:00\n\nУпражнения — 0\n"
                            "Рабочие подходы — 0 · повторы — 0\nРабочий тоннаж — 0 кг"));
}

TEST_F(WorkoutShareTextTest, ALongWorkoutIsSplitBetweenRows) {
    QList<WorkoutExercise> exercises;
    for (int number = 0; number < 12; ++number) {
        QList<WorkoutSet> sets;
        // Each set is half a kilogram heavier than the one before, so no rows are gathered and all
        // 360 can be counted.
        for (int set = 0; set < 30; ++set)
            sets.append(doneSet(20 + 0.5 * set, 10 + number));
        exercises.append(exercise(QString("Упражнение %1").arg(number + 1), sets));
    }
    const std::vector<QString> messages = workoutShareMessages(finished(exercises));
    // With three or more messages at least one stands in the middle, cut at both ends.
    ASSERT_GE(messages.size(), 3u);
    QStringList rows;
    // The last heading seen, carried from message to message, so the next one can be checked as
    // its continuation.
    QString lastHeading;
    for (size_t at = 0; at < messages.size(); ++at) {
        const QString prefix =
            QString("Тренировка · часть %1 из %2\n\n").arg(at + 1).arg(messages.size());
        // Stops the test at once, because the body below is cut off by the length of this prefix.
        ASSERT_TRUE(messages[at].startsWith(prefix)) << messages[at];
        const QString body = messages[at].mid(prefix.size());
        // The limit is for the body; the prefix comes on top of it.
        EXPECT_LE(body.size(), workoutMessageLimit);
        const QStringList lines = body.split('\n');
        if (at > 0) {
            // Either the next exercise begins, or the one that was cut goes on.
            EXPECT_TRUE(lines.first() == lastHeading + " (продолжение)"
                        || !lines.first().startsWith(lastHeading))
                << lines.first();
            EXPECT_TRUE(lines[1].startsWith("  ")) << "a heading without its first row";
            // The first line of this message did not fit into the previous one.
            const QString previous = messages[at - 1].mid(messages[at - 1].indexOf("\n\n") + 2);
            // After a continued heading the row comes from the next line. Otherwise a new exercise
            // begins and its heading is what had to fit.
            const QString next =
                lines.first().endsWith(" (продолжение)") ? lines[1] : lines.first();
            // A continued exercise needed its row and one line break. A new one needed the
            // heading, its first row and three breaks: two for the empty line before it and one
            // between them.
            const qsizetype needed = lines.first().endsWith(" (продолжение)")
                                         ? next.size() + 1
                                         : next.size() + lines[1].size() + 3;
            // Shows that messages are filled as far as they go: the previous body with this piece
            // added would be over the limit.
            EXPECT_GT(previous.size() + needed, workoutMessageLimit);
        }
        for (const QString& line : lines) {
            if (line.startsWith("  "))
                rows.append(line);
            else if (line.contains(". Упражнение"))
                lastHeading = line.section(" (", 0, 0);
        }
        EXPECT_FALSE(lines.last().contains(". Упражнение")) << "a heading ends a message";
    }
    // The rows of all messages together, so none may be lost or repeated at a cut.
    EXPECT_THAT(rows, SizeIs(12 * 30));
    EXPECT_EQ(rows.first(), "  1) 20 кг × 10 повт");
    EXPECT_EQ(rows.last(), "  30) 34,5 кг × 21 повт");
}

TEST_F(WorkoutShareTextTest, EntryBlocksListEveryExerciseWithItsState) {
    const WorkoutExercise bench =
        exercise("Жим лёжа", {doneSet(80, 10).copyWith({.rir = 1}), plannedSet(80, 10)})
            .copyWith({.restSeconds = 90});
    // The athlete has no sets here, just the partner, so the exercise gets no block.
    const WorkoutExercise partnerOnly = exercise("Тяга", {}, {doneSet()});
    // Three open sets for three wordings: neither value given, repetitions without a weight, and a
    // planned warm-up.
    const WorkoutExercise pending =
        exercise("Присед", {plannedSet(0, 0), plannedSet(0, 8), warmup(plannedSet(40, 5))})
            .copyWith({.primaryMuscle = MuscleGroup::quadriceps});
    const WorkoutExercise dips =
        exercise("Отжимания", {doneSet(0, 12).copyWith({.bodyWeightKg = 81.5})})
            .copyWith({.kind = LoadKind::bodyweight});
    const WorkoutSession session = finished({bench, partnerOnly, pending, dips}, "  Утро ");
    const std::vector<QString> blocks = workoutEntryShareRecords(session, "Энергия");
    // The head, the energy and the muscle load, then one block each for the three exercises that
    // have sets of the athlete.
    ASSERT_THAT(blocks, SizeIs(6));
    // The title keeps its spaces here. The total is 80 × 10 = 800 kg plus 81.5 × 12 = 978 kg, 1778
    // kg in all; planned sets add nothing.
    EXPECT_EQ(blocks[0], "  Утро \nНачало — 5 мар 2025 · 07:05\nЗавершение — 5 мар 2025 · 08:15\n"
                         "Рабочие подходы — 2 · повторы — 22\nРабочий тоннаж — 1\u202f778 кг");
    EXPECT_EQ(blocks[1], "Энергия");
    EXPECT_TRUE(blocks[2].startsWith("Нагрузка по мышцам\n• Грудь — 2 подх · 22 повт\n"));
    EXPECT_EQ(blocks[3], "Жим лёжа\nПауза — 90 сек\n"
                         "1) 80 кг × 10 повт · RIR 1 · RPE 9 · выполнен\n"
                         "2) 80 кг × 10 повт · запланирован");
    EXPECT_EQ(blocks[4], "Присед\nМышцы — Квадрицепсы\n"
                         "1) Вес и повторы не указаны · запланирован\n"
                         "2) 8 повт · вес не указан · запланирован\n"
                         "3) 40 кг × 5 повт · разминка · запланирован");
    // Without added load there is no "+ 0 кг"; the body weight is named at the end instead.
    EXPECT_EQ(blocks[5], "Отжимания\n1) Свой вес × 12 повт · вес тела 81,5 кг · выполнен");
}

TEST_F(WorkoutShareTextTest, EntryHeadNamesTheProgramDay) {
    WorkoutSource source{
        .programId = "p", .dayId = "d", .programTitle = "Сила", .dayTitle = "День 1"};
    const WorkoutSession session =
        WorkoutSession::start({.title = "", .source = source, .now = instant("2025-03-05T07:05")});
    // An empty title leaves an empty first line here, with no replacement. The workout is still
    // open, so there is no line for its end, and without done sets the energy is left out.
    EXPECT_THAT(workoutEntryShareRecords(session, "Энергия"),
                ElementsAre("\nНачало — 5 мар 2025 · 07:05\nСила · День 1\n"
                            "Рабочие подходы — 0 · повторы — 0\nРабочий тоннаж — 0 кг"));
}

TEST_F(WorkoutShareTextTest, HistoryRecordsAreOnePerFinishedWorkout) {
    const WorkoutSession done = finished({exercise("Жим", {doneSet(50, 5)})}, "Раз");
    // The open workout in the middle is left out, and the other two keep their order.
    const std::vector<QString> records =
        workoutHistoryShareRecords({done, workout(), done.copyWith({.title = "Два"})});
    ASSERT_THAT(records, SizeIs(2));
    // Joins the same blocks by empty lines into one record. "Жим" alone is not matched to a
    // muscle, unlike "Жим лёжа", so its load goes to "Без группы".
    EXPECT_EQ(records[0], "Раз\nНачало — 5 мар 2025 · 07:05\nЗавершение — 5 мар 2025 · 08:15\n"
                          "Рабочие подходы — 1 · повторы — 5\nРабочий тоннаж — 250 кг\n\n"
                          "Нагрузка по мышцам\n• Без группы — 1 подх · 5 повт\n"
                              + QString(note) + "\n\nЖим\n1) 50 кг × 5 повт · выполнен");
    EXPECT_TRUE(records[1].startsWith("Два\n"));
}

TEST_F(WorkoutShareTextTest, PlannedExerciseText) {
    const WorkoutExercise plan =
        linked(exercise("Жим лёжа"), BlockKind::drop)
            .copyWith({.primaryMuscle = MuscleGroup::chest, .restSeconds = 90});
    EXPECT_EQ(workoutPlannedExerciseText(plan),
              "Жим лёжа · Дроп-сет\nМышцы — Грудь\nПауза — 90 сек\nПодходы не записаны");
    // A set with sides but no weight still shows its sides. The rows carry no state words here,
    // unlike those of the entry blocks.
    const WorkoutExercise sides =
        exercise("Выпады", {WorkoutSet({.leftReps = 8, .rightReps = 8}), plannedSet(0, 0)});
    EXPECT_EQ(workoutPlannedExerciseText(sides),
              "Выпады\n1) Л 8 · П 8 · вес не указан\n2) Вес и повторы не указаны");
}

} // namespace
} // namespace veltram::test
