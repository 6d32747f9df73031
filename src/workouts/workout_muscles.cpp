#include "workouts/workout_muscles.h"

#include <QSet>

namespace veltram {
namespace {

enum class Role { assisting, primary };

MuscleSummary summarize(const QList<WorkoutSession>& workouts) {
    MuscleSummary::Fields sum;
    for (const WorkoutSession& workout : workouts) {
        QSet<QString> counted;
        QSet<QString> withGroup;
        std::map<std::optional<MuscleGroup>, QSet<QString>> touched;
        for (const WorkoutExercise& exercise : workout.exercises()) {
            const WorkoutTotals totals = exercise.totals();
            if (totals.sets == 0)
                continue;
            const QString key = exercise.key();
            counted.insert(key);

            const MuscleProfile profile = exerciseMuscles(exercise);
            std::map<std::optional<MuscleGroup>, Role> roles;
            for (MuscleGroup group : profile.assisting)
                roles[group] = Role::assisting;
            for (MuscleGroup group : profile.primary)
                roles[group] = Role::primary;
            if (roles.empty())
                roles[std::nullopt] = Role::primary;
            else
                withGroup.insert(key);

            for (const auto& [group, role] : roles) {
                MuscleSummary::GroupLoad& load = sum.groups[group];
                (role == Role::primary ? load.direct : load.assisting) += totals.sets;
                load.reps += totals.reps;
                if (!touched[group].contains(key)) {
                    touched[group].insert(key);
                    ++load.exercises;
                }
            }

            std::map<MuscleFocus, double> weights;
            for (MuscleFocus focus : profile.assistingFocus)
                weights[focus] = 0.5;
            for (MuscleFocus focus : profile.primaryFocus)
                weights[focus] = 1.0;
            for (const auto& [focus, weight] : weights)
                sum.focus[focus] += double(totals.sets) * weight;

            const auto shoulders = roles.find(MuscleGroup::shoulders);
            if (shoulders != roles.end() && !weights.contains(MuscleFocus::sideDelts)) {
                const double share =
                    double(totals.sets) * (shoulders->second == Role::primary ? 1.0 : 0.5);
                const bool front = weights.contains(MuscleFocus::frontDelts);
                const bool rear = weights.contains(MuscleFocus::rearDelts);
                if (front && !rear)
                    sum.shoulderSplit.front += share;
                if (rear && !front)
                    sum.shoulderSplit.rear += share;
            }
            sum.workingSets += totals.sets;
        }
        if (counted.isEmpty())
            continue;
        ++sum.workouts;
        sum.exerciseCount += counted.size();
        sum.ungroupedExercises += counted.size() - withGroup.size();
    }
    return MuscleSummary(std::move(sum));
}

QList<MuscleFocus> focusWithin(const QList<MuscleFocus>& regions, MuscleGroup muscle) {
    QList<MuscleFocus> kept;
    for (MuscleFocus focus : regions) {
        if (group(focus) == muscle)
            kept.append(focus);
    }
    return kept;
}

} // namespace

MuscleProfile exerciseMuscles(const WorkoutExercise& exercise) {
    const WorkoutPreset* preset = matchWorkoutPreset(exercise.name());
    const std::optional<MuscleGroup> chosen = exercise.primaryMuscle();
    if (!chosen)
        return preset ? preset->muscles() : MuscleProfile();
    if (preset && preset->muscles().primary.contains(*chosen)) {
        const MuscleProfile& muscles = preset->muscles();
        return {.primary = {*chosen},
                .assisting = muscles.assisting,
                .primaryFocus = focusWithin(muscles.primaryFocus, *chosen),
                .assistingFocus = muscles.assistingFocus};
    }
    return {.primary = {*chosen}};
}

MuscleSummary::GroupLoad MuscleSummary::load(std::optional<MuscleGroup> group) const {
    const auto entry = m_fields.groups.find(group);
    return entry == m_fields.groups.end() ? GroupLoad() : entry->second;
}

qint64 MuscleSummary::directSets(std::optional<MuscleGroup> group) const {
    return load(group).direct;
}

qint64 MuscleSummary::assistingSets(std::optional<MuscleGroup> group) const {
    return load(group).assisting;
}

double MuscleSummary::sets(std::optional<MuscleGroup> group) const {
    const GroupLoad entry = load(group);
    return double(entry.direct) + 0.5 * double(entry.assisting);
}

qint64 MuscleSummary::exercises(std::optional<MuscleGroup> group) const {
    return load(group).exercises;
}

double MuscleSummary::shoulderProjectionSets(bool front) const {
    return sets(MuscleGroup::shoulders)
           - (front ? m_fields.shoulderSplit.rear : m_fields.shoulderSplit.front);
}

MuscleSummary workoutMuscleSummary(const WorkoutSession& workout) {
    return summarize({workout});
}

MuscleSummary muscleSummary(const QList<WorkoutSession>& workouts, std::optional<Instant> from,
                            std::optional<Instant> through) {
    const std::optional<Instant> start =
        from ? std::optional(Instant::fromLocal(from->localDate(), QTime(0, 0))) : std::nullopt;
    const std::optional<Instant> end =
        through ? std::optional(Instant::fromLocal(through->localDate().addDays(1), QTime(0, 0)))
                : std::nullopt;
    QList<WorkoutSession> kept;
    for (const WorkoutSession& workout : workouts) {
        if (workout.finishedAt() && (!start || workout.startedAt() >= *start)
            && (!end || workout.startedAt() < *end))
            kept.append(workout);
    }
    return summarize(kept);
}

} // namespace veltram
