#pragma once

#include "routes/tool_registry.h"
#include "workouts/workout_views.h"

#include <QColor>

namespace veltram {

/// The workout journal, with its card, link and start-guide row; installs `WorkoutWidgets` as the
/// application's `WorkoutViews`.
void registerWorkouts(ToolRegistry& tools);

/// The workouts' own screens and widgets behind `WorkoutViews`; a test puts them in with
/// `platform::ScopedService<WorkoutViews, WorkoutWidgets>`.
class WorkoutWidgets final : public WorkoutViews {
public:
    Task<> record(QWidget* context, WorkoutSession session, WorkoutLaunch launch) override;
    Task<> showDetail(const QWidget* context, WorkoutSession workout, QList<WorkoutSession> history,
                      bool partialHistory) override;
    Task<std::optional<WorkoutExercise>> pickExercise(const QWidget* context,
                                                      QList<WorkoutSession> history,
                                                      QSet<QString> presentKeys) override;
    Task<std::optional<WorkoutSetResult>> editSets(QWidget* context,
                                                   WorkoutSetDialogParams params) override;
    QWidget* pauseEditor(WorkoutExercise exercise,
                         std::function<void(std::optional<int>)> changed) override;
};

/// The workout card's picture: a dumbbell across two rings, in one colour and its shades.
class DumbbellPainter {
public:
    explicit DumbbellPainter(QColor color) : m_color(std::move(color)) {}

    void paint(QPainter& painter, const QRectF& rect) const;
    bool shouldRepaint(const DumbbellPainter& old) const { return old.m_color != m_color; }

private:
    QColor m_color;
};

} // namespace veltram
