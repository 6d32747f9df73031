#pragma once

#include "day/day_data.h"
#include "engine/ui/card.h"
#include "engine/ui/text.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace veltram::engine {
class ShareBar;
} // namespace veltram::engine

namespace veltram {

/// What the agenda's rows do; the day's page carries it out.
struct DayAgendaActions {
    std::function<void(const DayTask&)> mark;
    /// The task form: to change the task, or to add one without.
    std::function<void(std::optional<DayTask>)> plan;
    /// Records the planned workout, already dated and titled.
    std::function<void(const WorkoutSession&)> start;
    /// "Итоги тренировки" of a finished workout.
    std::function<void(const WorkoutSession&)> showWorkout;
    /// A tool's page by its route, for the day.
    std::function<void(const QString& route)> open;
};

/// One row of the agenda before it is built: what it shows and when in the day it stands.
struct DayAgendaEntry {
    enum class Kind { task, schedule, goal, workout, measurements, energy, recovery };
    Kind kind;
    /// The minute it is sorted by: -1 for an untimed task, 1440 for a goal's deadline.
    int time = 0;
    qsizetype index = 0;
};

/// The day's tasks, reminder times and goal deadlines in time order, then its workouts that no
/// task carried out, its measurements, energy diary and check-in.
QList<DayAgendaEntry> dayAgendaEntries(const DayLog& day);

/// The line under a task's title: its time, its alarm, the sets of the workout that carried it
/// out or else its kind.
QString taskDetails(const DayLog& day, const DayTask& task);

/// The card of the selected day's plans and records: ticks a task off, changes it, starts its
/// planned workout or leads to the tool that carries it out.
class DayAgenda : public engine::Card {
public:
    struct Options {
        const DayLog* day = nullptr;
        QDate date;
        QDate today;
        /// A tick or a start is running: the tick boxes wait.
        bool busy = false;
        DayAgendaActions actions;
    };

    explicit DayAgenda(const Options& options);
    ~DayAgenda() override;

    /// Shows another day, or the same one anew, in place: a row built as the new one is to be
    /// built (a task's with the same parts, a record of the same kind) takes its texts, states
    /// and actions, and only the rows that differ so are built or let go.
    void setDay(const Options& options);

private:
    struct Slot;

    Slot build(const DayAgendaEntry& entry, const QString& shape, const Options& options) const;
    void fill(Slot& slot, const DayAgendaEntry& entry, const Options& options) const;

    engine::Column* m_body;
    engine::Text* m_heading;
    engine::ShareBar* m_done = nullptr;
    QWidget* m_empty = nullptr;
    engine::Text* m_emptyText = nullptr;
    std::shared_ptr<std::function<void()>> m_emptyAdd = std::make_shared<std::function<void()>>();
    std::vector<Slot> m_slots;
    std::vector<QWidget*> m_dividers;
};

/// The action button under an open task: its label and the route it opens, or none; "start" for
/// the planned workout.
struct TaskAction {
    QString label;
    QString route;
};
std::optional<TaskAction> taskAction(const DayTask& task, QDate date, QDate today);

} // namespace veltram
