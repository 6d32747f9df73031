#include "workouts/workouts_feature.h"

#include "engine/ui/navigator.h"
#include "engine/ui/painting.h"
#include "platform/service.h"
#include "progress/progress_views.h"
#include "widgets/tool_opening.h"
#include "workouts/workout_exercise_picker.h"
#include "workouts/workout_journal_screen.h"
#include "workouts/workout_launch.h"
#include "workouts/workout_rest.h"
#include "workouts/workout_set_dialog.h"
#include "workouts/workout_sync_journal.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace veltram {
namespace {

constexpr qreal designSide = 112;

void cylinder(QPainter& painter, qreal x, qreal width, qreal height,
              const std::vector<QColor>& colors) {
    const QRectF bar(x - width / 2, -height / 2, width, height);
    QLinearGradient fill(0, bar.top(), 0, bar.bottom());
    for (std::size_t i = 0; i < colors.size(); ++i)
        fill.setColorAt(qreal(i) / qreal(colors.size() - 1), colors[i]);
    QPainterPath path;
    path.addRoundedRect(bar, 4, 4);
    painter.fillPath(path, fill);
    painter.strokePath(path, QPen(QColor::fromRgba(0xFF271E19), 1.3));
}

} // namespace

void registerWorkouts(ToolRegistry& tools) {
    tools.add({
        .route = "/workout",
        .link = NewsDestination::workout,
        .usage = UsageScreen::workout,
        .build =
            [] {
                // The diary's "Из программы" opens the programs' own page.
                std::function<QWidget*()> programs;
                if (const Tool* tool = applicationTools().route("/programs"))
                    programs = tool->build;
                return new WorkoutJournalScreen(platform::service<WorkoutJournal>(), programs);
            },
        .card = ToolCard{.key = "workoutCard",
                         .title = "Дневник тренировок",
                         .subtitle = "Подходы, рабочие веса и прогресс",
                         .glyph = Glyph::dumbbell,
                         .group = UsefulGroup::training,
                         .position = 10,
                         .illustration =
                             [](QPainter& painter, const QRectF& rect, const QColor& color) {
                                 DumbbellPainter(color).paint(painter, rect);
                             }},
        .guide = StartGuideEntry{.name = "workout",
                                 .title = "Записать тренировку",
                                 .subtitle = "Упражнения, подходы и история",
                                 .glyph = Glyph::dumbbell,
                                 .position = 10},
    });
    platform::installService<WorkoutViews>(std::make_shared<WorkoutWidgets>());
    addSyncJournal(std::make_shared<WorkoutSyncJournal>());
}

Task<> WorkoutWidgets::record(QWidget* context, WorkoutSession session, WorkoutLaunch launch) {
    return openWorkoutEditor(context, std::move(session), std::move(launch));
}

Task<> WorkoutWidgets::showDetail(const QWidget* context, WorkoutSession workout,
                                  QList<WorkoutSession> history, bool partialHistory) {
    const Task<std::optional<WorkoutSession>> page = platform::service<ProgressViews>().showDetail(
        context, {.workout = std::move(workout),
                  .history = std::move(history),
                  .edit = finishedWorkoutEditor(platform::service<WorkoutJournal>()),
                  .partialHistory = partialHistory});
    co_await page;
}

Task<std::optional<WorkoutExercise>> WorkoutWidgets::pickExercise(const QWidget* context,
                                                                  QList<WorkoutSession> history,
                                                                  QSet<QString> presentKeys) {
    return pickWorkoutExercise(context, std::move(history), std::move(presentKeys));
}

Task<std::optional<WorkoutSetResult>> WorkoutWidgets::editSets(QWidget* context,
                                                               WorkoutSetDialogParams params) {
    return showWorkoutSetDialog(context, std::move(params));
}

QWidget* WorkoutWidgets::pauseEditor(WorkoutExercise exercise,
                                     std::function<void(std::optional<int>)> changed) {
    return new WorkoutRest(std::move(exercise), std::move(changed), false);
}

void DumbbellPainter::paint(QPainter& painter, const QRectF& rect) const {
    const qreal scale = std::min(rect.width(), rect.height()) / designSide;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center());
    painter.scale(scale, scale);
    painter.rotate(qRadiansToDegrees(-0.63));

    QColor ring = m_color;
    ring.setAlphaF(m_color.alphaF() * 0.24f);
    painter.setPen(QPen(ring, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(0, 0), 47, 47);
    painter.drawEllipse(QPointF(0, 0), 55, 55);

    const QColor light = engine::mixed(m_color, Qt::white, 0.45);
    const QColor dark = engine::mixed(m_color, Qt::black, 0.66);
    const std::vector<QColor> steel = {QColor::fromRgba(0xFF636974), QColor::fromRgba(0xFFE5E8ED),
                                       QColor::fromRgba(0xFF727A84), QColor::fromRgba(0xFF24282C)};
    cylinder(painter, 0, 116, 13, steel);
    for (const int side : {-1, 1}) {
        cylinder(painter, 22 * side, 11, 40, steel);
        cylinder(painter, 32 * side, 14, 63, {m_color, light, m_color, dark});
        cylinder(painter, 45 * side, 12, 49, {light, m_color, dark});
    }
    painter.restore();
}

} // namespace veltram
