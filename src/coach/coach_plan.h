#pragma once

#include "coach/coach_plan_task.h"
#include "coach/coach_room_tabs.h"

#include <optional>

namespace veltram {

/// The room's plan of dated tasks. A coach adds, changes, repeats and deletes tasks through the
/// task editor; an athlete marks them done or undone. Before every change the tab makes sure the
/// task it acts on is still the one the user saw.
class CoachPlan : public CoachRoomTab {
    Q_OBJECT

public:
    static constexpr qsizetype pageSize = 12;

    CoachPlan(const CoachRoom& room, CoachApi api, CoachSend send, bool busy);

    void setRoom(const CoachRoom& room) override;
    void setBusy(bool busy) override;

    /// Deletes the task (coach) or flips its done mark (athlete), after a question.
    Task<> act(CoachTask task, bool afterSession = false);
    /// The editor for a new task (none), a change, or a copy a week later.
    Task<> edit(std::optional<CoachTask> task, bool copy = false);
    /// The athlete's "Открыть в дневнике": the task as a workout in the device's journal, and,
    /// when it was finished there, the question whether to mark the task done.
    Task<> launch(CoachTask task);

private:
    bool coach() const { return m_room.role == CoachRole::coach; }
    bool blocked() const { return m_busy || m_launching; }
    /// Whether the tab may act on `task` now: the same room, not busy, and the task unchanged.
    bool current(const std::optional<CoachTask>& task);
    void rebuild();
    QWidget* taskCard(const CoachTask& task);
    void openMenu(const CoachTask& task, QWidget* anchor);

    CoachRoom m_room;
    CoachApi m_api;
    CoachSend m_send;
    QString m_id;
    bool m_busy;
    bool m_launching = false;
    bool m_doneChosen = false;
    qsizetype m_shown = pageSize;
    std::optional<QString> m_unfolded;
};

/// What marks a task done after its workout was finished later, from the dock or after a restart:
/// the api it started under (or one made again for the same account) and what the plan kept.
struct CoachAssignment {
    CoachApi api;
    PlanFollowUp followUp;

    /// The api still serves its account and the record scope is the one of the start.
    bool valid() const;
};

/// Marks the task of `assignment` done after its workout `saved` was finished later: reads the
/// room, and when its revision is still the one of the start and the task is there, open and
/// unchanged, asks as after a workout and sends "check" straight to the service. Nothing runs
/// unless `context`'s route is current, before and after every wait.
Task<> finishCoachAssignment(CoachAssignment assignment, QWidget* context, WorkoutSession saved);

/// The line of a task's date on its card: "21 мая", with the year when it is not this year's.
QString planDateLabel(QDate date, QDate today);

} // namespace veltram
