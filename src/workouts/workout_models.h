#pragma once

// A workout, and through its includes everything it is made of. The journal, personal sync, day
// plans and coach tasks all store this JSON form, so it must not change.

#include "platform/instant.h"
#include "workouts/workout_exercise.h"

namespace veltram {

/// The athlete's check-in before a workout.
enum class WorkoutReadiness { tired, usual, fresh };

template <>
struct EnumNames<WorkoutReadiness> {
    static constexpr auto type = "WorkoutReadiness";
    static constexpr std::array members = {"tired", "usual", "fresh"};
};

QString label(WorkoutReadiness readiness);

/// The program day or the coach's task that a workout was started from.
struct WorkoutSource {
    QString programId;
    QString dayId;
    QString programTitle;
    QString dayTitle;
    /// The day's plan.
    QString text;

    static WorkoutSource fromJson(const Json& json);
    Json toJson() const;
};

/// An exercise whose planned sets were left unmarked when the workout was finished.
class WorkoutPlanGap {
public:
    struct Fields {
        QString exerciseName;
        qint64 pendingSets = 0;
    };

    /// A blank name or a count below 1 is a FormatError.
    explicit WorkoutPlanGap(Fields fields);
    WorkoutPlanGap(QString exerciseName, qint64 pendingSets)
        : WorkoutPlanGap(Fields{std::move(exerciseName), pendingSets}) {}

    static WorkoutPlanGap fromJson(const Json& json);
    Json toJson() const;

    const QString& exerciseName() const { return m_fields.exerciseName; }
    qint64 pendingSets() const { return m_fields.pendingSets; }

private:
    Fields m_fields;
};

/// The arguments of `WorkoutSession::start`.
struct WorkoutStart {
    QString title = "Тренировка";
    std::optional<WorkoutSource> source;
    /// The start; the clock's time when none is given.
    std::optional<Instant> now;
    QList<WorkoutExercise> exercises;
};

/// One workout, open or finished.
class WorkoutSession {
public:
    struct Fields {
        QString id;
        QString title;
        Instant startedAt;
        /// None while the workout is open.
        std::optional<Instant> finishedAt;
        std::optional<WorkoutSource> source;
        std::optional<WorkoutReadiness> readiness;
        /// Set when the workout is finished, to an empty list if every planned set was marked.
        std::optional<QList<WorkoutPlanGap>> unfinishedPlan;
        QList<WorkoutExercise> exercises;
        /// Two athletes share the exercises.
        bool paired = false;
        /// It is the second athlete's turn; dropped unless `paired`.
        bool partnerTurn = false;
    };

    struct Changes {
        std::optional<QString> title;
        std::optional<Instant> startedAt;
        std::optional<Instant> finishedAt;
        std::optional<WorkoutReadiness> readiness;
        bool clearReadiness = false;
        std::optional<QList<WorkoutPlanGap>> unfinishedPlan;
        std::optional<QList<WorkoutExercise>> exercises;
        std::optional<bool> paired;
        std::optional<bool> partnerTurn;
    };

    explicit WorkoutSession(Fields fields);

    /// A new open workout with a fresh id. For use on the UI thread, as is `repeat`.
    static WorkoutSession start(WorkoutStart with = {});
    /// A new open workout with the athlete's own plan of this one.
    [[nodiscard]] WorkoutSession repeat(std::optional<Instant> now = {}) const;

    static WorkoutSession fromJson(const Json& json);
    Json toJson() const;
    [[nodiscard]] WorkoutSession copyWith(const Changes& changes) const;

    const QString& id() const { return m_fields->id; }
    const QString& title() const { return m_fields->title; }
    Instant startedAt() const { return m_fields->startedAt; }
    std::optional<Instant> finishedAt() const { return m_fields->finishedAt; }
    const std::optional<WorkoutSource>& source() const { return m_fields->source; }
    std::optional<WorkoutReadiness> readiness() const { return m_fields->readiness; }
    const std::optional<QList<WorkoutPlanGap>>& unfinishedPlan() const {
        return m_fields->unfinishedPlan;
    }
    const QList<WorkoutExercise>& exercises() const { return m_fields->exercises; }
    bool paired() const { return m_fields->paired; }
    bool partnerTurn() const { return m_fields->partnerTurn; }

    /// Of the athlete's own sets.
    WorkoutTotals totals() const;
    WorkoutTotals partnerTotals() const;
    /// Whether `totals()` counts a set. Cheaper than the totals, which also key every exercise.
    bool hasWorkingSets() const;

    /// Tells this value and its plain copies from every other one, however equal.
    std::weak_ptr<const void> identity() const { return m_fields.identity(); }

private:
    Immutable<Fields> m_fields;
};

/// The start of a workout recorded for `day`: `now` unless the day is an earlier one, and then its
/// `minute` (0 to 1439), or else the hour and minute of `now`.
Instant workoutStartOn(std::optional<QDate> day, std::optional<int> minute = {},
                       std::optional<Instant> now = {});

} // namespace veltram
