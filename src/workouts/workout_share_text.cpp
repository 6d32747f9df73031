/*
 * Turns workouts into plain Russian text in two shapes. The chat messages list only done sets,
 * fold equal neighbours into one row and are split by length; the journal records list every set
 * on a line of its own and are not split here. Both shapes share the totals and the muscle
 * breakdown, and add the energy report only to a finished workout. The history export is built
 * from the journal records, and these from the text of each single exercise.
 */
#include "workouts/workout_share_text.h"

#include "data/text.h"
#include "engine/runtime/text_checks.h"
#include "workouts/workout_format.h"
#include "workouts/workout_muscles.h"

namespace veltram {
namespace {

constexpr qsizetype singleLineLimit = 160;

QString count(qint64 value) {
    return QString::number(value);
}

/// One line of at most `singleLineLimit` code points and an ellipsis.
QString singleLine(const QString& text) {
    // White space is collapsed before counting, so line breaks in a title neither reach the
    // message nor use up the limit.
    const QString line = collapseWhiteSpace(text);
    if (engine::characterCount(line) <= singleLineLimit)
        return line;
    return engine::leadingCharacters(line, singleLineLimit).toString() + u'…';
}

QString groupTitle(const WorkoutExercise& exercise) {
    return exercise.block() ? exercise.name() + " · " + label(exercise.block()->kind)
                            : exercise.name();
}

// The effort is compared too, so 80 × 10 with different rir values stays in separate rows. Body
// weight is not compared: sets that differ only in it share a row, labelled from the first of
// them.
bool sameRow(const WorkoutSet& set, const WorkoutSet& first) {
    return set.kg() == first.kg() && set.reps() == first.reps()
           && set.leftReps() == first.leftReps() && set.rightReps() == first.rightReps()
           && set.rir() == first.rir() && set.warmup() == first.warmup();
}

/// The done sets, a run of equal ones in one row: "  1–3) 80 кг × 10 повт".
QStringList setRows(const WorkoutExercise& exercise) {
    // This is a copy, so removing sets leaves the exercise as it was. The row numbers count what
    // remains here, not the positions in the exercise.
    QList<WorkoutSet> done = exercise.sets();
    done.removeIf(
        [&](const WorkoutSet& set) { return !set.done() || !set.canComplete(exercise.kind()); });
    QStringList rows;
    // The end is exclusive and counted from 0, so it equals the number of the run's last set
    // counted from 1. Sets 80 × 10, 80 × 10, 80 × 8 give start 0 and end 2, shown as "1–2)", then
    // start 2 and "3)".
    for (qsizetype start = 0; start < done.size();) {
        const WorkoutSet& first = done[start];
        qsizetype end = start + 1;
        while (end < done.size() && sameRow(done[end], first))
            ++end;
        const QString numbers =
            end - start > 1 ? count(start + 1) + "–" + count(end) : count(start + 1);
        rows.append("  " + numbers + ") " + workoutSetLabel(first, exercise.kind())
                    + (first.warmup() ? " · разминка" : ""));
        start = end;
    }
    return rows;
}

// A planned set may lack a weight or repetitions, so what is absent is said in words. Sides are
// looked at before the total: 0 kg with 12 repetitions and no sides reads "12 повт · вес не
// указан".
QString recordedSet(const WorkoutSet& set, LoadKind kind) {
    if (set.kg() > 0 || kind == LoadKind::bodyweight)
        return workoutSetLabel(set, kind);
    if (set.leftReps() || set.rightReps())
        return sideRepsLabel(set) + " · вес не указан";
    if (set.reps() < 1)
        return "Вес и повторы не указаны";
    return count(set.reps()) + " повт · вес не указан";
}

QString muscleBreakdownText(const WorkoutSession& workout) {
    return "Нагрузка по мышцам\n" + workoutMuscleBreakdown(workoutMuscleSummary(workout))
           + "\nОсновной мышце засчитывается 1 подход, вспомогательной — 0,5. Повторы указаны "
             "целиком для каждой участвовавшей группы.";
}

QString totalsLines(const WorkoutTotals& totals) {
    return "Рабочие подходы — " + count(totals.sets) + " · повторы — " + count(totals.reps)
           + "\nРабочий тоннаж — " + workoutNumber(totals.tonnage) + " кг";
}

QString startLine(Instant at) {
    return workoutDate(at) + " · " + workoutTime(at);
}

// One working set of a bodyweight exercise with a recorded body weight is enough for the note
// under the totals.
bool countsBodyWeight(const WorkoutSession& workout) {
    for (const WorkoutExercise& exercise : workout.exercises()) {
        if (exercise.kind() != LoadKind::bodyweight)
            continue;
        for (const WorkoutSet& set : exercise.workingSets()) {
            if (set.bodyWeightKg())
                return true;
        }
    }
    return false;
}

} // namespace

std::vector<QString> workoutShareMessages(const WorkoutSession& workout,
                                          const std::optional<QString>& energyReport) {
    const WorkoutTotals totals = workout.totals();
    const QString title = singleLine(workout.title());
    QString message = (title.isEmpty() ? QString("Тренировка") : title) + u'\n'
                      + startLine(workout.startedAt()) + "\n\nУпражнения — "
                      + count(totals.exercises) + u'\n' + totalsLines(totals);
    if (countsBodyWeight(workout))
        message += "\nВ тоннаже учтён записанный собственный вес.";
    if (workout.finishedAt() && energyReport)
        message += "\n\n" + *energyReport;
    if (totals.sets > 0)
        message += "\n\n" + muscleBreakdownText(workout);

    std::vector<QString> messages;
    // Stores the text gathered so far and starts the next message with the given text, in one
    // step.
    const auto close = [&](QString next) {
        messages.push_back(std::exchange(message, std::move(next)));
    };
    int number = 0;
    for (const WorkoutExercise& exercise : workout.exercises()) {
        const QStringList rows = setRows(exercise);
        // Skipped before the number goes up, so exercises without done sets leave no gap in the
        // numbering.
        if (rows.isEmpty())
            continue;
        const QString heading = count(++number) + ". " + singleLine(groupTitle(exercise));
        // The 3 stands for the two line feeds before the heading and the one after it. The first
        // row is counted in, so a heading is not left at the end of a message without a row under
        // it.
        if (message.size() + heading.size() + rows.first().size() + 3 > workoutMessageLimit)
            close({});
        // After a close the message is empty, and the exercise starts it without blank lines.
        if (!message.isEmpty())
            message += "\n\n";
        message += heading;
        for (const QString& row : rows) {
            // The 1 is the line feed before the row. The continuation heading becomes the start of
            // the new message, so the row below is appended the same way in both cases.
            if (message.size() + row.size() + 1 > workoutMessageLimit)
                close(heading + " (продолжение)");
            message += u'\n' + row;
        }
    }
    // The last message is still open when the loop ends; a workout with no done sets gives just
    // its head.
    close({});

    // The part headings have to wait until the splitting is over, since each one names the total
    // number of parts.
    if (messages.size() > 1) {
        const QString parts = count(qsizetype(messages.size()));
        for (size_t at = 0; at < messages.size(); ++at)
            messages[at] = "Тренировка · часть " + count(qsizetype(at + 1)) + " из " + parts
                           + "\n\n" + messages[at];
    }
    return messages;
}

std::vector<QString> workoutEntryShareRecords(const WorkoutSession& workout,
                                              const std::optional<QString>& energyReport) {
    const WorkoutTotals totals = workout.totals();
    QStringList head{workout.title(), "Начало — " + startLine(workout.startedAt())};
    if (workout.finishedAt())
        head.append("Завершение — " + startLine(*workout.finishedAt()));
    if (workout.source())
        head.append(workout.source()->programTitle + " · " + workout.source()->dayTitle);
    head.append(totalsLines(totals));

    std::vector<QString> blocks{head.join(u'\n')};
    if (workout.finishedAt() && energyReport)
        blocks.push_back(*energyReport);
    if (totals.sets > 0)
        blocks.push_back(muscleBreakdownText(workout));
    for (const WorkoutExercise& exercise : workout.exercises()) {
        // An exercise done only by the partner is left out. One with no sets on either side stays
        // and says that none are recorded.
        if (exercise.sets().isEmpty() && !exercise.partnerSets().isEmpty())
            continue;
        blocks.push_back(workoutPlannedExerciseText(exercise, true));
    }
    return blocks;
}

std::vector<QString> workoutHistoryShareRecords(const QList<WorkoutSession>& workouts) {
    std::vector<QString> records;
    for (const WorkoutSession& workout : workouts) {
        if (!workout.finishedAt())
            continue;
        QStringList blocks;
        // No energy report is passed, so history records carry none.
        for (const QString& block : workoutEntryShareRecords(workout))
            blocks.append(block);
        records.push_back(blocks.join("\n\n"));
    }
    return records;
}

QString workoutPlannedExerciseText(const WorkoutExercise& exercise, bool showDone) {
    QStringList lines{groupTitle(exercise)};
    if (exercise.primaryMuscle())
        lines.append("Мышцы — " + label(*exercise.primaryMuscle()));
    if (exercise.restSeconds())
        lines.append("Пауза — " + count(*exercise.restSeconds()) + " сек");
    if (exercise.sets().isEmpty())
        lines.append("Подходы не записаны");
    // Warm-ups and planned sets are numbered too, unlike the rows of the chat messages, so a set
    // can have different numbers in the two texts.
    qsizetype number = 0;
    for (const WorkoutSet& set : exercise.sets()) {
        QString line = count(++number) + ") " + recordedSet(set, exercise.kind());
        if (set.warmup())
            line += " · разминка";
        if (set.bodyWeightKg())
            line += " · вес тела " + workoutNumber(*set.bodyWeightKg()) + " кг";
        if (showDone)
            line += set.done() ? " · выполнен" : " · запланирован";
        lines.append(line);
    }
    return lines.join(u'\n');
}

} // namespace veltram
