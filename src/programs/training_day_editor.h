#pragma once

// The personal plan of one program day: its title and its exercises with their planned sets.

#include "engine/ui/flex.h"
#include "engine/ui/route.h"
#include "workouts/workout_models.h"

#include <functional>

namespace veltram {

namespace engine {
class Button;
class Text;
class TextField;
} // namespace engine

struct TrainingDayEditorOptions {
    QString title;
    QList<WorkoutExercise> exercises;
    /// The finished workouts, newest first.
    QList<WorkoutSession> history;
    /// Stores the title and, when they were changed, the exercises (none: unchanged).
    std::function<Task<>(QString title, std::optional<QList<WorkoutExercise>> exercises)> save;
};

/// Stores nothing itself: it hands its edits to the save operation and closes with true.
class TrainingDayEditor : public engine::Column {
    Q_OBJECT

public:
    TrainingDayEditor(engine::TypedRoute<bool> route, TrainingDayEditorOptions options);

    bool canSave() const;
    bool changed() const { return m_changed; }
    const QList<WorkoutExercise>& exercises() const { return m_exercises; }

private:
    void change(const std::function<void(QList<WorkoutExercise>&)>& modification);
    /// Without an index appends the picked exercise; with one, it takes that exercise's place.
    Task<> pick(std::optional<qsizetype> index);
    Task<> editSets(qsizetype index, bool add, std::optional<qsizetype> row);
    Task<> save();
    void share();
    void rebuild();
    QWidget* exerciseCard(qsizetype index);

    engine::TypedRoute<bool> m_route;
    TrainingDayEditorOptions m_options;
    QList<WorkoutExercise> m_exercises;
    QString m_editedTitle;
    bool m_changed = false;
    bool m_saving = false;
    QSet<QString> m_expanded;
    engine::TextField* m_titleField;
    engine::Text* m_titleError;
    engine::Text* m_titleCounter;
    engine::Column* m_cards;
    QWidget* m_share;
    engine::Button* m_addExercise;
    engine::Button* m_save;
};

/// The text of one planned set as the day editor lists it.
QString trainingDaySetSummary(const WorkoutExercise& exercise, const WorkoutSet& set);

} // namespace veltram
