/*
 * Shows one day's plans and records as a list of rows, and refills the rows it already has when
 * the day changes. dayAgendaEntries turns the day log into an ordered list, and setDay finds or
 * builds one slot per entry, matching slots by a shape string. build makes the widgets without
 * texts or actions and fill puts these in, so a built row needs fill before it is of use. Taps go
 * through action holders that a slot shares with its widgets, which lets fill change what a row
 * does while its widgets stay. The parts build makes must follow the same conditions as the shape
 * string.
 */
#include "day/day_agenda.h"

#include "data/calendar_dates.h"
#include "day/day_picker.h"
#include "engine/ui/buttons.h"
#include "engine/ui/flex.h"
#include "engine/ui/icons.h"
#include "engine/ui/share_bar.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/tick_box.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace veltram {
namespace {

using namespace engine;

// The colour the day picker uses for records, so that done tasks, the share bar and the record
// glyphs here match its marks.
const QColor recorded(DayPicker::recordsColor);

QString setsAndReps(const WorkoutSession& workout) {
    const WorkoutTotals totals = workout.totals();
    return QString::number(totals.sets) + " подх. · " + QString::number(totals.reps) + " повт.";
}

/// Calls what the holder holds at the time of the tap: a row that shows another day's entry
/// takes that entry's action. A copy runs, since the action may fill the row anew.
Action calling(const std::shared_ptr<Action>& holder) {
    // The lambda owns a share of the holder, so the action stays reachable however the slot that
    // filled it is moved or dropped. A holder that is still empty, as in a row just built, makes
    // the tap do nothing.
    return [holder] {
        const Action run = *holder;
        if (run)
            run();
    };
}

} // namespace

// Gives the order of the rows: tasks, schedule items and goals sorted by minute, then the workouts
// no task is linked to, then at most one row each for measurements, energy and recovery. `index`
// points into the day's list of that kind, so the entries hold good only for the same unchanged
// day log.
QList<DayAgendaEntry> dayAgendaEntries(const DayLog& day) {
    using Kind = DayAgendaEntry::Kind;
    QList<DayAgendaEntry> timed;
    // A task without a time gets -1 and so comes before one at midnight, which has minute 0.
    for (qsizetype i = 0; i < day.tasks.size(); ++i)
        timed.push_back({Kind::task, day.tasks[i].minute().value_or(-1), i});
    for (qsizetype i = 0; i < day.schedule.size(); ++i)
        timed.push_back({Kind::schedule, day.schedule[i].minute, i});
    // 1440 is one past the last minute of a day (23:59 is 1439), which puts goals after everything
    // that has a time.
    for (qsizetype i = 0; i < day.goals.size(); ++i)
        timed.push_back({Kind::goal, 1440, i});
    // The sort must be stable: entries of equal time keep the order they were added in. With a
    // task and a schedule item both at 480 and a task without a time, the result is the untimed
    // task, the task at 480, then the schedule item.
    std::ranges::stable_sort(timed, {}, &DayAgendaEntry::time);
    QList<DayAgendaEntry> entries = timed;
    // A workout linked to a task already shows through that task's row, with its sets and reps, so
    // it is left out here to avoid listing it twice.
    QSet<QString> linked;
    for (const WorkoutSession& workout : day.links)
        linked.insert(workout.id());
    for (qsizetype i = 0; i < day.sessions.size(); ++i)
        if (!linked.contains(day.sessions[i].id()))
            entries.push_back({Kind::workout, 0, i});
    if (!day.measurements.isEmpty())
        entries.push_back({Kind::measurements});
    if (day.energy)
        entries.push_back({Kind::energy});
    if (day.recovery)
        entries.push_back({Kind::recovery});
    return entries;
}

// Joins the parts that apply with " · ", and is empty when none does. shapeOf and build both test
// for that emptiness to decide whether a row has a details line.
QString taskDetails(const DayLog& day, const DayTask& task) {
    QStringList parts;
    if (task.minute())
        parts << hm(*task.minute());
    // A reminder is mentioned only while the task is still to be done.
    if (task.notify() && !day.complete(task))
        parts << "Уведомление";
    // The result of a linked workout takes the place of the kind's label; without one, the label
    // is left out when the title already says the same.
    if (const auto link = day.links.constFind(task.id()); link != day.links.cend())
        parts << setsAndReps(*link);
    else if (task.title() != labelOf(task.kind()))
        parts << labelOf(task.kind());
    return parts.join(" · ");
}

// The button a task offers on `date`, or none. An empty route is a signal to fill that the button
// starts the task's workout rather than opening a page, so it may be returned only for a task that
// has one.
std::optional<TaskAction> taskAction(const DayTask& task, QDate date, QDate today) {
    const bool future = date > today;
    switch (task.kind()) {
    case TaskKind::workout:
        if (future)
            return std::nullopt;
        if (task.workout())
            return TaskAction{date == today ? "Начать в дневнике" : "Записать в дневник", {}};
        return TaskAction{"К тренировкам", "/workout"};
    // Unlike workouts, measurements and food, this one is offered for future days too.
    case TaskKind::lab:
        return TaskAction{"К анализам", "/analyses"};
    case TaskKind::body:
        return future ? std::nullopt : std::optional(TaskAction{"К замерам", "/measurements"});
    case TaskKind::food:
        return future ? std::nullopt : std::optional(TaskAction{"К питанию", "/energy"});
    case TaskKind::note:
        return std::nullopt;
    }
    return std::nullopt;
}

/// One row and the parts of it that another entry of the same shape fills anew.
struct DayAgenda::Slot {
    /// What decides the row's widgets: its kind and, for a task, which parts it has.
    QString shape;
    // Becomes null when the widget is destroyed, which setDay checks before reuse. The plain
    // pointers below belong to this widget's tree and hold good only as long as it does; those a
    // kind of row does not have stay null.
    QPointer<QWidget> widget;
    Tappable* tile = nullptr;
    TickBox* tick = nullptr;
    Text* title = nullptr;
    Text* details = nullptr;
    Text* note = nullptr;
    Tappable* block = nullptr;
    IconButton* edit = nullptr;
    TextButton* button = nullptr;
    /// What holds `button`, hidden while the task has no action.
    QWidget* action = nullptr;
    Text* subtitle = nullptr;
    // Shared holders, not plain actions: the widgets' callbacks keep the same holder, so a slot
    // can be moved between vectors and filled again without wiring its widgets anew.
    std::shared_ptr<Action> onTap = std::make_shared<Action>();
    std::shared_ptr<Action> onTick = std::make_shared<Action>();
    std::shared_ptr<Action> onEdit = std::make_shared<Action>();
    std::shared_ptr<Action> onButton = std::make_shared<Action>();
};

namespace {

using Kind = DayAgendaEntry::Kind;

// Returns a copy, so that the tap action made from it does not depend on the day log still being
// there.
std::optional<WorkoutSession> linkedWorkout(const DayLog& day, const DayTask& task) {
    const auto link = day.links.constFind(task.id());
    return link != day.links.cend() ? std::optional(*link) : std::nullopt;
}

// Two entries of equal shape can use each other's widgets. Records need only their kind, while a
// task adds its optional parts: one without a linked workout but with a time and a note gives
// "task:tick:details:note".
QString shapeOf(const DayLog& day, const DayAgendaEntry& entry) {
    if (entry.kind != Kind::task)
        return QString::number(int(entry.kind));
    const DayTask& task = day.tasks[entry.index];
    // A link decides this, not completion: a linked task shows a fixed check mark in place of the
    // tick box, which takes other widgets, whereas ticking a box only changes its state.
    QString shape = day.links.contains(task.id()) ? "task:done" : "task:tick";
    if (!taskDetails(day, task).isEmpty())
        shape += ":details";
    if (!task.note().isEmpty())
        shape += ":note";
    // The action's button comes and goes within the row (ticking the task takes it away), so that
    // the tick that had the focus stays.
    return shape;
}

/// The name of the row's widget: the task's or the record's key.
QString keyOf(const DayLog& day, const DayAgendaEntry& entry) {
    // Schedule items share one name, as do goals, so a key can match several rows; setDay then
    // takes the first one left.
    switch (entry.kind) {
    case Kind::task:
        return "agendaTask:" + day.tasks[entry.index].id();
    case Kind::schedule:
        return "agendaSchedule";
    case Kind::goal:
        return "agendaGoal";
    case Kind::workout:
        return "agendaWorkout:" + day.sessions[entry.index].id();
    case Kind::measurements:
        return "agendaMeasurements";
    case Kind::energy:
        return "agendaEnergy";
    case Kind::recovery:
        return "agendaRecovery";
    }
    return {};
}

} // namespace

// Makes the widgets of one row with blank texts and empty holders. Whatever varies between entries
// of the same shape belongs in fill, since a reused row does not come through here again.
DayAgenda::Slot DayAgenda::build(const DayAgendaEntry& entry, const QString& shape,
                                 const Options& options) const {
    const DayLog& day = *options.day;
    Slot slot;
    slot.shape = shape;
    const auto subdued = [] {
        return textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant);
    };
    // A row with a glyph, a title and a line under it; a tap does what the row leads to.
    const auto recordRow = [&](QWidget* leading, bool withSubtitle, bool chevron) {
        // The assignments inside the list record the new texts in the slot as they are placed in
        // the column.
        auto* texts = new Column({slot.title = new Text({}, textTheme().bodyLarge)});
        if (withSubtitle)
            texts->add(slot.subtitle = new Text({}, subdued()));
        auto* row =
            new Row({leading, expanded(texts)}, {.spacing = 14, .padding = {12, 10, 12, 10}});
        if (chevron)
            row->add(new Icon(Icons::chevronRight));
        slot.tile = new Tappable(calling(slot.onTap), row);
        slot.tile->setSurface({.radius = 12});
        slot.widget = slot.tile;
    };
    switch (entry.kind) {
    case Kind::task: {
        const DayTask& task = day.tasks[entry.index];
        QWidget* leading = nullptr;
        if (day.links.contains(task.id())) {
            auto* done = new Icon(Icons::checkCircle, 24, recorded);
            // The icon is centred in a column 48 wide. With the row's spacing of 4 that makes the
            // 52 by which the action button below is indented, so the button lines up with the
            // title block.
            leading = new Row({done}, {.justify = Align::center});
            leading->setFixedWidth(48);
        } else {
            slot.tick = new TickBox(calling(slot.onTick));
            leading = slot.tick;
        }
        auto* texts = new Column({slot.title = new Text({}, textTheme().bodyLarge)});
        if (!taskDetails(day, task).isEmpty()) {
            slot.details = new Text({}, subdued());
            slot.details->setObjectName("taskDetails");
            texts->add(slot.details);
        }
        if (!task.note().isEmpty()) {
            slot.note =
                new Text({}, textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant),
                         {.maxLines = 2});
            texts->add(slot.note);
        }
        slot.block = new Tappable(calling(slot.onTap), padded(texts, {4, 8, 4, 8}));
        slot.block->setSurface({.radius = 12});
        slot.edit = new IconButton(Icons::edit, "Изменить запись", calling(slot.onEdit));
        auto* row =
            new Column({new Row({leading, expanded(slot.block), slot.edit}, {.spacing = 4})});
        // Made for every task, even one without an action, because the shape does not tell the two
        // apart; fill shows or hides it.
        slot.button = new TextButton(QString(), calling(slot.onButton));
        slot.action = padded(new Row({slot.button}), {52, 0, 0, 4});
        row->add(slot.action);
        slot.widget = row;
        break;
    }
    case Kind::schedule: {
        slot.title = new Text({}, textTheme().bodyLarge);
        slot.subtitle = new Text({}, subdued());
        auto* row = new Row({new IllustratedIcon(Glyph::bell, 22, colorScheme().primary),
                             expanded(new Column({slot.title, slot.subtitle}))},
                            {.spacing = 14, .padding = {12, 10, 12, 10}});
        row->setObjectName("agendaSchedule");
        slot.widget = row;
        break;
    }
    case Kind::goal:
        recordRow(new IllustratedIcon(Glyph::flag, 22, colorScheme().primary), true, false);
        break;
    case Kind::workout:
        recordRow(new Icon(Icons::checkCircle, 22, recorded), true, true);
        break;
    case Kind::measurements:
        recordRow(new IllustratedIcon(Glyph::tape, 22, recorded), false, false);
        break;
    case Kind::energy:
        recordRow(new IllustratedIcon(Glyph::nutrition, 22, recorded), false, false);
        break;
    case Kind::recovery:
        recordRow(new IllustratedIcon(Glyph::heart, 22, recorded), false, false);
        break;
    }
    return slot;
}

// Writes everything that may differ between two entries of one shape, including object names and
// actions, since a reused slot still carries those of its former entry. The actions capture copies
// of the task or workout, as a tap comes long after `options` has gone.
void DayAgenda::fill(Slot& slot, const DayAgendaEntry& entry, const Options& options) const {
    const DayLog& day = *options.day;
    const DayAgendaActions& actions = options.actions;
    const QDate date = options.date;
    // The title and the line under it of a record's row, and what a tap on it does.
    const auto record = [&](const QString& title, const QString& subtitle, Action onTap) {
        slot.title->setText(title);
        // Measurements, energy and recovery rows are built without this line, and pass an empty
        // subtitle.
        if (slot.subtitle)
            slot.subtitle->setText(subtitle);
        slot.tile->setObjectName(keyOf(day, entry));
        slot.tile->setAccessibleName(subtitle.isEmpty() ? title : title + ", " + subtitle);
        *slot.onTap = std::move(onTap);
    };
    switch (entry.kind) {
    case Kind::task: {
        const DayTask& task = day.tasks[entry.index];
        const bool complete = day.complete(task);
        const std::optional<WorkoutSession> linked = linkedWorkout(day, task);
        if (slot.tick) {
            slot.tick->setObjectName("taskTick:" + task.id());
            slot.tick->setAccessibleName(task.title());
            slot.tick->setSelected(complete);
            // Kept enabled while a mark is saved, which ignores another: disabled, it would pass
            // the focus on to the title, and the reader would not hear it checked.
            *slot.onTick = [mark = actions.mark, task] { mark(task); };
        }
        slot.title->setText(task.title());
        // Set both ways, as a reused row may still have the colour of a completed task.
        slot.title->setTextStyle(
            textTheme().bodyLarge.withColor(complete ? recorded : colorScheme().onSurface));
        if (slot.details)
            slot.details->setText(taskDetails(day, task));
        if (slot.note)
            slot.note->setText(task.note());
        slot.block->setObjectName("taskOpen:" + task.id());
        slot.block->setAccessibleName(task.title());
        *slot.onTap = [actions, task, linked] {
            if (linked)
                actions.showWorkout(*linked);
            else
                actions.plan(task);
        };
        slot.edit->setObjectName("taskEdit:" + task.id());
        *slot.onEdit = [plan = actions.plan, task] { plan(task); };
        slot.widget->setObjectName(keyOf(day, entry));
        // A completed task offers nothing more to do, whatever its kind.
        const std::optional<TaskAction> action =
            complete ? std::nullopt : taskAction(task, date, options.today);
        // When hidden, the button keeps its former label and action until a later fill gives it
        // new ones.
        if (slot.action)
            slot.action->setVisible(action.has_value());
        if (slot.button && action) {
            slot.button->setLabel(action->label);
            slot.button->setObjectName("taskAction:" + task.id());
            *slot.onButton = [actions, task, action, date] {
                // With an empty route the task has a workout, as taskAction ensures, so it can be
                // dereferenced below.
                if (!action->route.isEmpty()) {
                    actions.open(action->route);
                    return;
                }
                // Read at the tap, not when the row is filled, since the agenda may have been
                // standing for a while.
                const Instant now = platform::service<platform::Clock>().now();
                actions.start(task.workout()->copyWith(
                    {.title = task.title(),
                     .startedAt = workoutStartOn(date, task.minute(), now)}));
            };
        }
        break;
    }
    case Kind::schedule: {
        const DayScheduleEntry& item = day.schedule[entry.index];
        slot.title->setText(item.title);
        slot.subtitle->setText(hm(item.minute) + " · По расписанию");
        break;
    }
    case Kind::goal: {
        const DayGoal& goal = day.goals[entry.index];
        record(goal.title, goal.progress.isEmpty() ? "Срок цели" : "Срок цели · " + goal.progress,
               [open = actions.open] { open("/achievements"); });
        break;
    }
    case Kind::workout: {
        const WorkoutSession& workout = day.sessions[entry.index];
        record(workout.title(), setsAndReps(workout),
               [show = actions.showWorkout, workout] { show(workout); });
        break;
    }
    case Kind::measurements:
        record("Замеры · " + QString::number(day.measurements.size()), {},
               [open = actions.open] { open("/measurements"); });
        break;
    case Kind::energy:
        // The entry exists only if the day has energy data, so the optional can be read directly;
        // the same holds for recovery below.
        record(day.energy->isComplete() ? "День энергии закрыт" : "Записи питания и активности", {},
               [open = actions.open] { open("/energy"); });
        break;
    case Kind::recovery:
        record("Самочувствие · " + QString::number(day.recovery->wellbeing()) + " из 5", {},
               [open = actions.open] { open("/recovery"); });
        break;
    }
}

// setDay comes last because it writes to the heading and hands its children to the body, so both
// must exist by then.
DayAgenda::DayAgenda(const Options& options)
    : Card(nullptr, insets(16)), m_body(new Column({}, {.spacing = 4})) {
    setObjectName("dayAgenda");
    add(expanded(m_body));
    m_heading = new Text({}, textTheme().titleMedium);
    m_heading->setObjectName("agendaHeading");
    m_heading->markAsHeading();
    setDay(options);
}

// Defined here, where Slot is complete, because destroying the vector of slots needs the full
// type.
DayAgenda::~DayAgenda() = default;

// Shows another day, or the same day after a change. `options.day` must not be null, and is read
// only during the call.
void DayAgenda::setDay(const Options& options) {
    const DayLog& day = *options.day;
    std::vector<FlexChild> children = {m_heading};
    if (!day.tasks.isEmpty()) {
        const int done = day.done();
        m_heading->setText("Планы · " + QString::number(done) + " из "
                           + QString::number(day.tasks.size()));
        // The share of the day's tasks done, in the colour of what is recorded.
        if (!m_done)
            m_done = new ShareBar(
                0,
                {.height = 5, .radius = 6, .track = withOpacity(recorded, 0.2), .fill = recorded});
        // The list of tasks is not empty in this branch, so the division is sound: 2 done of 4
        // gives 0.5.
        m_done->setShare(qreal(done) / qreal(day.tasks.size()));
        children.push_back(m_done);
    } else {
        m_heading->setText("Планы и записи");
        // Let go with the rows below.
        m_done = nullptr;
    }

    const QList<DayAgendaEntry> entries = dayAgendaEntries(day);
    std::vector<Slot> rows;
    if (entries.isEmpty()) {
        // Made once and kept while empty days follow each other; the text and the button's action
        // are set anew each time.
        if (!m_empty) {
            m_emptyText =
                new Text({}, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
            m_emptyText->setObjectName("agendaEmpty");
            auto* add =
                new OutlinedButton(Icons::addCircle, "Добавить в календарь", calling(m_emptyAdd));
            add->setObjectName("agendaAdd");
            m_empty = new Column({m_emptyText, new Row({add})}, {.spacing = 4});
        }
        m_emptyText->setText(options.date > options.today
                                 ? "Запланируйте тренировку, сдачу анализов или другое дело"
                                 : "Пока записей нет. Добавьте план или откройте нужный дневник");
        *m_emptyAdd = [plan = options.actions.plan] { plan(std::nullopt); };
        children.push_back(m_empty);
    } else {
        // Each row takes the one shown for the same entry, or else the first of those shown of
        // its shape that no row before it took; but never one that holds the keyboard focus for
        // another entry, whose focus goes as it would go from a row let go.
        std::vector<Slot> shown = std::move(m_slots);
        // The search below reads each widget's name, so slots whose widget has been destroyed must
        // go first.
        std::erase_if(shown, [](const Slot& slot) { return !slot.widget; });
        QWidget* focused = QApplication::focusWidget();
        for (const DayAgendaEntry& entry : entries) {
            const QString shape = shapeOf(day, entry);
            const QString key = keyOf(day, entry);
            auto same = std::ranges::find_if(shown, [&](const Slot& slot) {
                return slot.shape == shape && slot.widget->objectName() == key;
            });
            // With rows A and B shown and C now placed before them, all of one shape, C takes A's
            // row, A takes B's, and B gets a new one. If A's row has the focus, C passes over it
            // and takes B's, and A keeps its own.
            if (same == shown.end()) {
                same = std::ranges::find_if(shown, [&](const Slot& slot) {
                    return slot.shape == shape
                           && !(focused
                                && (slot.widget == focused || slot.widget->isAncestorOf(focused)));
                });
            }
            if (same != shown.end()) {
                rows.push_back(std::move(*same));
                // Taken out at once, so that no two entries get the same widgets.
                shown.erase(same);
            } else {
                rows.push_back(build(entry, shape, options));
            }
            fill(rows.back(), entry, options);
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i > 0) {
                // Row i has divider i - 1 above it, so three rows use two. The list grows by at
                // most one per step, which is enough because i also rises by one; dividers from
                // earlier calls are used first.
                if (m_dividers.size() < i)
                    m_dividers.push_back(new Divider);
                children.push_back(m_dividers[i - 1]);
            }
            children.push_back(rows[i].widget.data());
        }
        if (m_empty) {
            m_empty = nullptr;
            m_emptyText = nullptr;
        }
    }
    // Dividers beyond the rows now shown go with the rest.
    m_dividers.resize(rows.empty() ? 0 : rows.size() - 1);
    m_slots = std::move(rows);
    // Rows that no entry took are absent from `children`, so this call is what takes them off the
    // agenda.
    m_body->setChildren(children);
}

} // namespace veltram
