#pragma once

// What the chart of the estimated maximum explains: the set the estimate of the selected workout
// came from and a working weight for a chosen number of repetitions, and the guide to how both
// are calculated.

#include "engine/runtime/task.h"
#include "progress/chart_widgets.h"

namespace veltram {

namespace engine {
class IconButton;
class Text;
} // namespace engine

/// The working-weight estimate under the chart: the source set, a stepper of 2 to 8 repetitions
/// (5 at first, kept while other points are selected) and the weight that leaves two repetitions
/// in reserve. Shows nothing for a point without a source set or a suggestion.
class WorkingWeightEstimate : public WorkoutChartFooter {
    Q_OBJECT

public:
    explicit WorkingWeightEstimate(LoadKind kind);

    void showPoint(const WorkoutPoint& point) override;
    int reps() const { return m_reps; }
    /// Changes the repetitions by one step, within 2 to 8.
    void step(int by);

private:
    void refresh();

    LoadKind m_kind;
    std::optional<WorkoutPoint> m_point;
    int m_reps = 5;

    QWidget* m_content;
    engine::Text* m_source;
    engine::Text* m_reserve;
    engine::Text* m_count;
    engine::Text* m_weight;
    engine::IconButton* m_fewer;
    engine::IconButton* m_more;
};

/// "Как рассчитан 1ПМ": the text button that opens the guide.
QWidget* makeStrengthGuide();

/// The dialog "Как читать график силы".
Task<> showStrengthGuide(QWidget* context);

/// The published studies the guide links to.
extern const char* const epleyStudyAddress;
extern const char* const exerciseStudyAddress;

} // namespace veltram
