#include "workouts/workout_next_hint.h"

#include "workouts/workout_format.h"
#include "workouts/workout_statistics.h"

namespace veltram {
namespace {

constexpr qsizetype maxJoinedSets = 6;

QString loadText(double kg, LoadKind kind) {
    switch (kind) {
    case LoadKind::external:
        return workoutNumber(kg) + " кг";
    case LoadKind::dumbbellPair:
        return "гантели по " + workoutNumber(kg) + " кг";
    case LoadKind::bodyweight:
        return kg == 0 ? QString("свой вес") : "свой вес + " + workoutNumber(kg) + " кг";
    }
    Q_UNREACHABLE();
}

QString previousWork(const QList<WorkoutSet>& sets, LoadKind kind, bool sameWeight) {
    if (sets.size() == 1)
        return workoutSetLabel(sets.first(), kind);
    const bool anySided = std::any_of(sets.begin(), sets.end(), isPerSide);
    const QString count = QString::number(sets.size());
    if (sameWeight && !anySided) {
        if (sets.size() > maxJoinedSets)
            return "подходов: " + count + " · первый — " + workoutSetLabel(sets.first(), kind);
        QStringList reps;
        for (const WorkoutSet& set : sets)
            reps.append(QString::number(set.reps()));
        return loadText(sets.first().kg(), kind) + " × " + reps.join(u'/');
    }
    return "подходов: " + count + " · последний — " + workoutSetLabel(sets.last(), kind);
}

bool matchesPlan(const QList<WorkoutSet>& today, const QList<WorkoutSet>& previous, LoadKind kind) {
    if (today.isEmpty())
        return true;
    if (today.size() != previous.size())
        return false;
    for (qsizetype at = 0; at < today.size(); ++at) {
        const WorkoutSet& planned = today[at];
        if ((kind == LoadKind::bodyweight || planned.kg() != 0)
            && planned.kg() != previous[at].kg())
            return false;
        if (planned.reps() != 0 && planned.reps() != previous[at].reps())
            return false;
    }
    return true;
}

QString loadPhrase(double kg, LoadKind kind) {
    switch (kind) {
    case LoadKind::external:
        return "с тем же весом";
    case LoadKind::dumbbellPair:
        return "с теми же гантелями";
    case LoadKind::bodyweight:
        return kg == 0 ? QString("без отягощения") : QString("с тем же отягощением");
    }
    Q_UNREACHABLE();
}

/// "повтор", "повтора" or "повторов", as the number asks.
QString repetitionsWord(qint64 count) {
    const qint64 hundreds = count % 100;
    if (hundreds >= 11 && hundreds <= 14)
        return "повторов";
    switch (count % 10) {
    case 1:
        return "повтор";
    case 2:
    case 3:
    case 4:
        return "повтора";
    default:
        return "повторов";
    }
}

} // namespace

std::optional<WorkoutNextHint> workoutNextHint(const WorkoutExercise& exercise, bool holdBack,
                                               bool fromPlan, const WorkoutExercise& previous) {
    if (previous.key() != exercise.key())
        return std::nullopt;
    const QList<WorkoutSet> done = previous.workingSets();
    if (done.isEmpty()) {
        const bool warmedUp =
            std::any_of(previous.sets().begin(), previous.sets().end(),
                        [](const WorkoutSet& set) { return set.done() && set.warmup(); });
        if (!warmedUp)
            return std::nullopt;
        return WorkoutNextHint{"только разминка", std::nullopt};
    }

    const WorkoutSet& first = done.first();
    const LoadKind kind = exercise.kind();
    const bool sameWeight = std::all_of(
        done.begin(), done.end(), [&](const WorkoutSet& set) { return set.kg() == first.kg(); });
    WorkoutNextHint hint{previousWork(done, kind, sameWeight), std::nullopt};

    QList<WorkoutSet> today = exercise.sets();
    today.removeIf([](const WorkoutSet& set) { return set.warmup(); });
    if (holdBack || std::any_of(done.begin(), done.end(), isPerSide)
        || std::any_of(today.begin(), today.end(), isPerSide) || !sameWeight
        || std::any_of(today.begin(), today.end(), [](const WorkoutSet& set) { return set.done(); })
        || !matchesPlan(today, done, kind))
        return hint;

    const QString phrase = loadPhrase(first.kg(), kind);
    if (fromPlan && !today.isEmpty()) {
        hint.suggestion = "Если техника стабильна, можно выполнить план " + phrase;
    } else {
        const qint64 next = first.reps() + 1;
        hint.suggestion = "Если был запас и техника стабильна, можно попробовать "
                          + QString::number(next) + ' ' + repetitionsWord(next)
                          + " в первом рабочем подходе " + phrase;
    }
    return hint;
}

} // namespace veltram
