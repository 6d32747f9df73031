#pragma once

// What the journal's statistics screens offer the journal, the editor and other features: the
// detail page of a finished workout, the exercise charts, the muscle map, the period report and
// the review. Their views install the application's implementation (`registerProgress`); a caller
// reaches it as `platform::service<ProgressViews>()`, without linking those views.

#include "engine/runtime/task.h"
#include "progress/progress_options.h"
#include "workouts/workout_review.h"

#include <functional>
#include <optional>

class QWidget;

namespace veltram {

class ProgressViews {
public:
    virtual ~ProgressViews() = default;

    /// "Итоги тренировки" over the context's navigator; the workout it closes with, when a repeat
    /// asked so.
    virtual Task<std::optional<WorkoutSession>> showDetail(const QWidget* context,
                                                           WorkoutDetailOptions options) = 0;
    /// "График упражнений"; finishes when the page has closed.
    virtual Task<> showStats(const QWidget* context, WorkoutStatsOptions options) = 0;
    /// "Карта мышц"; finishes when the page has closed.
    virtual Task<> showMuscles(const QWidget* context, WorkoutMuscleOptions options) = 0;
    /// The period report over the journal's finished workouts; finishes when it has closed.
    virtual Task<> showReport(const QWidget* context, std::optional<WorkoutSession> draft,
                              QList<WorkoutSession> history, bool partialHistory) = 0;
    /// The review's page; the key of the exercise whose charts were asked for, if any.
    virtual Task<std::optional<QString>> showReview(const QWidget* context,
                                                    WorkoutReview review) = 0;
    /// The journal's tile that sums the review up and opens it.
    virtual QWidget* reviewTile(const WorkoutReview& review, std::function<void()> onTap) = 0;
};

} // namespace veltram
