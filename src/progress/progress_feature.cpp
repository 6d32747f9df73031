/*
 * Ties the progress pages to the rest of the program through one service. registerProgress()
 * installs a ProgressWidgets object under the ProgressViews type, and its methods hand their
 * arguments on to the free functions that build the pages, dialogs and tiles.
 */
#include "progress/progress_feature.h"

#include "platform/service.h"
#include "progress/coach_report_dialog.h"
#include "progress/detail_screen.h"
#include "progress/muscle_map_screen.h"
#include "progress/review_screen.h"
#include "progress/stats_screen.h"

namespace veltram {

// Must run before the service is looked up. The registry is left unnamed because nothing is added
// to it.
void registerProgress(ToolRegistry&) {
    platform::installService<ProgressViews>(std::make_shared<ProgressWidgets>());
}

// Not a coroutine: like the other show methods, it returns the page's own task, so options are
// moved straight into that call.
Task<std::optional<WorkoutSession>> ProgressWidgets::showDetail(const QWidget* context,
                                                                WorkoutDetailOptions options) {
    return showWorkoutDetail(context, std::move(options));
}

Task<> ProgressWidgets::showStats(const QWidget* context, WorkoutStatsOptions options) {
    return showWorkoutStats(context, std::move(options));
}

Task<> ProgressWidgets::showMuscles(const QWidget* context, WorkoutMuscleOptions options) {
    return showWorkoutMuscles(context, std::move(options));
}

Task<> ProgressWidgets::showReport(const QWidget* context, std::optional<WorkoutSession> draft,
                                   QList<WorkoutSession> history, bool partialHistory) {
    return showWorkoutReport(context, std::move(draft), std::move(history), partialHistory);
}

Task<std::optional<QString>> ProgressWidgets::showReview(const QWidget* context,
                                                         WorkoutReview review) {
    return showWorkoutReview(context, std::move(review));
}

QWidget* ProgressWidgets::reviewTile(const WorkoutReview& review, std::function<void()> onTap) {
    return workoutReviewTile(review, std::move(onTap));
}

} // namespace veltram
