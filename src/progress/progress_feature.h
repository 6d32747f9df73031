#pragma once

#include "progress/progress_views.h"
#include "routes/tool_registry.h"

namespace veltram {

/// The statistics screens have no tool of their own: this installs `ProgressWidgets` as the
/// application's `ProgressViews`.
void registerProgress(ToolRegistry& tools);

/// The statistics screens behind `ProgressViews`; a test puts them in with
/// `platform::ScopedService<ProgressViews, ProgressWidgets>`.
class ProgressWidgets final : public ProgressViews {
public:
    Task<std::optional<WorkoutSession>> showDetail(const QWidget* context,
                                                   WorkoutDetailOptions options) override;
    Task<> showStats(const QWidget* context, WorkoutStatsOptions options) override;
    Task<> showMuscles(const QWidget* context, WorkoutMuscleOptions options) override;
    Task<> showReport(const QWidget* context, std::optional<WorkoutSession> draft,
                      QList<WorkoutSession> history, bool partialHistory) override;
    Task<std::optional<QString>> showReview(const QWidget* context, WorkoutReview review) override;
    QWidget* reviewTile(const WorkoutReview& review, std::function<void()> onTap) override;
};

} // namespace veltram
