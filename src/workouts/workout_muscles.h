#pragma once

// Which muscles an exercise loads, and the working sets a workout or a period gives each group.

#include "workouts/workout_catalog.h"
#include "workouts/workout_models.h"

#include <map>

namespace veltram {

/// The muscles the exercise loads: its preset's profile, narrowed to the chosen primary muscle.
MuscleProfile exerciseMuscles(const WorkoutExercise& exercise);

/// The load of a list of workouts. Only working sets of the athlete's own sets count.
class MuscleSummary {
public:
    /// The load of one group.
    struct GroupLoad {
        /// Working sets where the group is primary.
        qint64 direct = 0;
        /// Working sets where the group assists.
        qint64 assisting = 0;
        /// Repetitions of those sets, in full for every group the exercise touches.
        qint64 reps = 0;
        /// Exercises that touched the group, distinct within each workout.
        qint64 exercises = 0;

        bool operator==(const GroupLoad&) const = default;
    };

    /// Shoulder sets that belong to the front figure only and to the back figure only.
    struct ShoulderSplit {
        double front = 0;
        double rear = 0;

        bool operator==(const ShoulderSplit&) const = default;
    };

    /// The entry without a group collects exercises that have no muscles.
    using Groups = std::map<std::optional<MuscleGroup>, GroupLoad>;

    struct Fields {
        Groups groups;
        /// Sets per focus region.
        std::map<MuscleFocus, double> focus;
        ShoulderSplit shoulderSplit;
        /// Workouts with at least one counted exercise.
        qint64 workouts = 0;
        /// Counted exercises, distinct within each workout.
        qint64 exerciseCount = 0;
        qint64 workingSets = 0;
        /// Counted exercises without any group, distinct within each workout.
        qint64 ungroupedExercises = 0;
    };

    explicit MuscleSummary(Fields fields) : m_fields(std::move(fields)) {}

    const Groups& groups() const { return m_fields.groups; }
    const std::map<MuscleFocus, double>& focus() const { return m_fields.focus; }
    const ShoulderSplit& shoulderSplit() const { return m_fields.shoulderSplit; }
    qint64 workouts() const { return m_fields.workouts; }
    qint64 exerciseCount() const { return m_fields.exerciseCount; }
    qint64 workingSets() const { return m_fields.workingSets; }
    qint64 ungroupedExercises() const { return m_fields.ungroupedExercises; }

    qint64 directSets(std::optional<MuscleGroup> group) const;
    qint64 assistingSets(std::optional<MuscleGroup> group) const;
    /// Direct sets and half the assisting ones.
    double sets(std::optional<MuscleGroup> group) const;
    qint64 exercises(std::optional<MuscleGroup> group) const;
    /// The shoulder sets to paint on the front figure, or on the back one.
    double shoulderProjectionSets(bool front) const;

private:
    GroupLoad load(std::optional<MuscleGroup> group) const;

    Fields m_fields;
};

/// The load of one workout, finished or not.
MuscleSummary workoutMuscleSummary(const WorkoutSession& workout);

/// The load of the finished workouts started on the local days from `from` through `through`,
/// both included; a missing bound leaves that side open.
MuscleSummary muscleSummary(const QList<WorkoutSession>& workouts,
                            std::optional<Instant> from = std::nullopt,
                            std::optional<Instant> through = std::nullopt);

} // namespace veltram
