#pragma once

// "Сколько есть времени?": the rest of the open workout shortened to the minutes left. The page
// stores nothing: it closes with the adaptation to apply, or none.

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "engine/ui/route.h"
#include "workouts/workout_adaptation.h"

class QWidget;

namespace veltram {

namespace engine {
class Chip;
class Text;
class TextField;
} // namespace engine

/// The time-budget page.
class WorkoutTimeBudget : public engine::Column {
    Q_OBJECT

public:
    WorkoutTimeBudget(engine::TypedRoute<WorkoutAdaptation> route, WorkoutSession draft);

    /// The minutes typed, 0 for none.
    int minutes() const;
    const QSet<int>& pinned() const { return m_pinned; }
    TimePriority priority() const { return m_priority; }
    int rest() const { return m_rest; }
    /// The plan the page shows now.
    TimePlan plan() const;

private:
    void build();
    void refresh();
    void fillResult(const TimePlan& plan);
    QWidget* buildRow(int index, const TimePlanRow& row);
    QWidget* buildHow();
    void togglePin(int index);
    Task<> apply();

    engine::TypedRoute<WorkoutAdaptation> m_route;
    const WorkoutSession m_draft;
    const WorkoutTemplateFacts m_facts;
    QSet<int> m_pinned;
    TimePriority m_priority = TimePriority::variety;
    int m_rest = 90;
    bool m_howOpen = false;

    engine::Column* m_body = nullptr;
    engine::Text* m_total = nullptr;
    engine::TextField* m_field = nullptr;
    std::vector<std::pair<int, engine::Chip*>> m_minuteChips;
    std::vector<std::pair<TimePriority, engine::Chip*>> m_priorityChips;
    engine::Text* m_priorityText = nullptr;
    engine::Column* m_how = nullptr;
    engine::Column* m_result = nullptr;
    QString m_shownLine;
};

/// Pushes the time-budget page; the adaptation it closes with, none when the user goes back.
Task<std::optional<WorkoutAdaptation>> adaptTimeBudget(const QWidget* context,
                                                       WorkoutSession draft);

/// Takes the keyboard focus away, then asks with "Отмена" and `action`; true only for the action.
Task<bool> confirmAdaptation(const QWidget* context, QString title, QString body, QString action);

} // namespace veltram
