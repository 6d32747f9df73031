#pragma once

// The training of an analysis window against the period of as many days just before it: sessions,
// working sets, tonnage and the change of the best one-repetition estimates on exercises done in
// both. The body analytics and its report read it, the coach's weekly reports its missing body
// weight, and the workout statistics its number label.

#include "workouts/workout_models.h"
#include "workouts/workout_period.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace veltram {

/// The best one-repetition estimate of one exercise in one period.
struct BodyLiftBest {
    /// The exercise on its machine (`WorkoutExercise::key`): another machine or another way of
    /// counting the load is another exercise.
    QString key;
    double kg = 0;
    LoadKind kind = LoadKind::external;
    /// The display name, trimmed.
    QString name;

    bool operator==(const BodyLiftBest&) const = default;
};

/// What one period's working sets add up to.
struct BodyTrainingLoad {
    /// Sessions with at least one working set.
    qint64 sessions = 0;
    qint64 sets = 0;
    /// Kilograms.
    double tonnage = 0;
    /// A body-weight working set without a recorded body weight counted only its added load.
    bool missingBodyWeight = false;
    /// One per exercise key, in the order the keys were first met.
    QList<BodyLiftBest> best;

    const BodyLiftBest* find(const QString& key) const;
};

/// One exercise done in both periods.
struct BodyStrengthPair {
    /// Best estimates, kg: of the window and of the previous period.
    double after = 0;
    double before = 0;
    /// Of the window's entry.
    LoadKind kind = LoadKind::external;
    QString name;
    /// (after − before) / before × 100.
    double percent = 0;

    bool operator==(const BodyStrengthPair&) const = default;
};

/// Contract for the readers (kept stable): `from(sessions, first, last, now, partial)`; `period`,
/// `partial`, `current` and `previous` with their `missingBodyWeight`, and the getters below.
class BodyTraining {
public:
    /// The finished workouts in any order: one without a finish, finished after `now` or before it
    /// started counts nowhere, nor does a later one with an id already counted. A workout belongs
    /// to the period of its local start. `partial` says some workouts could not be read. An
    /// ArgumentError "Начало периода позже окончания" when `first` is after `last`.
    static BodyTraining from(const QList<WorkoutSession>& sessions, QDate first, QDate last,
                             Instant now, bool partial = false);

    const WorkoutPeriod& period() const { return m_period; }
    bool partial() const { return m_partial; }
    const BodyTrainingLoad& current() const { return m_current; }
    const BodyTrainingLoad& previous() const { return m_previous; }

    /// Not partial, and working sets in both periods.
    bool comparable() const;
    /// Comparable, and every body-weight set of both periods had its body weight.
    bool comparableKg() const;
    /// The change of the number of working sets in percent; none unless comparable.
    std::optional<double> volumePercent() const;
    /// The exercises of both periods with an estimate in each, by lower-case name and then load
    /// kind; none unless comparable.
    const QList<BodyStrengthPair>& pairs() const { return m_pairs; }
    qsizetype matchedExercises() const { return m_pairs.size(); }
    /// The plain mean of the pairs' percents; none without pairs.
    std::optional<double> strengthPercent() const { return m_strengthPercent; }
    QString shareText() const;

    /// One decimal, then the athlete number form: 102,5, 1 234 (U+202F).
    static QString estimateLabel(double value);
    /// "+12,3%", "0%", "−7%" (U+2212).
    static QString percentLabel(double value);

private:
    BodyTraining(WorkoutPeriod period, bool partial);

    WorkoutPeriod m_period;
    bool m_partial = false;
    BodyTrainingLoad m_current;
    BodyTrainingLoad m_previous;
    QList<BodyStrengthPair> m_pairs;
    std::optional<double> m_strengthPercent;
};

} // namespace veltram
