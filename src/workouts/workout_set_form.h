#pragma once

// The rules of the set dialog apart from its widgets: what it was opened with, what the user typed,
// the checks and the sets a submit gives back.

#include "workouts/workout_models.h"

#include <optional>

namespace veltram {

/// What the set dialog was opened with.
struct WorkoutSetDialogParams {
    WorkoutExercise exercise;
    WorkoutSet initial;
    /// The edited set; none when sets are added or planned.
    std::optional<qsizetype> row;
    bool markDone = false;
    /// Only the plan editors give it: the size of the planned block.
    std::optional<int> planCount;
    std::optional<double> suggestedBodyWeight;
    bool askBodyWeight = true;
    bool finishedSession = false;
};

/// What a submit of the set dialog gives back.
struct WorkoutSetResult {
    /// Copy the repetitions to the other open working sets.
    bool applyReps = false;
    /// Copy the weight to them.
    bool applyWeight = false;
    QList<WorkoutSet> sets;
};

/// What the user has typed and chosen in the set dialog.
struct WorkoutSetInput {
    QString weight;
    QString reps;
    QString left;
    QString right;
    QString count = "1";
    QString bodyWeight;
    bool perSide = false;
    bool warmup = false;
    std::optional<int> rir;
    bool applyWeight = false;
    bool applyReps = false;
};

/// The messages under the fields; empty where the field is fine.
struct WorkoutSetErrors {
    QString weight;
    QString bodyWeight;
    QString reps;
    QString count;

    bool any() const {
        return !weight.isEmpty() || !bodyWeight.isEmpty() || !reps.isEmpty() || !count.isEmpty();
    }
};

/// The rules of the set dialog, apart from its widgets.
class WorkoutSetForm {
public:
    explicit WorkoutSetForm(WorkoutSetDialogParams params);

    const WorkoutSetDialogParams& params() const { return m_params; }
    WorkoutSetInput input;
    WorkoutSetErrors errors;

    bool planMode() const { return m_params.planCount.has_value(); }
    /// A submit through the primary button records the sets as done.
    bool recording() const;
    bool recordBodyWeight() const;
    bool canApplyToOthers() const;
    bool effortShown() const { return recording() && !input.warmup; }
    /// "Одна оценка для всех этих выполненных подходов" stands under the effort.
    bool sharedEffortHint() const;

    QString title() const;
    QString weightLabel() const;
    QString bodyWeightHelper() const;
    QString secondaryLabel() const;
    /// The secondary button submits ("В план") rather than closes.
    bool secondarySubmits() const;
    QString primaryLabel() const;
    QString effortLabel() const;

    /// The line under the side fields, and whether it stands in the accent colour.
    QString sideStatus() const;
    bool sideStatusAccent() const;

    /// Checking the warm-up clears the effort.
    void setWarmup(bool warmup);
    /// Turning sides off moves their sum into the repetitions.
    void setPerSide(bool perSide);
    void sideEdited() { errors.reps.clear(); }

    /// Runs every check; the result when they all pass, else none and `errors` set.
    std::optional<WorkoutSetResult> submit(bool done);

private:
    QString checkSides(bool done) const;

    WorkoutSetDialogParams m_params;
};

/// The sets with the single set of `result` at `index` and, on request, its weight and
/// repetitions copied to the other open working sets.
QList<WorkoutSet> replaceWorkoutSet(const QList<WorkoutSet>& sets, qsizetype index,
                                    const WorkoutSetResult& result);

/// Reads a number of 0 or more typed with a comma or a point; none for anything else, empty
/// text included.
std::optional<double> readWorkoutWeight(const QString& text);
/// Reads a whole number of 0 or more; none for anything else, empty text included.
std::optional<qint64> readWorkoutCount(const QString& text);

} // namespace veltram
