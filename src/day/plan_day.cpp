/*
 * Shows the form that adds, changes or removes one calendar task, and tells the calling page how
 * it ended. planDay pushes the form as a route and waits for its outcome; the form keeps the
 * user's choices in its members, and save() builds a task from them and hands it to store(), which
 * writes it and closes the route. The outcome then comes back to planDay, which shows a snack bar
 * or, after a removal, offers an undo. The profile active when the form opened is remembered, and
 * is compared again before the form writes or sets a list aside.
 */
#include "day/plan_day.h"

#include "data/browser_records.h"
#include "data/calendar_dates.h"
#include "data/text.h"
#include "engine/runtime/errors.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/chip.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/plain_text_field.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text_field.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "scopes/privacy.h"
#include "widgets/calendar_day_picker.h"
#include "widgets/confirm_action.h"
#include "widgets/damaged_journal.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/journal_undo.h"
#include "widgets/page_layout.h"
#include "widgets/reminder_settings_offer.h"
#include "widgets/time_picker.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

/// What the form ends with: the message to show, and whether the task was removed.
struct TaskOutcome {
    // Already worded for the user by store(); planDay shows it unchanged.
    QString message;
    // Set when the edited task was taken out of the calendar, which makes planDay offer an undo
    // instead of a plain message.
    bool removed = false;
};

// The form page. With a task to edit, the initial values come from that task, and the day, kind,
// title, note and workout passed beside it are ignored; without one they prefill a new task.
class TaskForm : public Column {
public:
    // The initializers read m_edit, so it has to stay declared before the members set from it.
    // Only the edit is moved out of the options, so title and note can still be read further down.
    TaskForm(const TypedRoute<TaskOutcome>& route, QDate day, PlanDayOptions options)
        : m_route(route), m_edit(std::move(options.edit)), m_date(m_edit ? m_edit->day() : day),
          m_kind(m_edit ? m_edit->kind() : options.kind),
          m_minute(m_edit ? m_edit->minute() : std::nullopt), m_notify(m_edit && m_edit->notify()),
          m_plan(m_edit ? m_edit->workout() : options.workout), m_scope(activeRecordScope()) {
        setObjectName("taskForm");
        const QPointer<QWidget> self(this);
        // The navigator is looked up at the press, so the button does nothing when the form is
        // gone or sits in no navigator.
        auto* back = new IconButton(Icons::arrowBack, "Назад", [self] {
            if (Navigator* navigator = self ? Navigator::of(self) : nullptr)
                navigator->maybePop();
        });
        add(new SensitiveAppBar(
            {.leading = back, .title = m_edit ? "Изменить запись" : "Добавить в календарь"}));

        // A task that carries a workout shows a summary in place of the kind chips, so its kind
        // stays the one it came with and m_kinds stays empty.
        QWidget* kinds = nullptr;
        if (m_plan) {
            kinds = new Text("План из программы · " + QString::number(m_plan->exercises().size())
                                 + " упр.\nСохраняется текущий вариант занятия",
                             textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
            kinds->setObjectName("taskPlan");
        } else {
            auto* chips = new Wrap({}, {.spacing = 8, .runSpacing = 8});
            for (const TaskKind kind : enumValues<TaskKind>()) {
                auto* chip =
                    new Chip({.label = labelOf(kind), .onTap = [this, kind] { choose(kind); }});
                chip->setObjectName("taskKind:" + enumName(kind));
                m_kinds.push_back({kind, chip});
                chips->add(chip);
            }
            kinds = chips;
        }
        m_title =
            new TextField({.label = "Название", .text = m_edit ? m_edit->title() : options.title});
        m_title->setObjectName("taskTitle");
        // QLineEdit also cuts text it already holds, so a prefilled title longer than the limit is
        // shortened here.
        m_title->editor()->setMaxLength(DayTask::titleLimit);
        m_dateButton = new OutlinedButton(new IllustratedIcon(Glyph::calendar, 18),
                                          dayLabel(m_date), [this] { spawn(pickDate()); });
        m_dateButton->setObjectName("taskDate");
        m_timeButton = new OutlinedButton(new IllustratedIcon(Glyph::clock, 18), {},
                                          [this] { spawn(pickTime()); });
        m_timeButton->setObjectName("taskTime");
        // Clearing the time switches the notification off too; picking a time afterwards leaves it
        // off.
        m_clearTime = new IconButton(Icons::close, "Убрать время", [this] {
            m_minute.reset();
            m_notify = false;
            showTime();
        });
        m_clearTime->setObjectName("taskClearTime");
        m_moved = new Text("На новой дате дело снова будет в планах",
                           textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant));
        m_moved->setObjectName("taskMovedHint");
        m_note =
            new CharacterLimitedEdit(DayTask::noteLimit, m_edit ? m_edit->note() : options.note);
        m_note->setObjectName("taskNote");
        m_note->setAccessibleName("Заметка или список");
        // Tab moves on to the next control instead of typing a tab into the note, so the keyboard
        // can leave the field.
        m_note->setTabChangesFocus(true);
        m_note->setFrameShape(QFrame::NoFrame);
        m_note->setMinimumHeight(3 * 24 + 16);
        m_note->setMaximumHeight(9 * 24 + 16);
        m_message = new Text({}, textTheme().bodyMedium.withColor(colorScheme().error));
        m_message->setObjectName("taskMessage");
        m_message->hide();
        // Stays hidden until a save meets a stored list that cannot be read.
        m_aside = damagedCalendarOffer([this] { spawn(setDamagedAside()); });
        m_aside->hide();
        m_save = new FilledButton(Icons::check, "Сохранить", [this] { spawn(save(false)); });
        m_save->setObjectName("taskSave");
        auto* actions = new Row({m_save}, {.spacing = 8});
        // Removal is offered only for an existing task, so save(true) has an m_edit to remove.
        if (m_edit) {
            auto* remove = new TextButton(Icons::deleteOutline, "Удалить из календаря",
                                          [this] { spawn(save(true)); });
            remove->setObjectName("taskRemove");
            actions->add(remove);
        }
        auto* content = new Column(
            {kinds, m_title,
             new Wrap({m_dateButton, new Row({m_timeButton, m_clearTime})},
                      {.spacing = 8, .runSpacing = 8}),
             m_moved,
             new Text("Время будет видно в календаре. Системные уведомления доступны в "
                      "приложении для Android",
                      textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)),
             new Column(
                 {new Text("Заметка или список",
                           textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)),
                  new Card(m_note, insets(4), {.radius = 8, .border = {colorScheme().outline}})},
                 {.spacing = 6}),
             m_message, m_aside, actions,
             new Text("Планы хранятся на этом устройстве. Отметка в календаре не создаёт запись в "
                      "дневнике.",
                      textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant))},
            {.spacing = 16});
        add(expanded(new PageLayout(content, 620, Qt::AlignHCenter)));
        // These three fill labels, selection and visibility from the members, and touch widgets
        // made above, so they come last.
        choose(m_kind);
        showTime();
        showDate();
    }

private:
    // Selects exactly the chip of this kind. The placeholder shows the kind's label because
    // built() uses that label for a title left blank.
    void choose(TaskKind kind) {
        m_kind = kind;
        for (const auto& [each, chip] : m_kinds)
            chip->setSelected(each == kind);
        m_title->setPlaceholder(labelOf(kind));
    }

    void showTime() {
        m_timeButton->setLabel(m_minute ? hm(*m_minute) : "Указать время");
        m_clearTime->setVisible(m_minute.has_value());
    }

    // The hint appears only for a done task whose date differs from the stored one, the case in
    // which built() clears the done mark. Done on 3 May and moved to 4 May shows it; choosing 3
    // May again hides it and the mark is kept.
    void showDate() {
        m_dateButton->setLabel(dayLabel(m_date));
        m_moved->setVisible(m_edit && m_edit->done() && m_edit->day() != m_date);
    }

    Task<> pickDate() {
        CalendarDayOptions options{.initial = m_date,
                                   .first = QDate(2000, 1, 1),
                                   .last = QDate(2100, 12, 31),
                                   .calendarKey = "taskDatePicker",
                                   .chooseKey = "taskDateChoose"};
        const std::optional<QDate> chosen =
            co_await guarded(this, pickCalendarDay(this, std::move(options)));
        // A closed picker leaves the date and the hint as they were.
        if (!chosen)
            co_return;
        m_date = *chosen;
        showDate();
    }

    Task<> pickTime() {
        // Opens at the stored time, 570 giving 9:30, or else an hour from now in local time. QTime
        // wraps at midnight, so 23:30 suggests 00:30, and the chosen date does not move with it.
        const QTime selected =
            m_minute ? QTime(*m_minute / 60, *m_minute % 60)
                     : (platform::service<platform::Clock>().now().toLocal().time().addSecs(3600));
        // Drops the seconds, which the current time brings along.
        const QTime start(selected.hour(), selected.minute());
        // Qualified because this member function hides the free function of the same name.
        const Task<std::optional<QTime>> picker = veltram::pickTime(this, start);
        const std::optional<QTime> chosen = co_await guarded(this, picker);
        if (!chosen)
            co_return;
        // Minutes since midnight, from 0 to 1439: 9:30 becomes 570.
        m_minute = chosen->hour() * 60 + chosen->minute();
        showTime();
    }

    /// Takes a list that cannot be read out of the way; the form's task is saved at the next try.
    Task<> setDamagedAside() {
        // The store used below works on the active profile, so after a switch it would move the
        // list of a profile this form was not opened for.
        if (activeRecordScope() != m_scope)
            co_return;
        Task<bool> setting = setDamagedCalendarAside(this);
        const bool moved = co_await guarded(this, std::move(setting));
        // When nothing was moved, the offer and the refusal stay on the form for another try.
        if (moved) {
            m_aside->hide();
            showMessage({});
        }
    }

    void showMessage(const QString& message) {
        m_message->setText(message);
        m_message->setVisible(!message.isEmpty());
    }

    Task<bool> confirmRemoval() {
        return confirmAction(this, {.title = "Удалить из календаря?",
                                    .text = "Записи в дневниках сохранятся.",
                                    .action = "Удалить",
                                    .confirmKey = "confirmTaskRemove",
                                    .destructive = true});
    }

    /// The task as the form now describes it; the constructor refuses an invalid one.
    DayTask built() const {
        const QString title = trim(m_title->text());
        // False for a new task as well, so one starts as not done. A date changed and then set
        // back counts as the same day.
        const bool sameDay = m_edit && m_edit->day() == m_date;
        // A plan moved to another day is a new workout there.
        const bool moved = m_plan && m_edit && !sameDay;
        // An edited task keeps its id and a new one passes none. Title and note are trimmed first,
        // so a title of spaces only falls back to the kind's label.
        return DayTask({
            .id = m_edit ? std::optional(m_edit->id()) : std::nullopt,
            .day = m_date,
            .kind = m_kind,
            .title = title.isEmpty() ? labelOf(m_kind) : title,
            .note = trim(m_note->toPlainText()),
            .minute = m_minute,
            .notify = m_notify,
            .done = sameDay && m_edit->done(),
            .workout = moved ? std::optional(m_plan->repeat()) : m_plan,
        });
    }

    // Disabling the form disables its child widgets too, the back button included, until the
    // saving ends.
    void setSaving(bool saving) {
        m_saving = saving;
        m_save->setLabel(saving ? "Сохраняем…" : "Сохранить");
        setEnabled(!saving);
    }

    // Writes the form's task or, with `remove`, deletes the edited one after a confirmation. It
    // returns at once while a saving is running, and declining the confirmation changes nothing.
    Task<> save(bool remove) {
        if (m_saving)
            co_return;
        if (remove) {
            const bool confirmed = co_await guarded(this, confirmRemoval());
            if (!confirmed)
                co_return;
        }
        setSaving(true);
        showMessage({});
        try {
            // Left empty for a removal; store() takes a missing task as the order to delete.
            std::optional<DayTask> task;
            // Built inside the try, so an Error raised over invalid values ends as a message on
            // the form.
            if (!remove)
                task = built();
            co_await guarded(this, store(task));
        } catch (const StateError&) {
            // The form still holds the older task, so the user is asked to open it again rather
            // than to retry.
            showMessage("Запись уже изменилась. Откройте её заново");
        } catch (const UnreadableTasks& refused) {
            // The exception brings its own text, and the button to set the list aside appears
            // beside it.
            showMessage(refused.refusal());
            m_aside->show();
        } catch (const Error&) {
            showMessage("Не удалось сохранить. Проверьте записи и свободное место на "
                        "устройстве");
        }
        // Reached after a handled error and also when store() stopped with a message, so the form
        // can be used again.
        setSaving(false);
    }

    /// Writes the task, or removes the edited one without; stops with a message where the
    /// user has to act first.
    Task<> store(std::optional<DayTask> task) {
        // Only an open task with a notification needs a future time and permission. A done one
        // skips both, so a past entry can still be edited.
        if (task && task->notify() && !task->done()) {
            // A time equal to the present one is refused too.
            if (task->localTime() <= platform::service<platform::Clock>().now().toLocal()) {
                showMessage("Выберите будущее время или выключите уведомление");
                co_return;
            }
            DayAlarms& alarms = platform::service<DayAlarms>();
            const bool allowed = co_await guarded(this, alarms.allow());
            // Nothing has been written at this point. The form keeps its values, and the next save
            // asks for permission again.
            if (!allowed) {
                co_await guarded(
                    this, offerReminderSettings(this, [&alarms] { return alarms.settings(); }));
                showMessage("После включения уведомлений нажмите «Сохранить» ещё раз. Можно "
                            "также выключить уведомление для этого дела");
                co_return;
            }
        }
        // Checked after the waits above, during which the profile may have changed, and right
        // before the write, which goes to the active profile.
        if (activeRecordScope() != m_scope) {
            showMessage("Профиль изменился. Откройте календарь заново");
            co_return;
        }
        // m_edit goes along as the task the form was opened with, and is empty for a new one. A
        // false result means the calendar was saved but the notifications were not refreshed, so
        // the form closes in that case as well.
        const bool alarmsKept = co_await guarded(this, DayTaskStore().update(task, m_edit));
        // The notification warning comes before the other two texts, so a removal may carry it
        // too; `removed` is set apart from the text and still leads to the undo.
        const QString message = !alarmsKept ? "Календарь сохранён. Не удалось обновить уведомления "
                                              "Android"
                                : !task     ? "Удалено из календаря"
                                            : "В календаре на " + dayLabel(m_date);
        m_route.close(TaskOutcome{.message = message, .removed = !task});
    }

    TypedRoute<TaskOutcome> m_route;
    // The task as it was when the form opened, not changed afterwards; empty when adding.
    std::optional<DayTask> m_edit;
    QDate m_date;
    TaskKind m_kind;
    // Minutes since midnight, empty for a task without a time.
    std::optional<int> m_minute;
    bool m_notify;
    std::optional<WorkoutSession> m_plan;
    // The record scope at opening, compared before anything is written or moved.
    QString m_scope;
    std::vector<std::pair<TaskKind, Chip*>> m_kinds;
    TextField* m_title;
    OutlinedButton* m_dateButton;
    OutlinedButton* m_timeButton;
    IconButton* m_clearTime;
    Text* m_moved;
    QPlainTextEdit* m_note;
    Text* m_message;
    QWidget* m_aside;
    FilledButton* m_save;
    bool m_saving = false;
};

} // namespace

QWidget* damagedCalendarOffer(std::function<void()> onSetAside, bool enabled) {
    return damagedAsideOffer(
        "Отложить повреждённый календарь",
        "Файл календаря останется в папке дневника под другим именем, а календарь начнётся "
        "заново",
        std::move(onSetAside), enabled);
}

// Names the journal folder as the place, in line with the wording of the offer above.
Task<bool> setDamagedCalendarAside(const QWidget* context, DayTaskStore store) {
    return setAsideAndTell(context, store.setAsideDamaged(), AsidePlace::journalFolder);
}

Task<bool> planDay(const QWidget* context, std::optional<QDate> day, PlanDayOptions options) {
    // The page may be destroyed while the form is open, so it is checked again after the wait.
    const QPointer<const QWidget> caller(context);
    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        co_return false;
    const JournalUndo undo;
    // Copied before the options are moved into the route's builder, since the undo needs them
    // later.
    const std::optional<DayTask> edited = options.edit;
    const std::function<void()> onRestored = options.onRestored;
    const QDate start = day ? *day : civil(platform::service<platform::Clock>().now());
    const TypedRoute<TaskOutcome> form = navigator->push<TaskOutcome>(
        [start, options = std::move(options)](const TypedRoute<TaskOutcome>& route) {
            return new TaskForm(route, start, options);
        },
        [](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), "/calendar/task");
        });
    const std::optional<TaskOutcome> outcome = co_await form.result();
    // False covers a form left without saving, and also one that did save while its caller went
    // away; no message is shown then.
    if (!caller || !outcome)
        co_return false;
    if (!outcome->removed || !edited) {
        if (auto* messenger = SnackBarMessenger::of(caller)) {
            messenger->hideCurrentSnackBar();
            spawn(messenger->showSnackBar({.message = outcome->message}));
        }
        co_return true;
    }
    // Shared by the two callbacks below: restoring sets it and the closing message reads it. It
    // lives on the heap because planDay returns without waiting for the undo.
    const auto alarmsKept = std::make_shared<bool>(true);
    spawn(undo.offer(
        caller, outcome->message,
        [caller, undo, edited, onRestored, alarmsKept]() -> Task<> {
            *alarmsKept = co_await DayTaskStore().update(*edited);
            // The task is written back in any case; only the page's refresh depends on the page
            // still existing and the undo still being current.
            if (caller && undo.current() && onRestored)
                onRestored();
        },
        [alarmsKept]() -> std::optional<QString> {
            return *alarmsKept ? "Дело восстановлено"
                               : "Дело восстановлено. Не удалось обновить уведомления Android";
        }));
    co_return true;
}

} // namespace veltram
