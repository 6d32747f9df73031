#include "gym/group_choice.h"

#include "workouts/workout_exercise_guide.h"
#include "workouts/workout_groups.h"

#include <QSet>

#include <algorithm>

namespace veltram {
namespace {

int workingSets(const QList<WorkoutSet>& sets) {
    return int(std::ranges::count_if(sets, [](const WorkoutSet& set) { return !set.warmup(); }));
}

/// The sets with empty steps appended until `steps` of them are no warm-ups.
QList<WorkoutSet> completed(QList<WorkoutSet> sets, int steps) {
    for (int count = workingSets(sets); count < steps; ++count)
        sets.append(WorkoutSet({}));
    return sets;
}

} // namespace

WorkoutGroupChoice::WorkoutGroupChoice(WorkoutSession draft, int anchor)
    : m_draft(std::move(draft)), m_anchor(anchor) {
    const QList<WorkoutExercise>& items = m_draft.exercises();
    const auto& block = items[anchor].block();
    if (block) {
        m_kind = block->kind;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].block() && items[i].block()->id == block->id)
                m_order.append(i);
        }
    } else {
        m_kind = items.size() <= 1 ? BlockKind::drop : BlockKind::superset;
        m_order = {anchor};
    }
    m_steps = std::clamp(existing(), 2, 8);
}

int WorkoutGroupChoice::existing() const {
    return workingSets(m_draft.exercises()[m_anchor].sets());
}

bool WorkoutGroupChoice::linked() const {
    return m_draft.exercises()[m_anchor].block().has_value();
}

bool WorkoutGroupChoice::inOtherGroup(int index) const {
    const auto& own = m_draft.exercises()[m_anchor].block();
    const auto& block = m_draft.exercises()[index].block();
    return block && (!own || block->id != own->id);
}

void WorkoutGroupChoice::choose(BlockKind kind) {
    if (kind == m_kind)
        return;
    m_kind = kind;
    m_order = {m_anchor};
}

void WorkoutGroupChoice::tap(int index) {
    if (index == m_anchor || inOtherGroup(index) || index < 0
        || index >= m_draft.exercises().size())
        return;
    if (m_order.contains(index)) {
        m_order.removeAll(index);
        return;
    }
    if (m_kind == BlockKind::superset)
        m_order.removeIf([this](qsizetype i) { return i != m_anchor; });
    m_order.append(index);
}

QList<int> WorkoutGroupChoice::stepChoices() const {
    QList<int> choices;
    if (existing() >= 8)
        return choices;
    for (int steps = std::clamp(existing(), 2, 8); steps <= 8; ++steps)
        choices.append(steps);
    return choices;
}

QList<WorkoutGroupRow> WorkoutGroupChoice::rows() const {
    const QList<WorkoutExercise>& items = m_draft.exercises();
    QList<qsizetype> shown = m_order;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!m_order.contains(i))
            shown.append(i);
    }
    QList<WorkoutGroupRow> rows;
    for (const qsizetype i : shown) {
        const WorkoutExercise& exercise = items[i];
        WorkoutGroupRow row{.index = int(i),
                            .title = workoutExerciseTitle(exercise),
                            .disabled = inOtherGroup(int(i)),
                            .anchor = i == m_anchor};
        if (row.disabled)
            row.subtitle = "Уже в группе · " + label(exercise.block()->kind);
        else if (exercise.machine())
            row.subtitle = exercise.machine()->label();
        if (const qsizetype position = m_order.indexOf(i); position >= 0)
            row.position = int(position) + 1;
        rows.append(row);
    }
    return rows;
}

std::optional<QString> WorkoutGroupChoice::missing() const {
    if (canSave())
        return std::nullopt;
    if (m_draft.exercises().size() == 1)
        return QStringLiteral("Сначала добавьте ещё одно упражнение в тренировку.");
    return QStringLiteral("Выберите ещё одно упражнение без группы.");
}

QString WorkoutGroupChoice::explanation() const {
    switch (m_kind) {
    case BlockKind::superset:
        return "Два упражнения по очереди. Отметьте подход, и откроется второе упражнение.";
    case BlockKind::drop:
        return "Все рабочие подходы этого упражнения станут ступенями. Для каждой укажите свой вес "
               "и повторы, снижая вес от ступени к ступени. Разминка остаётся отдельно.";
    case BlockKind::circuit:
        break;
    }
    return "Выберите упражнения в нужном порядке. После последнего вернёмся к началу круга, пока "
           "есть подходы.";
}

WorkoutGroupResult WorkoutGroupChoice::save() const {
    QList<WorkoutExercise> items = groupExercises(m_draft.exercises(), m_order, m_kind);
    QSet<QString> known;
    for (const WorkoutExercise& exercise : m_draft.exercises()) {
        if (exercise.block())
            known.insert(exercise.block()->id);
    }
    int focus = -1;
    for (qsizetype i = 0; i < items.size() && focus < 0; ++i) {
        if (items[i].block() && !known.contains(items[i].block()->id))
            focus = int(i);
    }
    if (isDrop() && focus >= 0) {
        const WorkoutExercise& step = items[focus];
        const QList<WorkoutSet> partner =
            m_draft.paired() ? completed(step.partnerSets(), m_steps) : QList<WorkoutSet>();
        items[focus] =
            step.copyWith({.sets = completed(step.sets(), m_steps), .partnerSets = partner});
    }
    return {.focus = focus, .items = items};
}

WorkoutGroupResult WorkoutGroupChoice::unlink() const {
    return {.focus = m_anchor, .items = unlinkBlock(m_draft.exercises(), m_anchor)};
}

} // namespace veltram
