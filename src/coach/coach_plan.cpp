#include "coach/coach_plan.h"

#include "coach/coach_components.h"
#include "coach/coach_journal_binding.h"
#include "coach/coach_plan_editor.h"
#include "data/browser_records.h"
#include "data/json.h"
#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/icons.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/menu_route.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/route.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "platform/service.h"
#include "programs/training_progress.h"
#include "widgets/confirm_action.h"
#include "widgets/page_layout.h"
#include "workouts/workout_exercise_guide.h"
#include "workouts/workout_format.h"
#include "workouts/workout_guide_button.h"
#include "workouts/workout_views.h"

#include <QPointer>

namespace veltram {

using namespace engine;

namespace {

constexpr auto changedNotice = "Задание изменилось. Откройте его заново";
constexpr auto launchFailedNotice =
    "Не удалось открыть тренировку. Проверьте дневник и повторите попытку";
constexpr auto planChangedNotice = "План изменился. Проверьте задание в кабинете тренера";
constexpr auto checkUnknownNotice = "Тренировка сохранена. Проверьте отметку в кабинете тренера";

QDate today() {
    return QDate::currentDate();
}

QColor doneColour() {
    const ColorScheme& colors = colorScheme();
    return colors.tertiary.isValid() ? colors.tertiary : colors.secondary;
}

QString fullDate(QDate date) {
    return workoutDate(Instant::fromLocal(date, QTime(0, 0)), true);
}

QByteArray contentOf(const CoachTask& task) {
    return encodeJsonUtf8(task.toJson());
}

/// The sets of an exercise as the card lists them: one line for equal sets, else one per set.
QStringList setLines(const WorkoutExercise& exercise) {
    const QList<WorkoutSet>& sets = exercise.sets();
    if (sets.isEmpty())
        return {};
    const WorkoutSet& first = sets.first();
    const bool equal = std::ranges::all_of(sets, [&](const WorkoutSet& set) {
        return set.kg() == first.kg() && set.reps() == first.reps()
               && set.warmup() == first.warmup();
    });
    if (equal)
        return {QString::number(sets.size()) + " подх · " + planSetLabel(exercise, first)};
    QStringList lines;
    for (qsizetype index = 0; index < sets.size(); ++index)
        lines << QString::number(index + 1) + ". " + planSetLabel(exercise, sets[index]);
    return lines;
}

Task<bool> confirmTask(QWidget* context, CoachTask task, bool afterSession, bool coach) {
    QString title;
    QString action;
    QStringList text{"«" + task.title + "» · " + fullDate(task.date)};
    if (coach) {
        title = task.done ? "Удалить выполненное задание?" : "Удалить задание?";
        action = "Удалить";
        text << "Задание исчезнет у вас и у спортсмена. Счётчик выполнения плана изменится. "
                "Записи в дневнике сохранятся.";
    } else if (!task.done) {
        title = "Отметить выполнение?";
        action = "Отметить";
        text << QString(afterSession ? "Тренировка сохранена в дневнике. " : "")
                    + "Тренер увидит отметку о выполнении. Подробности из дневника можно "
                      "отправить отдельно в отчёте.";
    } else {
        title = "Снять отметку?";
        action = "Снять";
        text << "Тренер увидит задание снова в плане. Изменения не затронут дневник.";
    }
    const Task<bool> asking = confirmAction(context, {.title = title,
                                                      .text = text.join("\n\n"),
                                                      .action = action,
                                                      .confirmKey = "coachConfirmTask",
                                                      .destructive = coach});
    co_return co_await asking;
}

bool onCurrentRoute(const QWidget* context) {
    const Route* route = context ? Route::of(context) : nullptr;
    return route && route->isCurrent();
}

/// The progress store that a launch hands the workout editor: the task's own workout sets
/// `marked` and stores nothing; any other program day is marked as the program progress does.
Task<> markCompletion(WorkoutSource own, std::shared_ptr<bool> marked, QString programId,
                      QString dayId) {
    if (programId == own.programId && dayId == own.dayId) {
        *marked = true;
        co_return;
    }
    const TrainingProgressStore progress;
    co_await progress.mark(programId, dayId, true);
}

} // namespace

bool CoachAssignment::valid() const {
    return api.valid() && activeRecordScope() == followUp.scope;
}

Task<> finishCoachAssignment(CoachAssignment assignment, QWidget* context, WorkoutSession saved) {
    const QPointer<QWidget> screen(context);
    const PlanFollowUp what = assignment.followUp;
    const std::optional<WorkoutSource>& source = saved.source();
    const auto usable = [&] { return screen && assignment.valid() && onCurrentRoute(screen); };
    if (!usable() || !source || source->programId != planProgramId(what.roomId)
        || source->dayId != what.fingerprint || !saved.finishedAt())
        co_return;

    std::optional<CoachRoom> room;
    try {
        room = co_await assignment.api.open(what.roomId, CoachRole::athlete);
    } catch (const Error&) {
    }
    if (!usable())
        co_return;
    if (!room) {
        coachNotice(screen, checkUnknownNotice);
        co_return;
    }
    const auto same = [&](const CoachTask& task) { return task.id == what.taskId; };
    const auto found = std::ranges::find_if(room->tasks, same);
    const bool single = std::ranges::count_if(room->tasks, same) == 1;
    if (room->revision != what.revision || !single || found->done
        || planTaskFingerprint(*found) != what.fingerprint) {
        coachNotice(screen, planChangedNotice);
        co_return;
    }
    const CoachTask task = *found;
    const bool confirmed = co_await confirmTask(screen, task, true, false);
    if (!confirmed || !usable())
        co_return;
    Json payload = Json::object();
    payload["taskId"] = task.id;
    payload["done"] = true;
    bool sent = false;
    try {
        const Task<CoachRoom> sending = assignment.api.update(*room, "check", payload);
        co_await sending;
        sent = true;
    } catch (const Error&) {
    }
    if (!sent && usable())
        coachNotice(screen, checkUnknownNotice);
}

QString planDateLabel(QDate date, QDate today) {
    return workoutDate(Instant::fromLocal(date, QTime(0, 0)), date.year() != today.year());
}

CoachPlan::CoachPlan(const CoachRoom& room, CoachApi api, CoachSend send, bool busy)
    : m_room(room), m_api(std::move(api)), m_send(std::move(send)), m_id(room.id), m_busy(busy) {
    setObjectName("coachPlan");
    rebuild();
}

void CoachPlan::setRoom(const CoachRoom& room) {
    m_room = room;
    rebuild();
}

void CoachPlan::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    rebuild();
}

bool CoachPlan::current(const std::optional<CoachTask>& task) {
    if (m_room.id != m_id || m_busy)
        return false;
    if (!task)
        return true;
    const auto now = std::ranges::find(m_room.tasks, task->id, &CoachTask::id);
    if (now != m_room.tasks.end() && now->done == task->done && contentOf(*now) == contentOf(*task))
        return true;
    coachNotice(this, changedNotice);
    return false;
}

void CoachPlan::rebuild() {
    clear();
    const QDate now = today();
    QList<CoachTask> open;
    QList<CoachTask> done;
    for (const CoachTask& task : m_room.tasks)
        (task.done ? done : open).append(task);
    const auto late =
        std::ranges::count_if(open, [&](const CoachTask& task) { return task.date < now; });
    const QPointer self(this);

    if (!m_room.tasks.isEmpty()) {
        auto* summary = new Text("Выполнено " + QString::number(done.size()) + " из "
                                     + QString::number(m_room.tasks.size()),
                                 textTheme().titleMedium);
        summary->setObjectName("coachPlanSummary");
        auto* bar = new LinearProgressIndicator(qreal(done.size()) / m_room.tasks.size(), 7);
        bar->setAccessibleName("Выполнение плана");
        bar->setColor(doneColour());
        add(summary);
        add(bar);
        if (late > 0) {
            auto* overdue = new Text("Просрочено · " + QString::number(late),
                                     textTheme().bodyMedium.withColor(colorScheme().error));
            overdue->setObjectName("coachPlanLate");
            add(overdue);
        }
    } else {
        auto* empty = new Text(coach() ? "Добавьте тренировку с упражнениями или дайте спортсмену "
                                         "задание на выбранную дату."
                                       : "Здесь появятся задания и тренировки от вашего тренера",
                               textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
        empty->setObjectName("coachPlanSummary");
        add(empty);
    }

    const bool full = m_room.tasks.size() >= PlanLimits::tasks;
    auto* controls = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    if (coach() && !full) {
        auto* add = new FilledButton(Icons::addCircle, "Добавить задание", [self] {
            if (self)
                spawn(self->edit(std::nullopt));
        });
        add->setObjectName("coachNewTask");
        add->setEnabled(!blocked());
        controls->add(add);
    }
    const bool listDone = open.isEmpty() || (m_doneChosen && !done.isEmpty());
    if (!done.isEmpty() && !open.isEmpty()) {
        const auto chip = [&](bool chooseDone, const QString& label, const QString& key) {
            auto* chip = new Chip({.label = label,
                                   .onTap =
                                       [self, chooseDone] {
                                           if (!self)
                                               return;
                                           self->m_doneChosen = chooseDone;
                                           self->m_shown = pageSize;
                                           self->rebuild();
                                       },
                                   .selected = listDone == chooseDone,
                                   .showCheckmark = false});
            chip->setObjectName(key);
            controls->add(chip);
        };
        chip(false, "В плане · " + QString::number(open.size()), "coachPlanOpen");
        chip(true, "Готово · " + QString::number(done.size()), "coachPlanDone");
    }
    add(controls);
    if (coach() && full)
        add(new Text("В плане 250 заданий. Освободите место, удалив ненужное задание.",
                     textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant)));

    QList<CoachTask> listed = listDone ? done : open;
    std::ranges::stable_sort(listed, [listDone](const CoachTask& a, const CoachTask& b) {
        return listDone ? a.date > b.date : a.date < b.date;
    });
    for (qsizetype index = 0; index < listed.size() && index < m_shown; ++index)
        add(taskCard(listed[index]));
    if (listed.size() > m_shown) {
        auto* more = new TextButton("Показать ещё", [self] {
            if (!self)
                return;
            self->m_shown += pageSize;
            self->rebuild();
        });
        more->setObjectName("coachPlanMore");
        add(more);
    }
}

QWidget* CoachPlan::taskCard(const CoachTask& task) {
    const QDate now = today();
    const ColorScheme& colors = colorScheme();
    const QPointer self(this);
    const QString date = planDateLabel(task.date, now);
    StatusBadge* badge = nullptr;
    if (task.done)
        badge = new StatusBadge("Выполнено · " + date, Icons::checkCircle, doneColour());
    else if (task.date < now)
        badge = new StatusBadge("Просрочено · " + date, Icons::clock, colors.error);
    else if (task.date == now)
        badge = new StatusBadge("Сегодня · " + date, Icons::calendar, colors.primary);
    else
        badge = new StatusBadge(date, Icons::calendar, colors.secondary);
    auto* head = new Row({badge}, {.spacing = 8});
    if (coach()) {
        const auto anchor = std::make_shared<QPointer<QWidget>>();
        auto* menu =
            new IconButton(Icons::moreHorizontal, "Действия с заданием", [self, task, anchor] {
                if (self && *anchor)
                    self->openMenu(task, *anchor);
            });
        *anchor = menu;
        menu->setObjectName("coachTaskMenu");
        menu->setEnabled(!blocked());
        head->add(expanded(new QWidget));
        head->add(menu);
    }
    auto* card = new Column({head, new Text(task.title, textTheme().titleLarge)}, {.spacing = 8});
    if (!task.description.isEmpty())
        card->add(new Text(task.description, textTheme().bodyMedium));
    if (!task.exercises.isEmpty()) {
        qsizetype sets = 0;
        for (const WorkoutExercise& exercise : task.exercises)
            sets += exercise.sets().size();
        const bool unfolded = m_unfolded == task.id;
        auto* fold = new Tappable(
            [self, id = task.id] {
                if (!self)
                    return;
                self->m_unfolded =
                    self->m_unfolded == id ? std::nullopt : std::optional<QString>(id);
                self->rebuild();
            },
            new Row({expanded(new Text("Упражнений · " + QString::number(task.exercises.size())
                                           + "    Подходов · " + QString::number(sets),
                                       textTheme().bodyMedium.withColor(colors.primary))),
                     new Icon(unfolded ? Icons::arrowUp : Icons::arrowDown, 20)},
                    {.spacing = 8}));
        fold->setObjectName("coachTaskFold");
        fold->setMinimumHeight(48);
        card->add(fold);
        if (unfolded) {
            for (const WorkoutExercise& exercise : task.exercises) {
                auto* lines =
                    new Column({new Text(workoutExerciseTitle(exercise), textTheme().titleSmall)},
                               {.spacing = 2});
                for (const QString& line : setLines(exercise))
                    lines->add(new Text(line, textTheme().bodyMedium));
                if (exercise.restSeconds())
                    lines->add(new Text("Пауза между повторами · "
                                            + QString::number(*exercise.restSeconds()) + " с",
                                        textTheme().bodySmall));
                QWidget* guide = makeWorkoutExerciseGuideButton(exercise, {.thumbnailOnly = true});
                card->add(guide ? new Row({guide, expanded(lines)}, {.spacing = 12})
                                : static_cast<QWidget*>(lines));
            }
        }
    }
    if (!coach()) {
        auto* actions = new Wrap({}, {.spacing = 8, .runSpacing = 8});
        const auto button = [&](Button* made, const QString& key) {
            made->setObjectName(key);
            made->setEnabled(!blocked());
            actions->add(made);
        };
        const auto check = [self, task] {
            if (self)
                spawn(self->act(task));
        };
        if (task.done)
            button(new OutlinedButton("Снять отметку", check), "coachUncheckTask");
        else if (task.exercises.isEmpty())
            button(new FilledButton("Выполнено", check), "coachCheckTask");
        else {
            button(new FilledButton("Открыть в дневнике",
                                    [self, task] {
                                        if (self)
                                            spawn(self->launch(task));
                                    }),
                   "coachLaunchTask");
            button(new OutlinedButton("Отметить вручную", check), "coachCheckTask");
        }
        card->add(actions);
    }
    auto* surface = new SurfaceCard(card);
    surface->setObjectName("coachTask-" + task.id);
    return surface;
}

void CoachPlan::openMenu(const CoachTask& task, QWidget* anchor) {
    if (blocked() || !coach())
        return;
    const bool canRepeat = m_room.tasks.size() < PlanLimits::tasks;
    const TypedRoute<QString> menu =
        showMenu<QString>(anchor, [task, canRepeat](const TypedRoute<QString>& route) {
            auto* entries = new Column({}, {.padding = insets(0, 8)});
            const auto entry = [&](const QString& value, const QString& title) {
                auto* tile = new ListTile({.title = title, .onTap = route.closing(value)});
                tile->setObjectName("coachTask-" + value);
                entries->add(tile);
            };
            if (!task.done)
                entry("edit", "Изменить");
            if (canRepeat)
                entry("repeat", "Повторить на другую дату");
            entry("remove", "Удалить");
            return entries;
        });
    spawn([](TypedRoute<QString> chosen, QPointer<CoachPlan> plan, CoachTask task) -> Task<> {
        const std::optional<QString> value = co_await guarded(plan, chosen.result());
        if (!value)
            co_return;
        if (*value == u"edit")
            co_await plan->edit(task);
        else if (*value == u"repeat")
            co_await plan->edit(task, true);
        else if (*value == u"remove")
            co_await plan->act(task);
    }(menu, QPointer(this), task));
}

Task<> CoachPlan::act(CoachTask task, bool afterSession) {
    if (!current(task) || !m_api.valid())
        co_return;
    const qint64 revision = m_room.revision;
    const CoachRole role = m_room.role;
    const bool confirmed = co_await guarded(this, confirmTask(this, task, afterSession, coach()));
    if (!confirmed || !current(task) || !m_api.valid() || m_room.role != role
        || m_room.revision != revision)
        co_return;
    Json payload = Json::object();
    payload["taskId"] = task.id;
    if (role == CoachRole::coach) {
        co_await m_send("removeTask", payload);
    } else {
        payload["done"] = !task.done;
        co_await m_send("check", payload);
    }
}

Task<> CoachPlan::edit(std::optional<CoachTask> task, bool copy) {
    if (blocked() || !coach())
        co_return;
    if (task && task->done && !copy)
        co_return;
    // What must still hold when the editor saves: the task it was given, unchanged.
    const std::optional<CoachTask> base = task;
    CoachTask edited;
    if (!task) {
        edited.date = today();
    } else if (copy) {
        edited = {.title = task->title,
                  .description = task->description,
                  .date = repeatedPlanDate(task->date),
                  .exercises = task->exercises};
    } else {
        edited = *task;
    }
    // The editor saves through the plan only while it is there to tell.
    const QPointer self(this);
    const PlanSave save = [self, base](CoachTask built) -> Task<bool> {
        if (!self || !self->current(base) || !self->coach())
            co_return false;
        Json payload = Json::object();
        payload["task"] = built.toJson();
        co_return co_await self->m_send("task", payload);
    };
    const std::optional<bool> saved =
        co_await guarded(this, openPlanEditor(this, edited, m_room.name, save));
    if (saved.value_or(false)) {
        m_doneChosen = false;
        m_shown = pageSize;
        rebuild();
    }
}

Task<> CoachPlan::launch(CoachTask task) {
    if (blocked() || coach() || task.done || !current(task))
        co_return;
    // The task comes from another user's device: it must fit a workout before it becomes a draft.
    if (const std::optional<QString> problem = planTaskWorkoutProblem(task)) {
        coachNotice(this, *problem);
        co_return;
    }
    const WorkoutSession workout = planTaskWorkout(task, m_id);
    const WorkoutSource source = *workout.source();
    const auto marked = std::make_shared<bool>(false);
    const qint64 revision = m_room.revision;
    const CoachApi api = m_api;
    const QString roomId = m_id;
    m_launching = true;
    rebuild();

    const auto still = [&] { return !coach() && m_room.revision == revision && api.valid(); };
    bool failed = false;
    try {
        const Task<bool> preparing = prepareCoachJournals(this);
        const bool prepared = co_await guarded(this, preparing);
        if (prepared && current(task) && still()) {
            const PlanFollowUp followUp{.roomId = roomId,
                                        .taskId = task.id,
                                        .fingerprint = source.dayId,
                                        .revision = revision,
                                        .scope = activeRecordScope(),
                                        .accountId = api.backend().accountId().value_or(QString())};
            const CoachAssignment assignment{api, followUp};
            WorkoutLaunch launch;
            launch.markDay = [source, marked](QString programId, QString dayId) {
                return markCompletion(source, marked, std::move(programId), std::move(dayId));
            };
            launch.onResumeFinish = [assignment](QWidget* context, WorkoutSession saved) {
                return finishCoachAssignment(assignment, context, std::move(saved));
            };
            launch.followUp = followUp.toJson();
            const Task<> recording =
                platform::service<WorkoutViews>().record(this, workout, std::move(launch));
            co_await guarded(this, recording);
        }
    } catch (const Error&) {
        failed = true;
    }
    if (failed)
        coachNotice(this, launchFailedNotice);
    m_launching = false;
    rebuild();
    if (*marked && still() && onCurrentRoute(this))
        co_await act(task, true);
}

} // namespace veltram
