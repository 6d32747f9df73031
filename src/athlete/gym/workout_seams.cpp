#include "athlete/gym/workout_seams.h"

#include "athlete/gym/workout_sides.h"
#include "body/measurement_journal.h"
#include "data/numbers.h"
#include "engine/ui/snack_bar.h"

namespace veltram {

namespace {

bool perSide(const WorkoutSet& set) {
    return set.leftReps() || set.rightReps();
}

/// The working sets of the key in one workout.
QList<WorkoutSet> workingSetsOf(const WorkoutSession& workout, const QString& key) {
    QList<WorkoutSet> sets;
    for (const WorkoutExercise& exercise : workout.exercises()) {
        if (exercise.key() == key)
            sets.append(exercise.workingSets());
    }
    return sets;
}

QString setText(const WorkoutSet& set, LoadKind kind) {
    QString load;
    switch (kind) {
    case LoadKind::external:
        load = formatDecimal(set.kg()) + " кг";
        break;
    case LoadKind::dumbbellPair:
        load = "2 × " + formatDecimal(set.kg()) + " кг";
        break;
    case LoadKind::bodyweight:
        load = set.kg() > 0 ? "Свой вес + " + formatDecimal(set.kg()) + " кг" : "Свой вес";
        break;
    }
    return load + " × " + sideRepsLabel(set);
}

} // namespace

QString dayMonthSeam(QDate day) {
    static const char* const months[] = {"янв", "фев", "мар", "апр", "мая", "июн",
                                         "июл", "авг", "сен", "окт", "ноя", "дек"};
    return QString::number(day.day()) + ' ' + months[day.month() - 1];
}

std::optional<GymRecordMark> gymRecordSeam(const WorkoutSession& workout, const QString& key,
                                           const QList<WorkoutSession>& history) {
    QList<WorkoutSet> earlier;
    for (const WorkoutSession& session : history) {
        if (session.id() != workout.id() && session.finishedAt()
            && session.startedAt() < workout.startedAt())
            earlier.append(workingSetsOf(session, key));
    }
    if (earlier.isEmpty())
        return std::nullopt;
    const QList<WorkoutSet> now = workingSetsOf(workout, key);
    std::optional<GymRecordMark> heavier;
    std::optional<GymRecordMark> longer;
    for (const WorkoutSet& set : now) {
        std::optional<double> bestKg;
        std::optional<qint64> bestReps;
        for (const WorkoutSet& old : earlier) {
            if (perSide(old) != perSide(set))
                continue;
            if (old.reps() == set.reps())
                bestKg = std::max(bestKg.value_or(old.kg()), old.kg());
            if (old.kg() == set.kg())
                bestReps = std::max(bestReps.value_or(old.reps()), old.reps());
        }
        if (bestKg && set.kg() > *bestKg && (!heavier || set.kg() > heavier->value))
            heavier = GymRecordMark{0, set.kg()};
        if (bestReps && set.reps() > *bestReps && (!longer || double(set.reps()) > longer->value))
            longer = GymRecordMark{1, double(set.reps())};
    }
    return heavier ? heavier : longer;
}

std::optional<QString> previousWorkSeam(const WorkoutExercise& previous) {
    const QList<WorkoutSet> sets = previous.workingSets();
    if (sets.isEmpty())
        return std::nullopt;
    QStringList parts;
    for (const WorkoutSet& set : sets)
        parts.append(setText(set, previous.kind()));
    return parts.join(", ");
}

QStringList entryShareSeam(const WorkoutSession& workout) {
    QStringList blocks{workout.title()};
    for (const WorkoutExercise& exercise : workout.exercises()) {
        if (exercise.sets().isEmpty())
            continue;
        QStringList lines{exercise.displayName()};
        for (qsizetype i = 0; i < exercise.sets().size(); ++i) {
            const WorkoutSet& set = exercise.sets()[i];
            lines.append(QString::number(i + 1) + ") " + setText(set, exercise.kind())
                         + (set.warmup() ? " · разминка" : "")
                         + (set.done() ? " · выполнен" : " · запланирован"));
        }
        blocks.append(lines.join('\n'));
    }
    return blocks;
}

Task<std::optional<double>> measuredBodyWeightSeam(Instant at) {
    co_return co_await MeasurementJournal().weightOn(at);
}

Task<> showWorkoutDetailSeam(QWidget* context, WorkoutSession saved) {
    engine::showSnackBar(context, "Тренировка «" + saved.title() + "» сохранена в дневнике");
    co_return;
}

} // namespace veltram
