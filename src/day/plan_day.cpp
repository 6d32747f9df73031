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
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

/// A date from a month calendar, between 2000 and 2100.
QWidget* datePicker(const TypedRoute<QDate>& route, QDate selected) {
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName("taskDatePicker");
    calendar->setMinimumDate(QDate(2000, 1, 1));
    calendar->setMaximumDate(QDate(2100, 12, 31));
    calendar->setSelectedDate(selected);
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    QObject::connect(calendar, &QCalendarWidget::activated, calendar,
                     [route](QDate date) { route.close(date); });
    auto* choose =
        new FilledButton("Выбрать", [route, calendar] { route.close(calendar->selectedDate()); });
    choose->setObjectName("taskDateChoose");
    return new Card(
        new Column(
            {calendar, new Row({new TextButton("Отмена", [route] { route->close(); }), choose},
                               {.spacing = 8, .justify = Align::end})},
            {.spacing = 12}),
        insets(16));
}

class TaskForm : public Column {
public:
    TaskForm(const TypedRoute<QString>& route, QDate day, const PlanDayOptions& options)
        : m_route(route), m_day(day), m_kind(options.kind), m_scope(activeRecordScope()) {
        setObjectName("taskForm");
        const QPointer<QWidget> self(this);
        auto* back = new IconButton(Icons::arrowBack, "Назад", [self] {
            if (Navigator* navigator = self ? Navigator::of(self) : nullptr)
                navigator->maybePop();
        });
        add(new SensitiveAppBar({.leading = back, .title = "Добавить в календарь"}));

        auto* kinds = new Wrap({}, {.spacing = 8, .runSpacing = 8});
        for (const TaskKind kind : enumValues<TaskKind>()) {
            auto* chip =
                new Chip({.label = labelOf(kind), .onTap = [this, kind] { choose(kind); }});
            chip->setObjectName("taskKind:" + enumName(kind));
            m_kinds.push_back({kind, chip});
            kinds->add(chip);
        }
        m_title = new TextField({.label = "Название", .text = options.title});
        m_title->setObjectName("taskTitle");
        m_title->editor()->setMaxLength(DayTask::titleLimit);
        m_date = new OutlinedButton(new IllustratedIcon(Glyph::calendar, 18), dayLabel(m_day),
                                    [this] { spawn(pickDate()); });
        m_date->setObjectName("taskDate");
        m_note = new CharacterLimitedEdit(DayTask::noteLimit, options.note);
        m_note->setObjectName("taskNote");
        m_note->setTabChangesFocus(true);
        m_note->setFrameShape(QFrame::NoFrame);
        m_note->setMinimumHeight(3 * 24 + 16);
        m_note->setMaximumHeight(9 * 24 + 16);
        m_message = new Text({}, textTheme().bodyMedium.withColor(colorScheme().error));
        m_message->setObjectName("taskMessage");
        m_message->hide();
        m_save = new FilledButton(Icons::check, "Сохранить", [this] { spawn(save()); });
        m_save->setObjectName("taskSave");
        auto* content = new Column(
            {kinds, m_title, new Row({m_date}),
             new Column(
                 {new Text("Заметка или список",
                           textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)),
                  new Card(m_note, insets(4), {.radius = 8, .border = {colorScheme().outline}})},
                 {.spacing = 6}),
             m_message, new Row({m_save}),
             new Text("Планы хранятся на этом устройстве. Отметка в календаре не создаёт запись в "
                      "дневнике.",
                      textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant))},
            {.spacing = 16});
        add(expanded(new PageLayout(content, 620, Qt::AlignHCenter)));
        choose(m_kind);
    }

private:
    void choose(TaskKind kind) {
        m_kind = kind;
        for (const auto& [each, chip] : m_kinds)
            chip->setSelected(each == kind);
        m_title->editor()->setPlaceholderText(labelOf(kind));
    }

    Task<> pickDate() {
        const QPointer<TaskForm> self(this);
        const QDate selected = m_day;
        const TypedRoute<QDate> picker =
            showDialog<QDate>(this, [selected](const TypedRoute<QDate>& route) {
                return datePicker(route, selected);
            });
        const std::optional<QDate> chosen = co_await picker.result();
        if (!self || !chosen)
            co_return;
        m_day = *chosen;
        m_date->setLabel(dayLabel(m_day));
    }

    void showMessage(const QString& message) {
        m_message->setText(message);
        m_message->setVisible(!message.isEmpty());
    }

    Task<> save() {
        if (m_saving)
            co_return;
        const QPointer<TaskForm> self(this);
        m_saving = true;
        m_save->setLabel("Сохраняем…");
        setEnabled(false);
        showMessage({});
        try {
            if (activeRecordScope() != m_scope) {
                showMessage("Профиль изменился. Откройте календарь заново");
            } else {
                const QString title = trim(m_title->text());
                const DayTask task({
                    .day = m_day,
                    .kind = m_kind,
                    .title = title.isEmpty() ? labelOf(m_kind) : title,
                    .note = trim(m_note->toPlainText()),
                });
                co_await DayTaskStore::add(task);
                if (!self)
                    co_return;
                m_route.close("В календаре на " + dayLabel(m_day));
            }
        } catch (const StateError&) {
            if (self)
                showMessage("Запись уже изменилась. Откройте её заново");
        } catch (const UnreadableTasks& refused) {
            if (self)
                showMessage(refused.refusal());
        } catch (const Error&) {
            if (self)
                showMessage("Не удалось сохранить. Проверьте записи и свободное место на "
                            "устройстве");
        }
        if (!self)
            co_return;
        m_saving = false;
        m_save->setLabel("Сохранить");
        setEnabled(true);
    }

    TypedRoute<QString> m_route;
    QDate m_day;
    TaskKind m_kind;
    QString m_scope;
    std::vector<std::pair<TaskKind, Chip*>> m_kinds;
    TextField* m_title;
    OutlinedButton* m_date;
    QPlainTextEdit* m_note;
    Text* m_message;
    FilledButton* m_save;
    bool m_saving = false;
};

} // namespace

Task<bool> planDay(const QWidget* context, std::optional<QDate> day, PlanDayOptions options) {
    const QPointer<const QWidget> caller(context);
    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        co_return false;
    const QDate start = day ? *day : civil(platform::service<platform::Clock>().now());
    const TypedRoute<QString> form = navigator->push<QString>(
        [start, options](const TypedRoute<QString>& route) {
            return new TaskForm(route, start, options);
        },
        [](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), "/calendar/task");
        });
    const std::optional<QString> message = co_await form.result();
    if (!caller || !message)
        co_return false;
    if (auto* messenger = SnackBarMessenger::of(caller)) {
        messenger->hideCurrentSnackBar();
        spawn(messenger->showSnackBar({.message = *message}));
    }
    co_return true;
}

} // namespace veltram
