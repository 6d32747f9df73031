#pragma once

// Adapting the rest of an open workout to the gym: shortening it to the minutes left, putting an
// exercise off to the end and taking it back, and replacing one by a catalog exercise for today.
// Pure functions of the workout; the editor applies what they give.

#include "workouts/workout_catalog.h"
#include "workouts/workout_models.h"

#include <QHash>
#include <QSet>

namespace veltram {

/// How the time left is shared out.
enum class TimePriority {
    /// The sets of the first exercises first, then what still fits.
    order,
    /// One working set per exercise first, then more in passes over the exercises.
    variety,
};

/// Today's new exercise list, the exercise to open next (-1 for none) and what to tell the user.
struct WorkoutAdaptation {
    QList<WorkoutExercise> exercises;
    int focus = -1;
    QString message;
};

/// What the built-in template a workout was started from tells the adaptations.
struct WorkoutTemplateFacts {
    /// The rest between sets of the source day's prescriptions, by `WorkoutExercise::baseKey`.
    QHash<QString, int> restByKey;
    /// The group a focus template trains.
    std::optional<MuscleGroup> group;
    /// The region of a region template.
    std::optional<MuscleFocus> region;
};

/// One exercise of a time plan.
struct TimePlanRow {
    WorkoutExercise exercise;
    /// Its partner sets mirror its own plan, which neither athlete has started.
    bool shared = false;
    /// The open sets counted for it.
    int plannedSets = 0;
    /// How many of those stay today.
    int keptSets = 0;
    /// The estimated seconds of what stays.
    qint64 seconds = 0;
    /// Why it stays whole: its group, the partner's records, or being put off.
    std::optional<QString> protectedBy;
};

struct TimePlan {
    /// One per exercise, in the workout's order.
    QList<TimePlanRow> rows;
    /// All open work.
    qint64 totalSeconds = 0;
    /// What fits: the exercises kept whole and the portions chosen.
    qint64 usedSeconds = 0;
    /// The least time the plan needs.
    qint64 minimumSeconds = 0;
    /// Only when the workout is open, the work kept whole fits, something else fits and something
    /// is cut.
    std::optional<WorkoutAdaptation> adaptation;
};

/// The exercise's catalog title, or its name; with a machine, the name and the machine's label.
QString adaptationName(const WorkoutExercise& exercise);

/// "Остались отложенные упражнения" with the exercises put off that still have work; none without.
std::optional<QString> deferredPrompt(const WorkoutSession& workout);

/// Why the exercise may not be replaced; none when it may.
std::optional<QString> replacementLimit(const WorkoutExercise& exercise);

/// Whether the exercise's partner sets mirror its own plan and neither athlete has started.
bool sharedTemplate(const WorkoutExercise& exercise);

/// The workout's open work planned into `minutes`: the pinned exercises (by index), the grouped,
/// the put-off and those with the partner's own records stay whole; the others keep what fits.
/// The rest between sets is the template day's, or `defaultRest`. An ArgumentError
/// "Некорректное время" for minutes outside 1..999 or a negative rest.
TimePlan planMinutes(const WorkoutSession& workout, int minutes, const QSet<int>& pinned,
                     TimePriority priority, int defaultRest,
                     const WorkoutTemplateFacts& facts = {});

/// Puts the exercise at `index` off to the end with its whole group, or takes it back; none for a
/// finished workout or an exercise without work left.
std::optional<WorkoutAdaptation> deferExercise(const WorkoutSession& workout, int index);

/// The exercise at `index` replaced for today by a catalog preset, its done sets kept where it
/// stood; none when it may not be replaced or the preset is in the workout already.
std::optional<WorkoutAdaptation> replaceForToday(const WorkoutSession& workout, int index,
                                                 const WorkoutPreset& preset);

/// The catalog presets that may replace the exercise at `index`, best first: only similar ones
/// unless `wholeCatalog`, never one already in the workout, all answering `query`.
QList<WorkoutPreset> machineAlternatives(const WorkoutSession& workout, int index,
                                         bool wholeCatalog, const QString& query,
                                         const WorkoutTemplateFacts& facts = {});

} // namespace veltram
