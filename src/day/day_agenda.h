#pragma once

#include "day/day_data.h"
#include "engine/ui/card.h"

#include <functional>
#include <optional>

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
};

/// The action button under an open task: its label and the route it opens, or none; "start" for
/// the planned workout.
struct TaskAction {
    QString label;
    QString route;
};
std::optional<TaskAction> taskAction(const DayTask& task, QDate date, QDate today);

} // namespace veltram
