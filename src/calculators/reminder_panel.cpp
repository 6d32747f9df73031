/*
 * Lets a person choose when a schedule starts, save or switch off its reminders, and see the next
 * ones. A chosen date or time goes out through onStartChanged and shows once the owner brings it
 * back with setStart. Loading, saving and setting a damaged file aside are coroutines that check a
 * QPointer to the panel after waiting and leave their outcome in m_status, m_failed and m_damaged.
 * build() redraws the content from those fields, the options and the service, whose listener calls
 * it too.
 */
#include "calculators/reminder_panel.h"

#include "engine/runtime/errors.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/flex.h"
#include "engine/ui/text.h"
#include "platform/clock.h"
#include "widgets/calendar_day_picker.h"
#include "widgets/damaged_journal.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/option_field.h"
#include "widgets/personal_data_share.h"

#include <QPainter>

#include <algorithm>
#include <numeric>

namespace veltram {
namespace {

using namespace engine;

QString two(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

/// The bell with a stroke across it: reminders switched off.
class BellOff : public IllustratedIcon {
public:
    BellOff() : IllustratedIcon(Glyph::bell, 18) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        IllustratedIcon::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset of 2 leaves room for the round ends of the 1.8 wide stroke, which reach 0.9
        // past the line.
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        painter.setPen(QPen(colorScheme().primary, 1.8, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(box.topLeft(), box.bottomRight());
    }
};

QList<ReminderOccurrence> eventsOf(const QList<ReminderPlan>& plans) {
    QList<ReminderOccurrence> events;
    for (const ReminderPlan& plan : plans)
        events.append(plan.events);
    // Plans are joined one after another, so their times may interleave. The stable sort keeps
    // events of the same time in plan order, and the list of upcoming events in build() relies on
    // the rising times.
    std::ranges::stable_sort(events, {}, &ReminderOccurrence::time);
    return events;
}

Text* small(const QString& text) {
    return new Text(text, textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant));
}

} // namespace

// Delegates so that the column exists before the base class is constructed and the same pointer is
// stored in m_content.
ReminderPanel::ReminderPanel(ReminderPanelOptions options)
    : ReminderPanel(std::move(options), new Column({}, {.spacing = 14})) {}

ReminderPanel::ReminderPanel(ReminderPanelOptions options, Column* content)
    : SurfaceCard(content), m_options(std::move(options)), m_content(content) {
    setObjectName("reminderPanel");
    m_options.service->addListener(this, [this] { build(); });
    // Draws what the service holds so far, without waiting for the load started next.
    build();
    spawn(load());
}

// Stores and redraws without calling onStartChanged, so an owner that answers a change with this
// call does not set off another round.
void ReminderPanel::setStart(QDateTime start) {
    m_options.start = std::move(start);
    build();
}

QString ReminderPanel::dateLabel(const QDateTime& at) {
    const QDate day = at.date();
    return two(day.day()) + "." + two(day.month()) + "." + QString::number(day.year());
}

// The event is turned to local time before its date is read, since near midnight the day can
// differ between time zones.
QString ReminderPanel::eventLabel(const ReminderOccurrence& event) {
    const QDateTime local = event.time.toLocal();
    return dateLabel(local) + " " + two(local.time().hour()) + ":" + two(local.time().minute())
           + " · " + event.body;
}

// The local shared_ptr keeps the service alive through the wait even if the panel goes. A good
// load changes no field here and leaves the redraw to the service's listener; a failed one sets
// m_damaged, which makes build() offer to set the file aside.
Task<> ReminderPanel::load() {
    const std::shared_ptr<ReminderService> service = m_options.service;
    const QPointer<ReminderPanel> self(this);
    try {
        const Task<> loading = service->load();
        co_await loading;
    } catch (const Error&) {
        if (!self)
            co_return;
        m_failed = true;
        m_damaged = true;
        m_status = "Не удалось прочитать сохранённые напоминания";
        build();
    }
}

Task<> ReminderPanel::setDamagedAside() {
    const std::shared_ptr<ReminderService> service = m_options.service;
    const QPointer<ReminderPanel> self(this);
    const bool moved =
        co_await setAsideAndTell(this, service->setAsideDamaged(), AsidePlace::applicationFolder);
    // If the file was not moved, the error and the offer stay on the panel.
    if (!self || !moved)
        co_return;
    // The old error is cleared and the panel redrawn before the new load; if that fails too,
    // load() sets the fields again.
    m_damaged = false;
    m_failed = false;
    m_status.clear();
    build();
    co_await load();
}

// Switching off means saving an empty list of plans, so both buttons share this path. buildPlans
// runs inside the try, so when it throws a StateError or ArgumentError, the error's own message
// becomes the status.
Task<> ReminderPanel::save(bool cancel) {
    const std::shared_ptr<ReminderService> service = m_options.service;
    const QPointer<ReminderPanel> self(this);
    QString status;
    // Starts as true and is cleared after the save has finished, so the catch blocks need to set
    // just the text.
    bool failed = true;
    try {
        const QList<ReminderPlan> plans = cancel ? QList<ReminderPlan>() : m_options.buildPlans();
        const Task<> saving = service->save(plans);
        co_await saving;
        failed = false;
        status = cancel ? "Напоминания отключены"
                        : "Расписание сохранено на Windows — уведомления нужно включить отдельно "
                          "в приложении на Android";
    } catch (const StateError& error) {
        status = error.message();
    } catch (const ArgumentError& error) {
        status = error.message();
    } catch (const FormatError&) {
        // The saved file could not be read: it stays as it is.
        status = "Не удалось прочитать сохранённые напоминания";
        if (self)
            m_damaged = true;
    } catch (const Error&) {
        status = "Не удалось сохранить напоминания — повторите попытку";
    }
    if (!self)
        co_return;
    m_failed = failed;
    m_status = status;
    build();
}

Task<> ReminderPanel::pickDate() {
    const QPointer<ReminderPanel> self(this);
    const QDate initial = m_options.start.date();
    const int year = platform::now().localDate().year();
    // The range is counted from the present local year, not from the chosen start: from 1 January
    // of last year to 1 January five years ahead.
    const QDate first(year - 1, 1, 1);
    const QDate last(year + 5, 1, 1);
    CalendarDayOptions options{.initial = initial,
                               .first = first,
                               .last = last,
                               .calendarKey = "reminderDatePicker",
                               .chooseKey = "reminderDateChoose"};
    const std::optional<QDate> picked = co_await pickCalendarDay(this, std::move(options));
    if (!self || !picked)
        co_return;
    // Just the day is replaced. The time of day is read after the dialog closes, so a time changed
    // meanwhile is kept.
    self->changeStart(QDateTime(*picked, self->m_options.start.time()));
}

// Passes the value on without storing it: the panel goes on showing the old start until setStart
// is called.
void ReminderPanel::changeStart(QDateTime start) {
    if (m_options.onStartChanged)
        m_options.onStartChanged(std::move(start));
}

// Lists what the service holds as saved, not the plans that the current form would give.
void ReminderPanel::shareSaved() {
    std::vector<QString> lines;
    for (const ReminderOccurrence& event : eventsOf(m_options.service->plans()))
        lines.push_back(eventLabel(event));
    spawn(showPersonalDataShare(this, std::move(lines), "Сохранённое расписание напоминаний"));
}

void ReminderPanel::build() {
    m_content->clear();
    const ReminderService& service = *m_options.service;
    const bool saving = service.saving();
    // The hour and minute handlers keep a copy of this start and replace one part of it: 14:35
    // with hour 9 becomes 09:35. Seconds become zero, as the new QTime is built from hour and
    // minute.
    const QDateTime start = m_options.start;
    const QPointer<ReminderPanel> self(this);

    auto* heading = new Text("Дата начала и напоминания", textTheme().titleMedium);
    heading->markAsHeading();
    m_content->add(heading);
    m_content->add(new Text("Выберите начало первой недели и время первого приёма или введения — "
                            "для частоты «Дважды в день» следующее событие будет через 12 часов",
                            textTheme().bodyMedium));

    auto* date =
        new OutlinedButton(new IllustratedIcon(Glyph::calendar, 18), dateLabel(start), [self] {
            if (self)
                spawn(self->pickDate());
        });
    date->setObjectName("reminderDate");
    std::vector<int> hours(24);
    std::iota(hours.begin(), hours.end(), 0);
    auto* hour = new OptionField<int>({
        .label = "Час",
        .value = start.time().hour(),
        .options = hours,
        .optionLabel = [](int value) { return two(value); },
        .onChanged =
            [self, start](int value) {
                if (self)
                    self->changeStart(QDateTime(start.date(), QTime(value, start.time().minute())));
            },
    });
    // The name carries the value, so it changes with it: 08:05 gives reminderHour_8 and
    // reminderMinute_5.
    hour->setObjectName("reminderHour_" + QString::number(start.time().hour()));
    std::vector<int> minutes(60);
    std::iota(minutes.begin(), minutes.end(), 0);
    auto* minute = new OptionField<int>({
        .label = "Минута",
        .value = start.time().minute(),
        .options = minutes,
        .optionLabel = [](int value) { return two(value); },
        .onChanged =
            [self, start](int value) {
                if (self)
                    self->changeStart(QDateTime(start.date(), QTime(start.time().hour(), value)));
            },
    });
    minute->setObjectName("reminderMinute_" + QString::number(start.time().minute()));
    m_content->add(new FieldGrid({date, hour, minute}));

    auto* buttons = new Wrap({}, {.spacing = 12, .runSpacing = 12});
    auto* save = new FilledButton(new IllustratedIcon(Glyph::bell, 18),
                                  saving ? "Сохранение…" : "Сохранить напоминания", [self] {
                                      if (self)
                                          spawn(self->save(false));
                                  });
    save->setObjectName("saveReminders");
    // While a save is running, this button and the two below are disabled, so a second save cannot
    // be started from them.
    save->setEnabled(!saving);
    buttons->add(save);
    // Switching off needs a saved plan, sharing needs an event: plans without events bring up this
    // button but not the one for sharing.
    if (!service.plans().isEmpty()) {
        auto* cancel = new OutlinedButton(new BellOff, "Отключить напоминания", [self] {
            if (self)
                spawn(self->save(true));
        });
        cancel->setObjectName("cancelReminders");
        cancel->setEnabled(!saving);
        buttons->add(cancel);
    }
    const QList<ReminderOccurrence> events = eventsOf(service.plans());
    if (!events.isEmpty()) {
        auto* share = new TextButton(Icons::share, "Поделиться расписанием", [self] {
            if (self)
                self->shareSaved();
        });
        share->setObjectName("shareReminders");
        share->setEnabled(!saving);
        buttons->add(share);
    }
    m_content->add(buttons);

    if (!m_status.isEmpty()) {
        auto* status =
            new Text(m_status, textTheme().bodyMedium.withColor(m_failed ? colorScheme().error
                                                                         : colorScheme().primary));
        status->setObjectName("reminderStatus");
        m_content->add(status);
    }
    if (m_damaged)
        m_content->add(damagedAsideOffer(
            "Отложить повреждённый файл",
            "Файл напоминаний останется в папке приложения под другим именем, а расписание "
            "начнётся заново",
            [this] { spawn(setDamagedAside()); }));
    m_content->add(
        small("На Windows доступно сохранение и просмотр расписания — доставка уведомлений "
              "работает на Android"));
    m_content->add(small("Изменение формы не меняет уже сохранённые напоминания — сохраните их "
                         "заново для замены расписания"));

    const Instant now = platform::now();
    QList<ReminderOccurrence> upcoming;
    // The events are sorted, so the first six later than now are the nearest ones. An event
    // exactly at now is left out.
    for (const ReminderOccurrence& event : events)
        if (event.time > now && upcoming.size() < 6)
            upcoming.push_back(event);
    if (!upcoming.isEmpty()) {
        auto* title = new Text("Ближайшие напоминания", textTheme().titleSmall);
        title->markAsHeading();
        auto* list = new Column({title}, {.spacing = 6});
        list->setObjectName("upcomingReminders");
        for (const ReminderOccurrence& event : upcoming)
            list->add(new Text(eventLabel(event), textTheme().bodyMedium));
        m_content->add(list);
    }
}

} // namespace veltram
