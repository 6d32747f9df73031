/*
 * Checks how a training day turns into a planned workout. For a day written as text, the tests
 * follow the path from splitting it into candidate lines, through reading a line as an exercise or
 * nothing, to the planned exercises and the session that holds them. A day with prescriptions
 * takes its exercises from those instead, and its text goes into the session's note. The last test
 * covers planning an exercise that is added to a plan or takes another's place. Results are mostly
 * compared through described(), which prints an exercise compactly.
 */
#include "programs/workout_program_import.h"

#include "programs/training_format.h"
#include "programs/training_templates.h"
#include "tests/workouts/workout_samples.h"
#include "workouts/workout_catalog.h"
#include "workouts/workout_format.h"

namespace veltram::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// "Жим лёжа [external] 60×10 60×10", a side's count as "8/8", a warm-up with "w".
QString described(const WorkoutExercise& exercise) {
    QStringList parts{exercise.name() + " [" + enumName(exercise.kind()) + ']'};
    for (const WorkoutSet& set : exercise.sets()) {
        QString reps = QString::number(set.reps());
        // One given side is enough to print both sides and the total. A missing side shows as -1,
        // which keeps it apart from a count of zero: 7 left and none right gives "7/-1=7".
        if (set.leftReps() || set.rightReps())
            reps = QStringLiteral("%1/%2=%3")
                       .arg(set.leftReps().value_or(-1))
                       .arg(set.rightReps().value_or(-1))
                       .arg(set.reps());
        // The "d" for a done set makes a logged result that slips into a plan visible. Weights
        // print with at most six significant digits, hence 40.5 but 1e+189.
        parts.append(QString::number(set.kg()) + u'×' + reps + (set.done() ? "d" : "")
                     + (set.warmup() ? "w" : ""));
    }
    return parts.join(u' ');
}

// Keeps a refused line (nullopt) apart from an exercise without sets, which would still print its
// name and kind.
std::optional<QString> lineResult(const QString& line) {
    const std::optional<WorkoutExercise> read = detail::trainingDayLine(line);
    return read ? std::optional(described(*read)) : std::nullopt;
}

// Sets no prescriptions, so the exercises have to come from the text.
TrainingDay catalogDay(QString text, QString title = "День") {
    return TrainingDay({.title = std::move(title), .text = std::move(text)});
}

// A name the catalog knows is replaced by the catalog's spelling and may stand without numbers,
// which gives one empty set, 0×0. Another name, such as "Тяга", is kept as written but needs sets
// and repetitions to count as an exercise.
TEST(ProgramDayImport, ReadsOneLineIntoAnExerciseOrNothing) {
    const QString bench = "Жим лёжа [external]";
    // "3x10" means sets by repetitions, while a leading weight turns the order round: "60 кг x 10
    // x 3" is three sets of ten at 60 kg, and without the third number the line is refused even
    // for a known name. A range such as 8-10 leaves the repetitions at 0 instead of picking a
    // bound; 12-12 counts as a range, and the falling 12-10 is refused.
    const struct {
        // Sets run from 1 to 50 and repetitions from 1 to 999; values outside, including a number
        // too long for an integer, refuse the line. Digits from other scripts are not read. Words
        // for rest, pause and warm-up refuse it as well, but as whole words, so "Разминочный жим"
        // remains an exercise.
        const char* line;
        // What described() prints, or nullopt when the line as a whole is refused.
        std::optional<QString> exercise;
    } cases[] = {
        {"• Жим лёжа", bench + " 0×0"},
        {"  1) жим штанги лежа  ", bench + " 0×0"},
        {"Жим лёжа 3x10 60кг.", bench + " 60×10 60×10 60×10"},
        {"Жим лёжа 3 X 10", bench + " 0×10 0×10 0×10"},
        {"ЖИМ ЛЁЖА 2Х5 100 КГ", bench + " 100×5 100×5"},
        {"Жим лёжа 60 кг x 10 x 3", bench + " 60×10 60×10 60×10"},
        {"Тяга 80 кг × 10 × 2", "Тяга [external] 80×10 80×10"},
        {"Жим лёжа 60 кг x 10", std::nullopt},
        {"Жим лёжа: по самочувствию", bench + " 0×0"},
        {"Жим лёжа — как на прошлой неделе", bench + " 0×0"},
        {"Тяга — как на прошлой неделе", std::nullopt},
        {"1. Жим лёжа: 3x8-10 по 60 кг", bench + " 60×0 60×0 60×0"},
        {"Жим лёжа 2*8 – 10 @ 50 кг;", bench + " 50×0 50×0"},
        {"Тяга Т-грифа 4х10 40,5 кг", "Тяга Т-грифа [external] 40.5×10 40.5×10 40.5×10 40.5×10"},
        {"Присед 3 подхода по 8 повторений", "Присед со штангой [external] 0×8 0×8 0×8"},
        {"Присед 2 подхода по 2 повторения", "Присед со штангой [external] 0×2 0×2"},
        {"Присед 2 подхода по 6-8", "Присед со штангой [external] 0×0 0×0"},
        {"Присед 1x1", "Присед со штангой [external] 0×1"},
        {"Присед 50x999", "Присед со штангой [external]" + QString(" 0×999").repeated(50)},
        {"Выпады 3x12-10", std::nullopt},
        {"Выпады 3x12-12", "Выпады [external] 0×0 0×0 0×0"},
        {"Присед 0x10", std::nullopt},
        {"Присед 51x5", std::nullopt},
        {"Присед 3x1000", std::nullopt},
        {"Присед 3x0", std::nullopt},
        {"Присед 99999999999999999999x5", std::nullopt},
        {"Пауза: 3x1", std::nullopt},
        {"Отдых 2 мин", std::nullopt},
        {"Разминка - 1x10", std::nullopt},
        {"Разминочный жим 1x10", "Разминочный жим [external] 0×10"},
        {"3x10", std::nullopt},
        {"", std::nullopt},
        {" • ", std::nullopt},
        {"Бег 10 минут", std::nullopt},
        {"Жим ٣x١٠", std::nullopt},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(lineResult(QString::fromUtf8(entry.line)), entry.exercise) << entry.line;
}

TEST(ProgramDayImport, KeepsTheLimitsOfLinesAndNames) {
    // A name may have 80 characters; the one with "б" added has 81 and is refused.
    const QString name80(80, u'а');
    EXPECT_EQ(lineResult(name80 + " 1x5"), name80 + " [external] 0×5");
    EXPECT_EQ(lineResult(name80 + "б 1x5"), std::nullopt);

    // The bullet and the blanks around the line do not count towards its 200 characters.
    const auto heavy = [](int digits) { return "Тяга 1x5 " + QString(digits, u'9') + "кг"; };
    // The text before the digits takes 9 characters and the unit 2, so 189 digits make exactly
    // 200.
    ASSERT_EQ(heavy(189).size(), 200);
    EXPECT_EQ(lineResult(" – " + heavy(189) + ". "), "Тяга [external] 1e+189×5");
    // One digit more makes 201 characters, and the line is refused.
    EXPECT_EQ(lineResult(heavy(190)), std::nullopt);
}

// Line breaks of the three styles split the text and blank lines stay as empty entries. A
// semicolon splits too, except before a number: "3x10; 60 кг" stays whole so that the weight is
// not cut off from its lift.
TEST(ProgramDayImport, SplitsTheTextIntoCandidateLines) {
    const struct {
        const char* text;
        // A remark on rest, pause or tempo is cut off only after punctuation and as a whole word,
        // so "3x8 отдых 2 мин" and "отдыхая" stay. Blanks are not trimmed at this step, as "
        // Присед 3x8" shows.
        QStringList lines;
    } cases[] = {
        {"Жим 3x10; Присед 3x8, отдых 3 мин", {"Жим 3x10", " Присед 3x8"}},
        {"Жим лёжа 3x10; 60 кг", {"Жим лёжа 3x10; 60 кг"}},
        {"Жим лёжа 3x10;", {"Жим лёжа 3x10", ""}},
        {"А\r\nБ\rВ\n\nГ", {"А", "Б", "В", "", "Г"}},
        {"Присед 3x8 — Отдых 2 мин", {"Присед 3x8"}},
        {"Присед 3x8. Пауза 1 мин", {"Присед 3x8"}},
        {"Присед 3x8, темп 3-1-1", {"Присед 3x8"}},
        {"Присед 3x8, отдыхая", {"Присед 3x8, отдыхая"}},
        {"Присед 3x8 отдых 2 мин", {"Присед 3x8 отдых 2 мин"}},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(detail::trainingDayLines(QString::fromUtf8(entry.text)), entry.lines)
            << entry.text;
}

TEST(ProgramDayImport, ACatalogDayBecomesAPlannedWorkout) {
    // Five lines give three exercises: warm-up, rest and cool-down are dropped, and the semicolon
    // in the second numbered line yields two lifts.
    const TrainingDay day =
        catalogDay("Разминка 10 минут\n"
                   "1. Жим лёжа: 3x8-10 по 60 кг\n"
                   "2. Тяга Т-грифа 4х10 40,5 кг; Присед 2 подхода по 5, отдых 3 мин\n"
                   "Отдых 2 мин\n"
                   "Заминка — растяжка",
                   "Верх и низ");
    QStringList planned;
    for (const WorkoutExercise& exercise : plannedExercisesFromTrainingDay(day))
        planned.append(described(exercise));
    EXPECT_THAT(planned, ElementsAre("Жим лёжа [external] 60×0 60×0 60×0",
                                     "Тяга Т-грифа [external] 40.5×10 40.5×10 40.5×10 40.5×10",
                                     "Присед со штангой [external] 0×5 0×5"));
    // A day with no readable line gives an empty plan, not an error.
    EXPECT_THAT(plannedExercisesFromTrainingDay(catalogDay("Отдых\nПо самочувствию")), IsEmpty());

    const TrainingProgram program(
        {.id = "7d9e1b2c-1111-4a2b-9c3d-0123456789ab", .title = "Сила за месяц", .days = {day}});
    const Instant now = Instant::fromIso8601("2026-03-02T08:30:00.000Z").value();
    // The two empty arguments are the edited exercises and the user's own title; leaving them out
    // takes both from the day. The fixed time makes the start checkable.
    const WorkoutSession session = sessionFromTrainingDay(program, "abc-1", day, {}, {}, now);
    EXPECT_EQ(session.title(), "Верх и низ");
    EXPECT_EQ(session.startedAt(), now);
    EXPECT_EQ(session.finishedAt(), std::nullopt);
    EXPECT_FALSE(session.paired());
    // The source keeps the day's text as written, including the lines that gave no exercise.
    EXPECT_EQ(textOf(session.source().value()),
              encodeJson(Json::object({{"programId", program.id()},
                                       {"dayId", "abc-1"},
                                       {"programTitle", "Сила за месяц"},
                                       {"dayTitle", "Верх и низ"},
                                       {"text", day.text()}})));
    EXPECT_EQ(textOf(session.exercises()), textOf(plannedExercisesFromTrainingDay(day)));
    // Two sessions made from the same day still get different ids.
    EXPECT_NE(session.id(), sessionFromTrainingDay(program, "abc-1", day).id());
}

/// The template day with that id and title.
std::pair<TrainingProgram, TrainingDay> templateDay(const QString& id, const QString& title) {
    // Gives the first match in listing order, as copies that outlive the loop. Without a match it
    // throws, which fails the calling test instead of handing it an empty day.
    for (const TrainingProgram& program : trainingTemplates()) {
        for (const TrainingDay& day : program.days()) {
            if (day.id() == id && day.title() == title)
                return {program, day};
        }
    }
    throw std::runtime_error("No such template day");
}

TEST(ProgramDayImport, ATemplateDayCarriesItsPrescriptionsAndItsTextAsTheNote) {
    const auto [program, day] = templateDay("w2-d1", "Тренировка 1 · Грудь и ноги");
    ASSERT_FALSE(day.prescriptions().isEmpty());
    ASSERT_FALSE(day.text().isEmpty());

    const WorkoutSession session = sessionFromTrainingDay(program, "w2-d1", day);
    EXPECT_EQ(session.title(), "Неделя 2 · Тренировка 1 · Грудь и ноги");
    const WorkoutSource& source = session.source().value();
    // The source takes the session's title, with the week in front, not the bare title of the day.
    EXPECT_EQ(source.dayTitle, session.title());
    EXPECT_EQ(source.programId, program.id());
    // The note is the day's text followed by one block per prescription, with blank lines between:
    // the lift's name, then its target and effort on the next line.
    QStringList blocks{day.text()};
    for (const TrainingPrescription& prescription : day.prescriptions())
        blocks.append(prescription.exercise.name() + '\n' + trainingTargetLabel(prescription)
                      + " · " + trainingEffortLabel(prescription));
    EXPECT_EQ(source.text, blocks.join("\n\n"));
    EXPECT_EQ(textOf(session.exercises()), textOf(day.exercises().value()));

    // Text that reads as exercises does not enter a prescribed day's plan.
    const TrainingDay worded({.title = "День",
                              .text = "Жим лёжа 3x10",
                              .week = 1,
                              .prescriptions = day.prescriptions().mid(0, 1)});
    // A list of one exercise has the same text as that exercise, so this also shows that nothing
    // was added from the wording.
    EXPECT_EQ(textOf(plannedExercisesFromTrainingDay(worded)),
              textOf(day.prescriptions().first().exercise));

    // An edit keeps only the prescriptions it left unchanged in the note.
    QList<WorkoutExercise> edited = day.exercises().value();
    // The first lift is removed from the edited copy only, so the second prescription of the day
    // becomes the first block expected in the note.
    const TrainingPrescription& kept = day.prescriptions()[1];
    edited.removeFirst();
    const WorkoutSession own =
        sessionFromTrainingDay(program, "w2-d1", day, edited, QString("Свой день"));
    EXPECT_EQ(own.title(), "Неделя 2 · Свой день");
    EXPECT_TRUE(own.source()->text.startsWith(day.text() + "\n\n" + kept.exercise.name() + '\n'));
    // The line break after the name looks for the heading of a block, so a mention of the lift
    // within the day's text would not count.
    EXPECT_FALSE(own.source()->text.contains(day.prescriptions()[0].exercise.name() + '\n'));
    EXPECT_EQ(textOf(own.exercises()), textOf(edited));

    // With no text, the note has to begin with the first block and not with the blank line that
    // would separate them.
    const TrainingDay bare(
        {.title = "Пусто", .week = 1, .prescriptions = day.prescriptions().mid(0, 1)});
    EXPECT_FALSE(sessionFromTrainingDay(program, "w1-d1", bare).source()->text.startsWith("\n"));
}

// An added exercise gets three sets of 10. A replacement takes over the number of sets, their
// repetitions and the warm-up mark, but not weight or done state.
TEST(ProgramDayImport, PlansAnAddedOrSwappedExercisePerSideAsItsGuideCounts) {
    const WorkoutExercise lunges = *matchWorkoutPreset("Выпады в ходьбе с гантелями");
    const WorkoutExercise bench = *matchWorkoutPreset("Жим лёжа");
    // Weight, done state and the total of 9 are there to be ignored: none of them may show up in
    // the planned sets, where the total follows from the sides.
    const auto sided = [](std::optional<qint64> left, std::optional<qint64> right,
                          bool warm = false) {
        return WorkoutSet({.kg = 40,
                           .reps = 9,
                           .leftReps = left,
                           .rightReps = right,
                           .done = true,
                           .warmup = warm});
    };
    const struct {
        // The exercise to plan; its own way of counting decides whether the sets get sides. A
        // plain 8 becomes 8/8=16 for lunges, while sides of 7 and 9 become 7 for the bench press.
        WorkoutExercise exercise;
        // Empty when the exercise is added rather than swapped. If it has no sets, the result has
        // none either, and the default of three does not step in.
        std::optional<WorkoutExercise> replacing;
        // Counts that cannot be carried over become 0: a missing side when going to a plain count,
        // or a plain 12 on an exercise that is itself counted per side.
        QString planned;
    } cases[] = {
        {lunges, {}, "Выпады в ходьбе с гантелями [dumbbellPair] 0×10/10=20 0×10/10=20 0×10/10=20"},
        {bench, {}, "Жим лёжа [external] 0×10 0×10 0×10"},
        {exercise("Своё"), {}, "Своё [external] 0×10 0×10 0×10"},
        {lunges, bench.copyWith({.sets = QList{doneSet(60, 8), warmup(plannedSet(20, 6))}}),
         "Выпады в ходьбе с гантелями [dumbbellPair] 0×8/8=16 0×6/6=12w"},
        {lunges, lunges.copyWith({.sets = QList{sided(7, std::nullopt), sided(5, 6, true)}}),
         "Выпады в ходьбе с гантелями [dumbbellPair] 0×7/-1=7 0×5/6=11w"},
        {bench,
         lunges.copyWith({.sets = QList{sided(7, 9), sided(7, std::nullopt), sided({}, {})}}),
         "Жим лёжа [external] 0×7 0×0 0×0"},
        {lunges, lunges.copyWith({.sets = QList{plannedSet(0, 12)}}),
         "Выпады в ходьбе с гантелями [dumbbellPair] 0×0/0=0"},
        {bench, bench.copyWith({.sets = {}}), "Жим лёжа [external]"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(described(exerciseForTrainingPlan(entry.exercise, entry.replacing)),
                  entry.planned)
            << entry.planned;
}

} // namespace
} // namespace veltram::test
