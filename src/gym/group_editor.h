#pragma once

// "Группы и подходы": the page on which an exercise of the open workout is linked into a superset,
// a drop set or a circuit, or its group is dissolved. It stores nothing.

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "engine/ui/route.h"
#include "gym/group_choice.h"

class QWidget;

namespace veltram {

class WorkoutGroupEditor : public engine::Column {
    Q_OBJECT

public:
    WorkoutGroupEditor(engine::TypedRoute<WorkoutGroupResult> route, WorkoutSession draft,
                       int index);

    const WorkoutGroupChoice& choice() const { return m_choice; }

private:
    void build();
    QWidget* buildRow(const WorkoutGroupRow& row);

    engine::TypedRoute<WorkoutGroupResult> m_route;
    WorkoutGroupChoice m_choice;
    engine::Column* m_body = nullptr;
};

/// Pushes the group editor for the exercise at `index`; the new exercise list and the exercise to
/// open, none when the user goes back.
Task<std::optional<WorkoutGroupResult>> chooseGroup(const QWidget* context, WorkoutSession draft,
                                                    int index);

} // namespace veltram
