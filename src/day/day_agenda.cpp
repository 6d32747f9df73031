#include "day/day_agenda.h"

#include "data/calendar_dates.h"
#include "day/day_picker.h"
#include "engine/ui/buttons.h"
#include "engine/ui/flex.h"
#include "engine/ui/icons.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/tick_box.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace veltram {
namespace {

using namespace engine;

const QColor recorded(DayPicker::recordsColor);

QString setsAndReps(const WorkoutSession& workout) {
    const WorkoutTotals totals = workout.totals();
    return QString::number(totals.sets) + " подх. · " + QString::number(totals.reps) + " повт.";
}

/// The share of the day's tasks done, in the colour of what is recorded.
class DoneBar : public QWidget {
public:
    explicit DoneBar(qreal share) : m_share(share) {
        setFixedHeight(5);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor track = recorded;
        track.setAlphaF(0.2);
        painter.setBrush(track);
        painter.drawRoundedRect(rect(), 6, 6);
        painter.setBrush(recorded);
        painter.drawRoundedRect(QRectF(0, 0, width() * m_share, height()), 6, 6);
    }

private:
    qreal m_share;
};

/// A row with a glyph, a title and a line under it; a tap does what the row leads to.
QWidget* recordRow(QWidget* leading, const QString& title, const QString& subtitle,
                   std::function<void()> onTap, const QString& key, bool chevron = false) {
    auto* texts = new Column({new Text(title, textTheme().bodyLarge)});
    if (!subtitle.isEmpty())
        texts->add(
            new Text(subtitle, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant)));
    auto* row = new Row({leading, expanded(texts)}, {.spacing = 14, .padding = {12, 10, 12, 10}});
    if (chevron)
        row->add(new Icon(Icons::chevronRight));
    auto* tile = new Tappable(std::move(onTap), row);
    tile->setObjectName(key);
    tile->setSurface({.radius = 12});
    tile->setAccessibleName(subtitle.isEmpty() ? title : title + ", " + subtitle);
    return tile;
}

} // namespace

QList<DayAgendaEntry> dayAgendaEntries(const DayLog& day) {
    using Kind = DayAgendaEntry::Kind;
    QList<DayAgendaEntry> timed;
    for (qsizetype i = 0; i < day.tasks.size(); ++i)
        timed.push_back({Kind::task, day.tasks[i].minute().value_or(-1), i});
    for (qsizetype i = 0; i < day.schedule.size(); ++i)
        timed.push_back({Kind::schedule, day.schedule[i].minute, i});
    for (qsizetype i = 0; i < day.goals.size(); ++i)
        timed.push_back({Kind::goal, 1440, i});
    std::ranges::stable_sort(timed, {}, &DayAgendaEntry::time);
    QList<DayAgendaEntry> entries = timed;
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

QString taskDetails(const DayLog& day, const DayTask& task) {
    QStringList parts;
    if (task.minute())
        parts << hm(*task.minute());
    if (task.notify() && !day.complete(task))
        parts << "Уведомление";
    if (const auto link = day.links.constFind(task.id()); link != day.links.cend())
        parts << setsAndReps(*link);
    else if (task.title() != labelOf(task.kind()))
        parts << labelOf(task.kind());
    return parts.join(" · ");
}

std::optional<TaskAction> taskAction(const DayTask& task, QDate date, QDate today) {
    const bool future = date > today;
    switch (task.kind()) {
    case TaskKind::workout:
        if (future)
            return std::nullopt;
        if (task.workout())
            return TaskAction{date == today ? "Начать в дневнике" : "Записать в дневник", {}};
        return TaskAction{"К тренировкам", "/workout"};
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

namespace {

QWidget* agendaBody(const DayAgenda::Options& options) {
    auto* body = new Column({}, {.spacing = 4});
    const DayLog& day = *options.day;
    const DayAgendaActions& actions = options.actions;
    const QDate date = options.date;

    if (!day.tasks.isEmpty()) {
        const int done = day.done();
        auto* heading = new Text("Планы · " + QString::number(done) + " из "
                                     + QString::number(day.tasks.size()),
                                 textTheme().titleMedium);
        heading->setObjectName("agendaHeading");
        heading->markAsHeading();
        body->add(heading);
        body->add(new DoneBar(qreal(done) / qreal(day.tasks.size())));
    } else {
        auto* heading = new Text("Планы и записи", textTheme().titleMedium);
        heading->setObjectName("agendaHeading");
        heading->markAsHeading();
        body->add(heading);
    }

    const QList<DayAgendaEntry> entries = dayAgendaEntries(day);
    if (entries.isEmpty()) {
        auto* empty = new Text(date > options.today
                                   ? "Запланируйте тренировку, сдачу анализов или другое дело"
                                   : "Пока записей нет. Добавьте план или откройте нужный дневник",
                               textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
        empty->setObjectName("agendaEmpty");
        auto* add = new OutlinedButton(Icons::addCircle, "Добавить в календарь",
                                       [plan = actions.plan] { plan(std::nullopt); });
        add->setObjectName("agendaAdd");
        body->add(empty);
        body->add(new Row({add}));
        return body;
    }

    bool first = true;
    for (const DayAgendaEntry& entry : entries) {
        if (!first)
            body->add(new Divider);
        first = false;
        using Kind = DayAgendaEntry::Kind;
        switch (entry.kind) {
        case Kind::task: {
            const DayTask& task = day.tasks[entry.index];
            const bool complete = day.complete(task);
            const auto link = day.links.constFind(task.id());
            const std::optional<WorkoutSession> linked =
                link != day.links.cend() ? std::optional(*link) : std::nullopt;
            QWidget* leading = nullptr;
            if (linked) {
                auto* done = new Icon(Icons::checkCircle, 24, recorded);
                leading = new Row({done}, {.justify = Align::center});
                leading->setFixedWidth(48);
            } else {
                auto* tick = new TickBox([mark = actions.mark, task] { mark(task); });
                tick->setObjectName("taskTick:" + task.id());
                tick->setAccessibleName(task.title());
                tick->setSelected(complete);
                tick->setEnabled(!options.busy);
                leading = tick;
            }
            auto* texts = new Column(
                {new Text(task.title(), textTheme().bodyLarge.withColor(
                                            complete ? recorded : colorScheme().onSurface))});
            if (const QString details = taskDetails(day, task); !details.isEmpty()) {
                auto* line = new Text(
                    details, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
                line->setObjectName("taskDetails");
                texts->add(line);
            }
            if (!task.note().isEmpty())
                texts->add(new Text(task.note(),
                                    textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant),
                                    {.maxLines = 2}));
            auto* block = new Tappable(
                [actions, task, linked] {
                    if (linked)
                        actions.showWorkout(*linked);
                    else
                        actions.plan(task);
                },
                padded(texts, {4, 8, 4, 8}));
            block->setObjectName("taskOpen:" + task.id());
            block->setSurface({.radius = 12});
            block->setAccessibleName(task.title());
            auto* edit = new IconButton(Icons::edit, "Изменить запись",
                                        [plan = actions.plan, task] { plan(task); });
            edit->setObjectName("taskEdit:" + task.id());
            auto* row = new Column({new Row({leading, expanded(block), edit}, {.spacing = 4})});
            row->setObjectName("agendaTask:" + task.id());
            if (!complete) {
                if (const std::optional<TaskAction> action =
                        taskAction(task, date, options.today)) {
                    auto* button = new TextButton(action->label, [actions, task, action, date] {
                        if (!action->route.isEmpty()) {
                            actions.open(action->route);
                            return;
                        }
                        const Instant now = platform::service<platform::Clock>().now();
                        actions.start(task.workout()->copyWith(
                            {.title = task.title(),
                             .startedAt = workoutStartOn(date, task.minute(), now)}));
                    });
                    button->setObjectName("taskAction:" + task.id());
                    row->add(padded(new Row({button}), {52, 0, 0, 4}));
                }
            }
            body->add(row);
            break;
        }
        case Kind::schedule: {
            const DayScheduleEntry& item = day.schedule[entry.index];
            auto* row =
                new Row({new IllustratedIcon(Glyph::bell, 22, colorScheme().primary),
                         expanded(new Column({new Text(item.title, textTheme().bodyLarge),
                                              new Text(hm(item.minute) + " · По расписанию",
                                                       textTheme().bodyMedium.withColor(
                                                           colorScheme().onSurfaceVariant))}))},
                        {.spacing = 14, .padding = {12, 10, 12, 10}});
            row->setObjectName("agendaSchedule");
            body->add(row);
            break;
        }
        case Kind::goal: {
            const DayGoal& goal = day.goals[entry.index];
            body->add(recordRow(
                new IllustratedIcon(Glyph::flag, 22, colorScheme().primary), goal.title,
                goal.progress.isEmpty() ? "Срок цели" : "Срок цели · " + goal.progress,
                [open = actions.open] { open("/achievements"); }, "agendaGoal"));
            break;
        }
        case Kind::workout: {
            const WorkoutSession& workout = day.sessions[entry.index];
            auto* row = recordRow(
                new Icon(Icons::checkCircle, 22, recorded), workout.title(), setsAndReps(workout),
                [show = actions.showWorkout, workout] { show(workout); },
                "agendaWorkout:" + workout.id(), true);
            body->add(row);
            break;
        }
        case Kind::measurements:
            body->add(recordRow(
                new IllustratedIcon(Glyph::tape, 22, recorded),
                "Замеры · " + QString::number(day.measurements.size()), {},
                [open = actions.open] { open("/measurements"); }, "agendaMeasurements"));
            break;
        case Kind::energy:
            body->add(recordRow(
                new IllustratedIcon(Glyph::nutrition, 22, recorded),
                day.energy->isComplete() ? "День энергии закрыт" : "Записи питания и активности",
                {}, [open = actions.open] { open("/energy"); }, "agendaEnergy"));
            break;
        case Kind::recovery:
            body->add(recordRow(
                new IllustratedIcon(Glyph::heart, 22, recorded),
                "Самочувствие · " + QString::number(day.recovery->wellbeing()) + " из 5", {},
                [open = actions.open] { open("/recovery"); }, "agendaRecovery"));
            break;
        }
    }
    return body;
}

} // namespace

DayAgenda::DayAgenda(const Options& options) : Card(agendaBody(options), insets(16)) {
    setObjectName("dayAgenda");
}

} // namespace veltram
