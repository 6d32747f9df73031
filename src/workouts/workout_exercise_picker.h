#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "engine/ui/route.h"
#include "workouts/exercise_choices.h"

class QWidget;

namespace veltram {

class PageLayout;

namespace engine {
class Text;
class TextField;
} // namespace engine

/// The page on which the next exercise is chosen: one recorded before, a catalog preset, or a new
/// one of the user's own. It closes with the exercise, without sets, or with none.
class WorkoutExercisePicker : public engine::Column {
    Q_OBJECT

public:
    WorkoutExercisePicker(engine::TypedRoute<WorkoutExercise> route, QList<WorkoutSession> history,
                          QSet<QString> presentKeys);

    QString query() const;
    std::optional<LoadKind> customKind() const { return m_kind; }
    std::optional<MuscleGroup> filterGroup() const { return m_group; }
    std::optional<MuscleFocus> filterRegion() const { return m_region; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool narrow() const;
    void rebuild();
    void fillList();
    void fillCustom();
    QWidget* buildFilterRow();
    QWidget* buildRow(const ExerciseChoices::Choice& choice);
    void changeFilter(std::optional<MuscleGroup> group);
    void toTop();
    Task<> pickMuscle();

    engine::TypedRoute<WorkoutExercise> m_route;
    ExerciseChoices m_choices;
    QString m_text;
    std::optional<LoadKind> m_kind;
    std::optional<MuscleGroup> m_customGroup;
    std::optional<MuscleGroup> m_group;
    std::optional<MuscleFocus> m_region;
    bool m_narrow = false;

    engine::Text* m_title = nullptr;
    PageLayout* m_page = nullptr;
    engine::Column* m_content = nullptr;
    engine::TextField* m_field = nullptr;
    engine::Column* m_list = nullptr;
};

/// Pushes the picker on the context's navigator.
Task<std::optional<WorkoutExercise>> pickWorkoutExercise(const QWidget* context,
                                                         QList<WorkoutSession> history,
                                                         QSet<QString> presentKeys);

} // namespace veltram
