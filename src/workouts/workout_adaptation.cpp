#include "workouts/workout_adaptation.h"

#include "engine/runtime/errors.h"
#include "workouts/live_workout_rules.h"
#include "workouts/workout_exercise_guide.h"
#include "workouts/workout_groups.h"
#include "workouts/workout_muscles.h"

#include <algorithm>

namespace veltram {
namespace {

/// A stored count of repetitions can be anything; no real set comes near this, and with it no
/// cost can overflow.
constexpr qint64 repsCap = 1'000'000;

/// One step of the plan: one working set with the warm-ups right before it.
struct TimeItem {
    bool shared = false;
    QList<qint64> portionSeconds;
    QList<int> portionEnds;
    int keptPortions = 0;

    qint64 seconds() const {
        qint64 sum = 0;
        for (int i = 0; i < keptPortions; ++i)
            sum += portionSeconds[i];
        return sum;
    }
    qint64 allSeconds() const {
        qint64 sum = 0;
        for (const qint64 part : portionSeconds)
            sum += part;
        return sum;
    }
    int keptSets() const { return keptPortions > 0 ? portionEnds[keptPortions - 1] : 0; }
    int plannedSets() const { return portionEnds.isEmpty() ? 0 : portionEnds.last(); }
};

QList<WorkoutSet> openSets(const QList<WorkoutSet>& sets) {
    QList<WorkoutSet> open;
    for (const WorkoutSet& set : sets) {
        if (!set.done())
            open.append(set);
    }
    return open;
}

qint64 setCost(const WorkoutSet& set, qint64 lead, qint64 pause, qint64 turns) {
    const qint64 reps = set.reps() < 1 ? 10 : std::min(set.reps(), repsCap);
    return lead + turns * (3 * reps + 15 + pause * (reps - 1));
}

TimeItem timeItem(const WorkoutExercise& exercise, int rest) {
    TimeItem item{.shared = sharedTemplate(exercise)};
    QList<WorkoutSet> counted = openSets(exercise.sets());
    if (!item.shared)
        counted += openSets(exercise.partnerSets());
    if (exercise.sets().isEmpty() && exercise.partnerSets().isEmpty())
        counted.append(WorkoutSet({}));
    const qint64 pause = exercise.restSeconds().value_or(0);
    const qint64 turns = item.shared ? 2 : 1;
    qint64 portion = 0;
    for (int i = 0; i < counted.size(); ++i) {
        portion += setCost(counted[i], i == 0 ? 60 : rest, pause, turns);
        if (!counted[i].warmup() || i == counted.size() - 1) {
            item.portionSeconds.append(portion);
            item.portionEnds.append(i + 1);
            portion = 0;
        }
    }
    return item;
}

bool keptWhole(const WorkoutExercise& exercise, bool pinned) {
    return pinned || exercise.block()
           || (!exercise.partnerSets().isEmpty() && !sharedTemplate(exercise))
           || exercise.deferred();
}

std::optional<QString> protectedBy(const WorkoutExercise& exercise) {
    if (exercise.block())
        return label(exercise.block()->kind);
    if (!exercise.partnerSets().isEmpty() && !sharedTemplate(exercise))
        return QStringLiteral("Записи напарника");
    if (exercise.deferred())
        return QStringLiteral("Отложено");
    return std::nullopt;
}

/// The exercise as today's shorter plan keeps it; none when it leaves the list.
std::optional<WorkoutExercise> cut(const WorkoutExercise& exercise, const TimeItem& item) {
    if (item.keptPortions == item.portionSeconds.size())
        return exercise;
    const bool anyDone = std::ranges::any_of(exercise.sets(), &WorkoutSet::done);
    if (item.keptPortions == 0 && !anyDone)
        return std::nullopt;
    const int kept = item.keptSets();
    QList<WorkoutSet> sets;
    int open = 0;
    for (const WorkoutSet& set : exercise.sets()) {
        if (set.done() || open++ < kept)
            sets.append(set);
    }
    if (!item.shared)
        return exercise.copyWith({.sets = sets});
    return exercise.copyWith({.sets = sets, .partnerSets = exercise.partnerSets().first(kept)});
}

/// The name that tells the same movement in the workout and in the catalog.
QString canonical(const WorkoutExercise& exercise) {
    if (const WorkoutPreset* preset = matchWorkoutPreset(exercise.name()))
        return preset->name();
    return WorkoutExercise::normalizedName(exercise.name());
}

QSet<QString> canonicalNames(const WorkoutSession& workout) {
    QSet<QString> names;
    for (const WorkoutExercise& exercise : workout.exercises())
        names.insert(canonical(exercise));
    return names;
}

QString minutesText(qint64 seconds) {
    return QString::number((seconds + 59) / 60);
}

bool sameBlock(const WorkoutExercise& exercise, const std::optional<TrainingBlock>& block) {
    return block && exercise.block() && exercise.block()->id == block->id;
}

template <typename T>
bool intersects(const QList<T>& first, const QList<T>& second) {
    return std::ranges::any_of(first, [&](const T& value) { return second.contains(value); });
}

bool titleBefore(const QString& first, const QString& second) {
    const auto a = QStringView(first);
    const auto b = QStringView(second);
    return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(),
                                        b.utf16() + b.size());
}

} // namespace

QString adaptationName(const WorkoutExercise& exercise) {
    if (!exercise.machine()) {
        const WorkoutPreset* preset = matchWorkoutPreset(exercise.name());
        return preset ? preset->title() : exercise.name();
    }
    return exercise.name() + " · " + exercise.machine()->label();
}

std::optional<QString> deferredPrompt(const WorkoutSession& workout) {
    QStringList names;
    for (const WorkoutExercise& exercise : workout.exercises()) {
        if (exercise.deferred() && hasWorkLeft(exercise))
            names.append(adaptationName(exercise));
    }
    if (names.isEmpty())
        return std::nullopt;
    QStringList lines;
    for (qsizetype i = 0; i < std::min<qsizetype>(4, names.size()); ++i)
        lines.append("• " + names[i]);
    QString text = "Остались отложенные упражнения\n" + lines.join('\n');
    if (names.size() > 4)
        text += "\nИ ещё " + QString::number(names.size() - 4);
    return text + "\n\nЧтобы вернуться к ним, нажмите «Отмена».";
}

bool sharedTemplate(const WorkoutExercise& exercise) {
    const QList<WorkoutSet>& own = exercise.sets();
    const QList<WorkoutSet>& partner = exercise.partnerSets();
    if (partner.isEmpty() || partner.size() != own.size())
        return false;
    for (qsizetype i = 0; i < own.size(); ++i) {
        const WorkoutSet& mine = own[i];
        const WorkoutSet& theirs = partner[i];
        if (mine.done() || theirs.done() || theirs.kg() != 0 || theirs.bodyWeightKg()
            || mine.reps() != theirs.reps() || mine.leftReps() != theirs.leftReps()
            || mine.rightReps() != theirs.rightReps() || mine.warmup() != theirs.warmup())
            return false;
    }
    return true;
}

std::optional<QString> replacementLimit(const WorkoutExercise& exercise) {
    if (!hasWorkLeft(exercise))
        return QStringLiteral("Все подходы уже выполнены");
    if (exercise.block())
        return QStringLiteral("Сохраним всю группу вместе. Для замены сначала уберите объединение");
    if (!exercise.partnerSets().isEmpty() && !sharedTemplate(exercise))
        return QStringLiteral("Есть подходы напарника. Перенесите упражнение вместе с ними");
    return std::nullopt;
}

TimePlan planMinutes(const WorkoutSession& workout, int minutes, const QSet<int>& pinned,
                     TimePriority priority, int defaultRest, const WorkoutTemplateFacts& facts) {
    if (minutes < 1 || minutes > 999 || defaultRest < 0)
        throw ArgumentError("Некорректное время");
    const QList<WorkoutExercise>& exercises = workout.exercises();
    std::vector<TimeItem> items;
    for (const WorkoutExercise& exercise : exercises)
        items.push_back(timeItem(exercise, facts.restByKey.value(exercise.baseKey(), defaultRest)));

    const qint64 budget = qint64(minutes) * 60;
    qint64 left = budget;
    qint64 whole = 0;
    TimePlan plan;
    std::vector<int> candidates;
    for (int i = 0; i < int(items.size()); ++i) {
        TimeItem& item = items[std::size_t(i)];
        plan.totalSeconds += item.allSeconds();
        if (keptWhole(exercises[i], pinned.contains(i))) {
            item.keptPortions = int(item.portionSeconds.size());
            left -= item.seconds();
            whole += item.seconds();
        } else if (item.allSeconds() > 0) {
            candidates.push_back(i);
        }
    }
    if (whole > 0) {
        plan.minimumSeconds = whole;
    } else if (!candidates.empty()) {
        qint64 least = items[std::size_t(candidates.front())].portionSeconds.first();
        for (const int i : candidates)
            least = std::min(least, items[std::size_t(i)].portionSeconds.first());
        plan.minimumSeconds = least;
    }

    const auto take = [&](TimeItem& item) {
        if (item.keptPortions >= item.portionSeconds.size()
            || item.portionSeconds[item.keptPortions] > left)
            return false;
        left -= item.portionSeconds[item.keptPortions++];
        return true;
    };
    if (priority == TimePriority::order) {
        for (const int i : candidates) {
            while (take(items[std::size_t(i)])) {
            }
        }
    } else {
        std::vector<int> passing = candidates;
        while (!passing.empty() && left > 0) {
            std::erase_if(passing, [&](int i) { return !take(items[std::size_t(i)]); });
        }
    }
    plan.usedSeconds = budget - left;

    for (int i = 0; i < int(items.size()); ++i) {
        const TimeItem& item = items[std::size_t(i)];
        plan.rows.append({.exercise = exercises[i],
                          .shared = item.shared,
                          .plannedSets = item.plannedSets(),
                          .keptSets = item.keptSets(),
                          .seconds = item.seconds(),
                          .protectedBy = protectedBy(exercises[i])});
    }
    if (workout.finishedAt() || plan.usedSeconds <= 0 || left < 0
        || plan.usedSeconds >= plan.totalSeconds)
        return plan;
    WorkoutAdaptation adaptation{.message = "План на сегодня · около "
                                            + minutesText(plan.usedSeconds) + " мин"};
    for (int i = 0; i < int(items.size()); ++i) {
        if (auto kept = cut(exercises[i], items[std::size_t(i)]))
            adaptation.exercises.append(*kept);
    }
    adaptation.focus = firstWithWorkLeft(adaptation.exercises);
    plan.adaptation = adaptation;
    return plan;
}

std::optional<WorkoutAdaptation> deferExercise(const WorkoutSession& workout, int index) {
    const QList<WorkoutExercise>& exercises = workout.exercises();
    if (workout.finishedAt() || index < 0 || index >= exercises.size()
        || !hasWorkLeft(exercises[index]))
        return std::nullopt;
    const WorkoutExercise& chosen = exercises[index];
    const auto inGroup = [&](qsizetype i) {
        return i == index || sameBlock(exercises[i], chosen.block());
    };
    if (chosen.deferred()) {
        QList<WorkoutExercise> list = exercises;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (inGroup(i))
                list[i] = list[i].copyWith({.deferred = false});
        }
        return WorkoutAdaptation{.exercises = list, .focus = index, .message = "Можно продолжать"};
    }
    QList<WorkoutExercise> list;
    QList<WorkoutExercise> group;
    for (qsizetype i = 0; i < exercises.size(); ++i) {
        if (inGroup(i))
            group.append(exercises[i].copyWith({.deferred = hasWorkLeft(exercises[i])}));
        else
            list.append(exercises[i]);
    }
    list += group;
    int focus = -1;
    for (qsizetype i = 0; i < list.size() && focus < 0; ++i) {
        if (!list[i].deferred() && hasWorkLeft(list[i]))
            focus = int(i);
    }
    if (focus < 0)
        focus = firstWithWorkLeft(list);
    return WorkoutAdaptation{.exercises = list,
                             .focus = focus,
                             .message = "В конце занятия напомним об отложенных упражнениях"};
}

std::optional<WorkoutAdaptation> replaceForToday(const WorkoutSession& workout, int index,
                                                 const WorkoutPreset& preset) {
    const QList<WorkoutExercise>& exercises = workout.exercises();
    if (workout.finishedAt() || index < 0 || index >= exercises.size()
        || replacementLimit(exercises[index]))
        return std::nullopt;
    const QList<WorkoutPreset>& catalog = workoutPresets();
    if (std::ranges::none_of(
            catalog, [&](const WorkoutPreset& entry) { return entry.name() == preset.name(); })
        || canonicalNames(workout).contains(preset.name()))
        return std::nullopt;

    const WorkoutExercise& old = exercises[index];
    QList<WorkoutSet> sets;
    QList<WorkoutSet> done;
    for (const WorkoutSet& set : old.sets()) {
        if (set.done())
            done.append(set);
        else
            sets.append(WorkoutSet({.warmup = set.warmup()}));
    }
    WorkoutExercise replacement({.name = preset.name(), .kind = preset.kind(), .sets = sets});
    if (sharedTemplate(old))
        replacement = seedPartner(replacement);

    QList<WorkoutExercise> list = exercises;
    int focus = index;
    if (!done.isEmpty()) {
        list[index] = old.copyWith({.deferred = false, .sets = done});
        list.insert(index + 1, replacement);
        focus = index + 1;
    } else {
        list[index] = replacement;
    }
    return WorkoutAdaptation{.exercises = list,
                             .focus = focus,
                             .message = "Замена только на сегодня · " + preset.title()};
}

QList<WorkoutPreset> machineAlternatives(const WorkoutSession& workout, int index,
                                         bool wholeCatalog, const QString& query,
                                         const WorkoutTemplateFacts& facts) {
    const QList<WorkoutExercise>& exercises = workout.exercises();
    if (workout.finishedAt() || index < 0 || index >= exercises.size()
        || replacementLimit(exercises[index]))
        return {};
    const WorkoutExercise& exercise = exercises[index];
    const MuscleProfile muscles = exerciseMuscles(exercise);
    const QList<MuscleGroup>& groups = muscles.primary;
    // The group the template trains, when the exercise trains it; none is the same as every one.
    const bool targeted = facts.group && groups.contains(*facts.group);
    const MuscleGroup targetGroup = targeted ? *facts.group : MuscleGroup::chest;
    QList<MuscleFocus> targetRegions;
    if (facts.region && muscles.primaryFocus.contains(*facts.region)) {
        targetRegions.append(*facts.region);
    } else {
        for (const MuscleFocus region : muscles.primaryFocus) {
            if (!targeted || group(region) == targetGroup)
                targetRegions.append(region);
        }
    }
    const ExerciseGuide* guide = workoutExerciseGuide(exercise.name());
    const QSet<QString> present = canonicalNames(workout);

    struct Scored {
        const WorkoutPreset* preset;
        int score;
    };
    std::vector<Scored> scored;
    for (const WorkoutPreset& preset : workoutPresets()) {
        if (present.contains(preset.name()) || !workoutNameMatches(preset.name(), query))
            continue;
        const MuscleProfile& own = preset.muscles();
        const bool sharesGroup = intersects(own.primary, groups);
        const bool inRegions = intersects(own.primaryFocus, targetRegions);
        if (!wholeCatalog
            && (!sharesGroup || (targeted && !own.primary.contains(targetGroup))
                || (!targetRegions.isEmpty() && !inRegions)))
            continue;
        const ExerciseGuide* other = workoutExerciseGuide(preset.name());
        int score = sharesGroup ? 100 : 0;
        for (const MuscleGroup primary : own.primary)
            score += groups.contains(primary) ? 5 : 0;
        if (guide && other && guide->pose == other->pose)
            score += 40;
        if (inRegions)
            score += 20;
        const std::optional<GuideGear> gear = guide ? std::optional(guide->gear) : std::nullopt;
        const std::optional<GuideGear> otherGear =
            other ? std::optional(other->gear) : std::nullopt;
        if (gear != otherGear)
            score += 1;
        scored.push_back({&preset, score});
    }
    std::ranges::stable_sort(scored, [](const Scored& a, const Scored& b) {
        if (a.score != b.score)
            return a.score > b.score;
        return titleBefore(a.preset->title(), b.preset->title());
    });
    QList<WorkoutPreset> result;
    for (const Scored& entry : scored)
        result.append(*entry.preset);
    return result;
}

} // namespace veltram
