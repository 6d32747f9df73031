#pragma once

// Training programs: the built-in templates and the programs of the service's catalog. They are
// built once and never change; the catalog reads them from the service's JSON and the offline
// copy writes their fields back, so they have no JSON form of their own.

#include "workouts/workout_models.h"

namespace veltram {

/// What a program serves, and the athlete's chosen goal. Stored by its member name.
enum class TrainingGoal { muscleGain, weightLoss, maintenance, strength };

template <>
struct EnumNames<TrainingGoal> {
    static constexpr auto type = "TrainingGoal";
    static constexpr std::array members = {"muscleGain", "weightLoss", "maintenance", "strength"};
};

QString label(TrainingGoal goal);
/// "набора массы": the label as it follows "для" or "цель".
QString genitive(TrainingGoal goal);

/// One planned exercise of a template day.
struct TrainingPrescription {
    /// Carries the planned sets: 0 kg, not done, no warm-up, `repsMin` repetitions (on each side
    /// when `perSide`).
    WorkoutExercise exercise;
    int repsMin = 0;
    /// Never below `repsMin`.
    int repsMax = 0;
    /// Repetitions to keep in reserve at the end of a working set.
    int reserve = 0;
    /// Seconds between sets.
    int rest = 0;
    bool perSide = false;
};

/// One workout day of a program.
class TrainingDay {
public:
    struct Fields {
        QString title;
        /// A template day's warm-up advice and note, or a catalog day's whole plan.
        QString text;
        /// "w1-d1" to "w2-d3" for a template day; none for a catalog day.
        std::optional<QString> id;
        /// 1 or 2 for a template day.
        std::optional<int> week;
        /// Empty for a catalog day.
        QList<TrainingPrescription> prescriptions;
    };

    explicit TrainingDay(Fields fields) : m_fields(std::move(fields)) {}

    const QString& title() const { return m_fields->title; }
    const QString& text() const { return m_fields->text; }
    const std::optional<QString>& id() const { return m_fields->id; }
    std::optional<int> week() const { return m_fields->week; }
    const QList<TrainingPrescription>& prescriptions() const { return m_fields->prescriptions; }

    /// The planned exercises; none for a day without prescriptions, which only has text.
    std::optional<QList<WorkoutExercise>> exercises() const;
    /// The prescriptions whose exercise still stands in `exercises` with exactly its planned sets
    /// (marking them done aside), in the day's order. Of two exercises of one key the later counts.
    QList<TrainingPrescription> targetsFor(const QList<WorkoutExercise>& exercises) const;

private:
    Immutable<Fields> m_fields;
};

/// How to run a template, shown under fixed headings.
struct TrainingGuide {
    QString schedule;
    QString firstWeek;
    QString secondWeek;
    QString progression;
    std::optional<QString> notice;
};

/// A named plan of workout days.
class TrainingProgram {
public:
    struct Fields {
        /// "local-…" for a template, a lower-case UUID for a catalog program.
        QString id;
        TrainingGoal goal = TrainingGoal::muscleGain;
        QString title;
        QString summary;
        /// The group a focus template trains.
        std::optional<MuscleGroup> group;
        /// The region of a region template; `group` is then the region's group.
        std::optional<MuscleFocus> region;
        std::optional<TrainingGuide> guide;
        /// Empty for a catalog program read from the list.
        QList<TrainingDay> days;
    };

    explicit TrainingProgram(Fields fields) : m_fields(std::move(fields)) {}

    const QString& id() const { return m_fields->id; }
    TrainingGoal goal() const { return m_fields->goal; }
    const QString& title() const { return m_fields->title; }
    const QString& summary() const { return m_fields->summary; }
    std::optional<MuscleGroup> group() const { return m_fields->group; }
    std::optional<MuscleFocus> region() const { return m_fields->region; }
    const std::optional<TrainingGuide>& guide() const { return m_fields->guide; }
    const QList<TrainingDay>& days() const { return m_fields->days; }

private:
    Immutable<Fields> m_fields;
};

} // namespace veltram
