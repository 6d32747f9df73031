#pragma once

// The choices of the group editor, apart from its widgets: the kind of group, its members in the
// order they are done, the steps of a drop set, and the exercise list that saving gives.

#include "workouts/workout_models.h"

namespace veltram {

/// The new exercise list of a workout and the exercise to open in it.
struct WorkoutGroupResult {
    int focus = -1;
    QList<WorkoutExercise> items;
};

/// What one row of the member list shows.
struct WorkoutGroupRow {
    int index = 0;
    QString title;
    /// "Уже в группе · …", or the machine's label.
    std::optional<QString> subtitle;
    /// It belongs to another group and takes no tap.
    bool disabled = false;
    /// Its 1-based place in the order; none while it is not chosen.
    std::optional<int> position;
    bool anchor = false;
};

/// A group being made for the exercise at `anchor` of an open workout.
class WorkoutGroupChoice {
public:
    WorkoutGroupChoice(WorkoutSession draft, int anchor);

    const WorkoutSession& draft() const { return m_draft; }
    int anchor() const { return m_anchor; }
    BlockKind kind() const { return m_kind; }
    /// The chosen exercises in the order they are done.
    const QList<qsizetype>& order() const { return m_order; }
    /// The wanted steps of a drop set.
    int steps() const { return m_steps; }
    /// The anchor's own sets that are no warm-ups.
    int existing() const;
    bool isDrop() const { return m_kind == BlockKind::drop; }
    bool canSave() const { return isDrop() || m_order.size() >= 2; }
    /// The anchor is already in a group, which may be dissolved.
    bool linked() const;

    /// Another kind starts the order again with the anchor alone.
    void choose(BlockKind kind);
    /// A chosen exercise leaves the order, another joins it at its end; a superset keeps the
    /// anchor and the exercise tapped last. Nothing happens for the anchor or another group's
    /// exercise.
    void tap(int index);
    void setSteps(int steps) { m_steps = steps; }
    /// The step counts offered, none once the anchor has 8 working sets.
    QList<int> stepChoices() const;

    /// The chosen first, then the others in the workout's order.
    QList<WorkoutGroupRow> rows() const;
    /// Why saving is not offered yet; none when it is.
    std::optional<QString> missing() const;
    QString explanation() const;

    /// The exercises linked into the group; a drop set gets empty steps up to `steps`.
    WorkoutGroupResult save() const;
    /// The anchor's group dissolved, the order kept.
    WorkoutGroupResult unlink() const;

private:
    bool inOtherGroup(int index) const;

    WorkoutSession m_draft;
    int m_anchor;
    BlockKind m_kind;
    QList<qsizetype> m_order;
    int m_steps;
};

} // namespace veltram
