#pragma once

#include "workouts/workout_muscle_group.h"
#include "workouts/workout_set.h"
#include "workouts/workout_setup.h"

#include <QList>

namespace veltram {

/// What the working sets of a workout or of one exercise add up to.
struct WorkoutTotals {
    qsizetype sets = 0;
    qint64 reps = 0;
    /// Kilograms.
    double tonnage = 0;
    /// Distinct exercises with a working set.
    qsizetype exercises = 0;

    bool operator==(const WorkoutTotals&) const = default;
};

/// One exercise of a workout.
class WorkoutExercise {
public:
    struct Fields {
        /// As it was typed, surrounding blanks included.
        QString name;
        LoadKind kind = LoadKind::external;
        QList<WorkoutSet> sets;
        /// The second athlete's sets in a paired workout.
        QList<WorkoutSet> partnerSets;
        std::optional<MuscleGroup> primaryMuscle;
        /// Only 1 to 300 survives being stored and read.
        std::optional<int> restSeconds;
        std::optional<MachineStamp> machine;
        std::optional<TrainingBlock> block;
        /// Put off to later within the open workout.
        bool deferred = false;
    };

    struct Changes {
        std::optional<LoadKind> kind;
        std::optional<MachineStamp> machine;
        bool clearMachine = false;
        std::optional<TrainingBlock> block;
        bool clearBlock = false;
        std::optional<bool> deferred;
        std::optional<QList<WorkoutSet>> sets;
        std::optional<QList<WorkoutSet>> partnerSets;
        std::optional<MuscleGroup> primaryMuscle;
        bool clearPrimaryMuscle = false;
        std::optional<int> restSeconds;
        bool clearRestSeconds = false;
    };

    explicit WorkoutExercise(Fields fields);

    static WorkoutExercise fromJson(const Json& json);
    Json toJson() const;
    [[nodiscard]] WorkoutExercise copyWith(const Changes& changes) const;

    const QString& name() const { return m_fields->name; }
    LoadKind kind() const { return m_fields->kind; }
    const QList<WorkoutSet>& sets() const { return m_fields->sets; }
    const QList<WorkoutSet>& partnerSets() const;
    std::optional<MuscleGroup> primaryMuscle() const { return m_fields->primaryMuscle; }
    std::optional<int> restSeconds() const { return m_fields->restSeconds; }
    const std::optional<MachineStamp>& machine() const;
    const std::optional<TrainingBlock>& block() const;
    bool deferred() const { return m_fields->deferred; }
    /// Its values as the constructor takes them.
    Fields fields() const;

    /// The form of a name that identifies an exercise, whatever its case, spacing and "ё".
    static QString normalizedName(const QString& name);
    /// The identity of the exercise on any machine.
    QString baseKey() const;
    /// The identity of the exercise on its machine, which joins it across workouts.
    QString key() const;
    QString displayName() const;

    /// The own sets that count as work: done, complete and no warm-up.
    QList<WorkoutSet> workingSets() const;
    WorkoutTotals totals() const;

    /// The exercise with the sets of whoever's turn it is as `sets`. Applied again, it turns back.
    [[nodiscard]] WorkoutExercise forTurn(bool partnerTurn) const;

    /// Tells this value and its plain copies from every other one, however equal.
    std::weak_ptr<const void> identity() const { return m_fields.identity(); }

private:
    /// What few exercises have: a partner's sets, a machine, a block.
    struct Rare {
        QList<WorkoutSet> partnerSets;
        std::optional<MachineStamp> machine;
        std::optional<TrainingBlock> block;
    };
    /// Years of workouts hold tens of thousands of exercises: each keeps what few have apart,
    /// and only when it has it.
    struct Stored {
        QString name;
        QList<WorkoutSet> sets;
        std::shared_ptr<const Rare> rare;
        std::optional<MuscleGroup> primaryMuscle;
        std::optional<int> restSeconds;
        LoadKind kind = LoadKind::external;
        bool deferred = false;
    };
    static Stored stored(Fields fields);

    Immutable<Stored> m_fields;
};

/// The exercises without the links of blocks that have too few or too many members.
QList<WorkoutExercise> normalizeBlocks(QList<WorkoutExercise> exercises);

/// The plan for repeating the athlete's own part of these exercises.
QList<WorkoutExercise> ownTrainingPlan(const QList<WorkoutExercise>& exercises);

} // namespace veltram
