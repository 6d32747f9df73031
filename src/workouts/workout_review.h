#pragma once

// The review of the last four weeks: per exercise, how the first working set moved between the
// last workouts, what that suggests, and the adjustment of today's sets that follows; and the
// effort marks of the last seven days. Pure: nothing is stored.

#include "workouts/workout_statistics.h"

namespace veltram {

/// How the first working set moved from the workout before the last to the last one.
enum class ExerciseDirection {
    /// More load or more repetitions, nothing less.
    up,
    /// Less load or fewer repetitions, nothing more.
    down,
    unchanged,
    /// Not comparable: the sides differ or moved apart, a load is unknown, or load and
    /// repetitions moved apart.
    different,
    /// Only one workout so far.
    first,
};

template <>
struct EnumNames<ExerciseDirection> {
    static constexpr auto type = "ExerciseDirection";
    static constexpr std::array members = {"up", "down", "unchanged", "different", "first"};
};

/// "Прогресс", "Ниже прошлого", "Без изменений", "Другие условия", "Первая запись".
QString label(ExerciseDirection direction);

/// A change offered for an exercise of the open workout.
struct SessionAdjustment {
    /// The exercise with the adjusted sets.
    WorkoutExercise exercise;
    /// Indexes of the changed sets in order.
    QList<qsizetype> changedSets;
    QString explanation;
};

/// The review of one exercise's history.
class ExerciseReview {
public:
    /// The history has at least one performance.
    explicit ExerciseReview(ExerciseHistory history);

    const ExerciseHistory& history() const { return m_history; }
    ExerciseDirection direction() const { return m_direction; }
    /// The first working set of the last workout.
    const WorkoutSet& last() const { return m_history.performances.last().sets.first(); }
    /// The first working set of the workout before it; none with a single workout.
    std::optional<WorkoutSet> prior() const;

    /// Down twice in a row over three workouts on three days.
    bool repeatedDecline() const;
    /// Two workouts on two days whose first sets left at most one repetition in reserve.
    bool lowReserve() const;
    /// The same work rated with more in reserve.
    bool moreReserve() const;
    /// The same first set three times over three days.
    bool flat() const;
    bool watchRecovery() const { return repeatedDecline() || lowReserve(); }

    /// The short verdict, such as "Два снижения" or "Прогресс".
    QString label() const;
    /// One piece of advice for the verdict.
    QString advice() const;
    /// A set as the review lists it: "80 кг × 10", "по 20 кг × Л 8 · П 8", "92,5 кг всего × 12".
    QString result(const WorkoutSet& set) const;

    /// The adjustment of today's exercise: last time's weights in empty fields, one repetition
    /// more in the first set, or fewer repetitions when the athlete is strained. `fromPlan` is
    /// whether the workout comes from a program day, `bothSides` whether that day counts the
    /// exercise per side (`workoutUsesBothSides`), `tired` whether the athlete checked in tired.
    std::optional<SessionAdjustment> suggest(const WorkoutExercise& exercise, bool fromPlan,
                                             bool bothSides, bool tired) const;

private:
    std::optional<double> load(const WorkoutSet& set) const;
    ExerciseDirection compare(const WorkoutSet& older, const WorkoutSet& newer) const;
    bool distinctDays(qsizetype count) const;
    bool three(ExerciseDirection direction) const;

    ExerciseHistory m_history;
    ExerciseDirection m_direction;
};

/// The review of the 28 local days up to a moment.
class WorkoutReview {
public:
    /// Takes each finished workout of `history` once that started on one of the 28 days ending
    /// with that of `now`, finished by `now` and not before it started, and has a working set;
    /// `excludeId` leaves out the open workout. The counters cover the last seven of those days.
    static WorkoutReview from(const QList<WorkoutSession>& history, Instant now,
                              const std::optional<QString>& excludeId = {});

    /// One per exercise key, by lower-case display name.
    const QList<ExerciseReview>& reviews() const { return m_reviews; }
    /// The review of the exercise key, or null.
    const ExerciseReview* review(const QString& key) const;

    int workoutCount() const { return m_workoutCount; }
    int workingSetCount() const { return m_workingSetCount; }
    /// Working sets with repetitions in reserve.
    int ratedSets() const { return m_ratedSets; }
    /// Working sets with 0 or 1 in reserve.
    int lowReserveSets() const { return m_lowReserveSets; }
    /// Workouts with a readiness check-in.
    int readinessMarks() const { return m_readinessMarks; }
    int tiredWorkouts() const { return m_tiredWorkouts; }

    /// Reviews going up.
    int growthCount() const;
    int flatCount() const;
    int recoveryCount() const;

private:
    QList<ExerciseReview> m_reviews;
    int m_workoutCount = 0;
    int m_workingSetCount = 0;
    int m_ratedSets = 0;
    int m_lowReserveSets = 0;
    int m_readinessMarks = 0;
    int m_tiredWorkouts = 0;
};

} // namespace veltram
