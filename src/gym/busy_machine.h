#pragma once

// "Тренажёр занят": an exercise of the open workout put off to the end, taken back or replaced for
// today. The page stores nothing: it closes with the adaptation to apply, or none.

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "engine/ui/route.h"
#include "workouts/workout_adaptation.h"

class QWidget;

namespace veltram {

/// The busy-machine page for the exercise at `index`.
class WorkoutBusyMachine : public engine::Column {
    Q_OBJECT

public:
    WorkoutBusyMachine(engine::TypedRoute<WorkoutAdaptation> route, WorkoutSession draft,
                       int index);

    bool wholeCatalog() const { return m_all; }
    QString query() const;

private:
    const WorkoutExercise& current() const { return m_draft.exercises()[m_index]; }
    void build();
    void fillCandidates();
    QWidget* buildHeader(const std::optional<WorkoutAdaptation>& deferred,
                         const std::optional<QString>& limit);
    QWidget* buildCandidate(const WorkoutPreset& preset);
    Task<> replace(WorkoutPreset preset);

    engine::TypedRoute<WorkoutAdaptation> m_route;
    const WorkoutSession m_draft;
    const int m_index;
    const WorkoutTemplateFacts m_facts;
    const QList<MuscleGroup> m_muscles;
    bool m_all;
    QString m_text;

    engine::Column* m_body = nullptr;
    engine::Column* m_candidates = nullptr;
};

/// Pushes the busy-machine page for the exercise at `index`.
Task<std::optional<WorkoutAdaptation>> adaptBusyMachine(const QWidget* context,
                                                        WorkoutSession draft, int index);

} // namespace veltram
