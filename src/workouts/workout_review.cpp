#include "workouts/workout_review.h"

#include "data/calendar_dates.h"
#include "workouts/workout_format.h"

#include <QSet>

#include <cmath>

namespace veltram {
namespace {

using enum ExerciseDirection;

constexpr double tolerance = 0.000001;
/// What a missing rating counts as where little in reserve is looked for.
constexpr int unratedHigh = 6;
/// What it counts as where enough in reserve is looked for.
constexpr int unratedLow = 0;
constexpr qint64 maxRepsBeforeOneMore = 998;

int sign(double value) {
    return (value > 0) - (value < 0);
}

int sign(qint64 value) {
    return (value > 0) - (value < 0);
}

bool fewInReserve(const WorkoutSet& set) {
    return set.rir().value_or(unratedHigh) <= 1;
}

} // namespace

QString label(ExerciseDirection direction) {
    switch (direction) {
    case up:
        return "Прогресс";
    case down:
        return "Ниже прошлого";
    case unchanged:
        return "Без изменений";
    case different:
        return "Другие условия";
    case first:
        return "Первая запись";
    }
    Q_UNREACHABLE();
}

ExerciseReview::ExerciseReview(ExerciseHistory history)
    : m_history(std::move(history)), m_direction(first) {
    if (const auto before = prior())
        m_direction = compare(*before, last());
}

std::optional<WorkoutSet> ExerciseReview::prior() const {
    const auto& performances = m_history.performances;
    if (performances.size() < 2)
        return std::nullopt;
    return performances[performances.size() - 2].sets.first();
}

std::optional<double> ExerciseReview::load(const WorkoutSet& set) const {
    if (m_history.exercise.kind() != LoadKind::bodyweight)
        return set.kg();
    const auto body = set.bodyWeightKg();
    if (body && std::isfinite(*body) && *body > 0)
        return *body + set.kg();
    return std::nullopt;
}

ExerciseDirection ExerciseReview::compare(const WorkoutSet& older, const WorkoutSet& newer) const {
    if (isPerSide(older) != isPerSide(newer))
        return different;
    if (isPerSide(older)) {
        const int left = sign(newer.leftReps().value_or(0) - older.leftReps().value_or(0));
        const int right = sign(newer.rightReps().value_or(0) - older.rightReps().value_or(0));
        if (left * right < 0)
            return different;
    }
    const auto olderLoad = load(older);
    const auto newerLoad = load(newer);
    if (!olderLoad || !newerLoad)
        return different;
    const double loadDifference = *newerLoad - *olderLoad;
    const int loadChange = std::fabs(loadDifference) < tolerance ? 0 : sign(loadDifference);
    const int repsChange = sign(newer.reps() - older.reps());
    if (loadChange == 0 && repsChange == 0)
        return unchanged;
    if (loadChange >= 0 && repsChange >= 0)
        return up;
    if (loadChange <= 0 && repsChange <= 0)
        return down;
    return different;
}

bool ExerciseReview::distinctDays(qsizetype count) const {
    const auto& performances = m_history.performances;
    if (performances.size() < count)
        return false;
    QSet<QDate> days;
    for (qsizetype at = performances.size() - count; at < performances.size(); ++at)
        days.insert(civil(performances[at].session.startedAt()));
    return days.size() == count;
}

bool ExerciseReview::three(ExerciseDirection direction) const {
    const auto& performances = m_history.performances;
    return m_direction == direction && distinctDays(3)
           && compare(performances[performances.size() - 3].sets.first(), *prior()) == direction;
}

bool ExerciseReview::repeatedDecline() const {
    return three(down);
}

bool ExerciseReview::lowReserve() const {
    return (m_direction == down || m_direction == unchanged) && distinctDays(2)
           && fewInReserve(last()) && fewInReserve(*prior());
}

bool ExerciseReview::moreReserve() const {
    const auto before = prior();
    return m_direction == unchanged && last().rir() && before && before->rir()
           && *last().rir() > *before->rir();
}

bool ExerciseReview::flat() const {
    return three(unchanged) && !moreReserve() && !watchRecovery();
}

QString ExerciseReview::label() const {
    if (repeatedDecline())
        return "Два снижения";
    if (lowReserve())
        return "Мало запаса";
    if (moreReserve())
        return "Больше запаса";
    if (flat())
        return "Без роста · 3 занятия";
    return veltram::label(m_direction);
}

QString ExerciseReview::advice() const {
    const auto before = prior();
    if (m_direction == different && (isPerSide(last()) || (before && isPerSide(*before))))
        return "Сравните повторы с каждой стороны в истории за 30 дней.";
    if (repeatedDecline())
        return "Результат снизился дважды подряд. Проверьте, как восстановились. Если устали, "
               "можно сократить число повторов сегодня.";
    if (lowReserve())
        return "Два занятия подряд в первом подходе оставалось 0–1 повтора. При усталости можно "
               "немного сократить объём.";
    if (moreReserve())
        return "Та же работа далась легче по вашей оценке.";
    if (flat()) {
        if (fewInReserve(last()))
            return "Три одинаковых первых подхода. В последний раз запаса почти не осталось. "
                   "Сверьте технику и восстановление перед прибавкой.";
        if (!isPerSide(last()))
            return "Три одинаковых первых подхода. Сверьте остальные подходы и технику. При "
                   "хорошем запасе можно попробовать один дополнительный повтор.";
        return "Три одинаковых первых подхода. Сверьте по сторонам повторы и запас в остальных "
               "подходах.";
    }
    switch (m_direction) {
    case first:
        return "Для сравнения нужна ещё одна тренировка.";
    case different:
        if (!load(last()) || !load(*before))
            return "Для сравнения нужен вес тела в обоих подходах.";
        return "Вес и повторы изменились в разные стороны. Сравните результаты на графике.";
    case down:
        return "Один результат ниже прошлого. Проверьте, совпадали ли цель и темп выполнения.";
    case unchanged:
        return "Если цель — сохранить результат, оставьте тот же объём.";
    case up:
        return "Стало больше повторов или выше вес. Можно сохранить объём и закрепить результат.";
    }
    Q_UNREACHABLE();
}

QString ExerciseReview::result(const WorkoutSet& set) const {
    QString weight;
    switch (m_history.exercise.kind()) {
    case LoadKind::external:
        weight = workoutNumber(set.kg()) + " кг";
        break;
    case LoadKind::dumbbellPair:
        weight = "по " + workoutNumber(set.kg()) + " кг";
        break;
    case LoadKind::bodyweight:
        if (const auto total = load(set))
            weight = workoutNumber(*total) + " кг всего";
        else if (set.kg() != 0)
            weight = "Свой вес + " + workoutNumber(set.kg()) + " кг";
        else
            weight = "Свой вес";
        break;
    }
    return weight + " × " + (isPerSide(set) ? sideRepsLabel(set) : QString::number(set.reps()));
}

std::optional<SessionAdjustment> ExerciseReview::suggest(const WorkoutExercise& exercise,
                                                         bool fromPlan, bool bothSides,
                                                         bool tired) const {
    const QList<WorkoutSet>& today = exercise.sets();
    const bool doneToday = std::any_of(today.begin(), today.end(), [](const WorkoutSet& set) {
        return set.done() && !set.warmup();
    });
    if (exercise.key() != m_history.exercise.key() || !distinctDays(2) || doneToday
        || m_history.exercise.kind() == LoadKind::bodyweight || m_direction == different
        || (today.isEmpty() && fromPlan))
        return std::nullopt;

    const QList<WorkoutSet> lastSets = m_history.performances.last().sets.toList();
    QList<WorkoutSet> working = today;
    if (today.isEmpty()) {
        for (const WorkoutSet& set : lastSets) {
            working.append(WorkoutSet({.kg = set.kg(),
                                       .reps = set.reps(),
                                       .leftReps = set.leftReps(),
                                       .rightReps = set.rightReps(),
                                       .bodyWeightKg = set.bodyWeightKg()}));
        }
    }

    QList<qsizetype> positions;
    for (qsizetype at = 0; at < working.size(); ++at) {
        if (!working[at].warmup())
            positions.append(at);
    }
    if (positions.isEmpty() || positions.size() != lastSets.size())
        return std::nullopt;

    const bool sided = isPerSide(working[positions.first()]);
    const bool strained = tired || repeatedDecline() || lowReserve();
    const auto before = prior();
    const bool addRep = !fromPlan && !strained && m_direction == unchanged
                        && last().rir().value_or(unratedLow) >= 2
                        && before->rir().value_or(unratedLow) >= 2;

    QList<qsizetype> changed;
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const WorkoutSet t = working[positions[i]];
        const WorkoutSet& g = lastSets[i];
        if (isPerSide(t) != sided || isPerSide(g) != isPerSide(t))
            return std::nullopt;
        if (t.kg() != 0 && t.kg() != g.kg())
            return std::nullopt;
        if (t.reps() != 0 && t.reps() != g.reps())
            return std::nullopt;
        const bool fillWeight = t.kg() == 0 && !strained;
        WorkoutSet::Fields next{
            .kg = strained ? t.kg() : g.kg(),
            .reps = t.reps(),
            .done = t.done(),
            .warmup = t.warmup(),
            .bodyWeightKg = t.bodyWeightKg(),
            .rir = t.rir(),
        };
        bool changes = fillWeight;
        if (!sided) {
            if (strained && bothSides && t.reps() % 2 == 0 && t.reps() >= 6)
                next.reps = t.reps() - 2;
            else if (strained && !bothSides && t.reps() >= 3)
                next.reps = t.reps() - 1;
            else if (!strained && addRep && i == 0 && t.reps() >= 1
                     && t.reps() <= maxRepsBeforeOneMore)
                next.reps = t.reps() + 1;
            changes = changes || next.reps != t.reps();
        } else {
            if (t.leftReps() != g.leftReps() || t.rightReps() != g.rightReps())
                return std::nullopt;
            const bool trim = strained && *t.leftReps() >= 3 && *t.rightReps() >= 3;
            next.leftReps = trim ? *t.leftReps() - 1 : t.leftReps();
            next.rightReps = trim ? *t.rightReps() - 1 : t.rightReps();
            changes = changes || trim;
        }
        if (changes) {
            working[positions[i]] = WorkoutSet(next);
            changed.append(positions[i]);
        }
    }
    if (changed.isEmpty())
        return std::nullopt;

    SessionAdjustment adjustment{.exercise = exercise.copyWith({.sets = working})};
    if (today.isEmpty()) {
        for (qsizetype at = 0; at < working.size(); ++at)
            adjustment.changedSets.append(at);
    } else {
        adjustment.changedSets = changed;
    }
    if (strained && sided)
        adjustment.explanation = "Если устали, можно убрать по одному повтору с каждой стороны "
                                 "там, где их не меньше трёх.";
    else if (strained && bothSides)
        adjustment.explanation = "Если устали, можно убрать по одному повтору на каждую сторону. "
                                 "В записи учитываются обе стороны вместе.";
    else if (strained)
        adjustment.explanation =
            "Если устали, можно убрать по одному повтору из подходов с тремя и более повторами.";
    else if (addRep && working[positions.first()].reps() > lastSets.first().reps())
        adjustment.explanation = "В двух прошлых занятиях был запас не менее двух повторов. Если "
                                 "техника стабильна, можно добавить один повтор к первому подходу.";
    else
        adjustment.explanation = "Подставить прошлые рабочие веса в пустые поля. Проверьте, "
                                 "подходят ли они к сегодняшней цели.";
    return adjustment;
}

WorkoutReview WorkoutReview::from(const QList<WorkoutSession>& history, Instant now,
                                  const std::optional<QString>& excludeId) {
    const QDate today = civil(now);
    const Instant windowStart = localMidnight(today.addDays(-27));
    const Instant weekStart = localMidnight(today.addDays(-6));

    WorkoutReview review;
    QList<WorkoutSession> taken;
    QSet<QString> ids;
    for (const WorkoutSession& workout : history) {
        const auto finished = workout.finishedAt();
        if ((excludeId && workout.id() == *excludeId) || !finished || *finished > now
            || *finished < workout.startedAt() || workout.startedAt() < windowStart
            || workout.totals().sets == 0 || ids.contains(workout.id()))
            continue;
        ids.insert(workout.id());
        taken.append(workout);
        if (workout.startedAt() < weekStart)
            continue;
        ++review.m_workoutCount;
        for (const WorkoutExercise& exercise : workout.exercises()) {
            for (const WorkoutSet& set : exercise.workingSets()) {
                ++review.m_workingSetCount;
                if (set.rir()) {
                    ++review.m_ratedSets;
                    if (*set.rir() <= 1)
                        ++review.m_lowReserveSets;
                }
            }
        }
        if (workout.readiness()) {
            ++review.m_readinessMarks;
            if (*workout.readiness() == WorkoutReadiness::tired)
                ++review.m_tiredWorkouts;
        }
    }
    for (ExerciseHistory& exerciseHistory : exerciseHistories(taken))
        review.m_reviews.append(ExerciseReview(std::move(exerciseHistory)));
    return review;
}

const ExerciseReview* WorkoutReview::review(const QString& key) const {
    for (const ExerciseReview& review : m_reviews) {
        if (review.history().exercise.key() == key)
            return &review;
    }
    return nullptr;
}

int WorkoutReview::growthCount() const {
    return int(std::count_if(m_reviews.begin(), m_reviews.end(), [](const ExerciseReview& review) {
        return review.direction() == up;
    }));
}

int WorkoutReview::flatCount() const {
    return int(std::count_if(m_reviews.begin(), m_reviews.end(),
                             [](const ExerciseReview& review) { return review.flat(); }));
}

int WorkoutReview::recoveryCount() const {
    return int(std::count_if(m_reviews.begin(), m_reviews.end(),
                             [](const ExerciseReview& review) { return review.watchRecovery(); }));
}

} // namespace veltram
