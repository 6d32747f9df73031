/*
 * Shows three journal pages and hands back what was chosen on them: a catalog picker, a plan
 * editor and a dose editor. Each public function pushes a route, and the page on it closes that
 * route with its value, which resumes the waiting coroutine. The two editors build a new value
 * from their fields, pass it to the caller's save callback and close after that callback has
 * finished; an Error keeps the page open with its sentence under the form. The plan editor keeps
 * its state in members and lays the whole form out again from them whenever a choice changes which
 * fields apply.
 */
#include "medications/peptide_editors.h"

#include "engine/runtime/errors.h"
#include "engine/ui/bottom_sheet.h"
#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "medications/peptide_form_fields.h"
#include "medications/peptide_texts.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "scopes/privacy.h"
#include "widgets/open_external.h"
#include "widgets/page_layout.h"
#include "widgets/scrolling_form.h"
#include "widgets/switch_tile.h"
#include "widgets/tool_page.h"

#include <QLineEdit>
#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

QDateTime nowLocal() {
    return platform::service<platform::Clock>().now().toLocal();
}

// Drops seconds and milliseconds, so 14:35:48 becomes 14:35:00. The result is in local time, so
// `at` has to be local already.
QDateTime startOfMinute(const QDateTime& at) {
    return QDateTime(at.date(), QTime(at.time().hour(), at.time().minute()));
}

// The line starts hidden and takes no message here; showError fills and reveals it.
Text* errorLine() {
    auto* text = new Text({}, textTheme().bodyMedium.withColor(colorScheme().error));
    text->setObjectName("peptideFormError");
    text->hide();
    return text;
}

// An empty message hides the line, which is how the editors clear an old error before a new
// attempt.
void showError(Text* line, const QString& message) {
    line->setText(message);
    line->setVisible(!message.isEmpty());
}

/// Pushes a page of the journal under the privacy app bar, its form at most 690 wide.
template <typename T, typename Build>
TypedRoute<T> pushForm(const QWidget* context, const QString& name, Build build) {
    // The builder receives the route itself, so the page can close it with a T. The name travels
    // to the PageRoute separately from the content.
    return Navigator::of(context)->push<T>(
        [build](const TypedRoute<T>& route) { return build(route); },
        [name](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), name);
        });
}

// Frame of the two editors. The catalog picker builds its own, 720 wide and centred.
Column* page(const QString& title, QWidget* form) {
    auto* column = new Column;
    column->add(new SensitiveAppBar({.leading = backButton(), .title = title}));
    column->add(expanded(new PageLayout(form, 690, Qt::AlignTop | Qt::AlignLeft)));
    return column;
}

// The dose editor.

class DoseEditor : public Column {
public:
    // A dose passed without `edit` only fills in the amount, unit and pen units; the time then
    // starts at the current minute. With `edit` the dose's own time is kept too, seconds included.
    // Without a dose the amounts come from the plan.
    DoseEditor(const TypedRoute<bool>& route, PeptidePlan plan, std::optional<PeptideDose> dose,
               bool edit, std::function<Task<>(PeptideDose)> save)
        : Column({}, {.spacing = 16, .padding = insets(16, 12)}), m_route(route),
          m_plan(std::move(plan)), m_save(std::move(save)) {
        setObjectName("peptideDoseEditor");
        const bool medication = m_plan.kind() == TrackerKind::medication;
        m_initialAt = edit && dose ? dose->at().toLocal() : startOfMinute(nowLocal());
        m_at = m_initialAt;
        const PeptideUnit unit = dose ? dose->unit() : m_plan.unit();
        const std::optional<double> amount = dose ? std::optional(dose->amount()) : m_plan.dose();
        const std::optional<double> pen = dose ? dose->penUnits() : m_plan.penUnits();
        add(new Text(m_plan.name(), textTheme().headlineSmall));
        m_date = new PeptideDateField(
            medication ? "Дата и время приёма" : "Дата и время введения", m_at,
            [this](QDateTime picked) { selectTime(picked); }, true);
        add(m_date);
        // The units on offer follow the plan, not the dose: a pen plan takes pen units alone, and
        // an mg or mcg plan takes either of those two.
        m_amount = new PeptideAmountFields(
            {.amount = amount ? peptideNumber(*amount) : QString(),
             .pen = pen ? peptideNumber(*pen) : QString(),
             .unit = unit,
             .units = m_plan.unit() == PeptideUnit::pen
                          ? QList<PeptideUnit>{PeptideUnit::pen}
                          : QList<PeptideUnit>{PeptideUnit::mg, PeptideUnit::mcg}});
        add(m_amount);
        m_error = errorLine();
        add(m_error);
        m_button = new FilledButton(Icons::check, "Сохранить запись", [this] { spawn(store()); });
        m_button->setObjectName("peptideDoseSave");
        add(new Row({m_button}));
        m_future = medication ? "Выберите время уже состоявшегося приёма"
                              : "Выберите время уже состоявшегося введения";
    }

private:
    // Choosing the minute the form opened with restores the exact original time, so editing a dose
    // of 14:35:48 and picking 14:35 again does not move it. Picking 14:36 gives 14:36:00.
    void selectTime(const QDateTime& picked) {
        m_at = startOfMinute(picked) == startOfMinute(m_initialAt) ? m_initialAt
                                                                   : startOfMinute(picked);
    }

    // Checks run in order: no save already running, valid fields, a time that is not in the
    // future. Just the last one writes to the error line here; field errors are left to the form
    // validation.
    Task<> store() {
        if (m_saving)
            co_return;
        if (!validateScrollingForm(this))
            co_return;
        // The clock is read again at each press, so a time refused a moment ago can pass later. A
        // time equal to now is accepted.
        if (m_at > nowLocal()) {
            showError(m_error, m_future);
            co_return;
        }
        // Set before the first suspension, so a second press while the callback is running returns
        // at once.
        m_saving = true;
        m_button->setEnabled(false);
        showError(m_error, {});
        try {
            const PeptideUnit unit = m_amount->unit();
            // Built inside the try, so an Error from the constructor is shown the same way as one
            // from saving. For the pen unit the amount already counts pen units, and the separate
            // pen value stays empty.
            const PeptideDose dose({
                .at = Instant::fromLocal(m_at.date(), m_at.time()),
                .amount = positivePeptideNumber(m_amount->amount()).value_or(0),
                .unit = unit,
                .penUnits = unit == PeptideUnit::pen ? std::nullopt
                                                     : positivePeptideNumber(m_amount->pen()),
            });
            const Task<> saving = m_save(dose);
            co_await guarded(this, saving);
            // Reached only when saving has finished without an exception; closing earlier would
            // lose the form that a failure needs for its message.
            m_route.close(true);
        } catch (const Error&) {
            showError(m_error, peptideFailureText(std::current_exception()));
        }
        // Runs after success and after a caught Error alike, and lets the user try again.
        m_saving = false;
        m_button->setEnabled(true);
    }

    TypedRoute<bool> m_route;
    PeptidePlan m_plan;
    std::function<Task<>(PeptideDose)> m_save;
    // The time the form opened with, kept unchanged so that selectTime can return to its seconds.
    QDateTime m_initialAt;
    QDateTime m_at;
    PeptideDateField* m_date;
    PeptideAmountFields* m_amount;
    Text* m_error;
    FilledButton* m_button;
    QString m_future;
    bool m_saving = false;
};

// The plan editor.

std::optional<Instant> nextPlannedDate(const std::optional<PeptidePlan>& plan) {
    // No plan, no date list and a list with nothing left all give the same empty answer, so
    // callers can use it as the test for reminders by date.
    if (!plan || !plan->plannedDates())
        return std::nullopt;
    const Instant now = platform::service<platform::Clock>().now();
    // Takes the first later date in list order, which is the nearest one as long as the list
    // ascends. A date equal to now counts as past.
    for (const Instant date : *plan->plannedDates())
        if (date > now)
            return date;
    return std::nullopt;
}

// Accepts decimal or 0x-prefixed hexadecimal, with spaces around it: "14" is 14 days and "0x1E" is
// 30. Text that does not parse counts as 0 and so fails the lower bound. The bounds are inclusive:
// 1 and 2147483647 pass, 0 and 2147483648 do not. An empty result means the text is accepted.
QString daysRule(const QString& text) {
    bool ok = false;
    QString trimmed = text.trimmed();
    qint64 value = trimmed.startsWith("0x", Qt::CaseInsensitive)
                       ? trimmed.mid(2).toLongLong(&ok, 16)
                       : trimmed.toLongLong(&ok, 10);
    if (!ok)
        value = 0;
    if (value < 1 || value > 2147483647)
        return "Проверьте число дней";
    return {};
}

// Must read text the same way as daysRule, or an accepted entry would be stored as another number.
// It checks no range and gives 0 for unreadable text, so it is meant for text that daysRule has
// passed.
qint64 daysOf(const QString& text) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    return trimmed.startsWith("0x", Qt::CaseInsensitive) ? trimmed.mid(2).toLongLong(&ok, 16)
                                                         : trimmed.toLongLong(&ok, 10);
}

class PlanEditor : public Column {
public:
    // Copies the plan, or the defaults for a new one, into members and draws the form from them.
    // Later layouts use the members and not the plan, so what the user typed is not overwritten.
    PlanEditor(const TypedRoute<qint64>& route, PeptideChoice choice, TrackerKind kind,
               std::optional<PeptidePlan> plan, std::function<Task<>(PeptidePlan)> save)
        : Column({}, {.spacing = 16, .padding = insets(16, 12)}), m_route(route),
          m_choice(std::move(choice)), m_kind(kind), m_plan(std::move(plan)),
          m_save(std::move(save)) {
        setObjectName("peptidePlanEditor");
        const std::optional<PeptideCatalogEntry>& entry = m_choice.entry;
        const bool entryHalf = entry && entry->halfLifeHours;
        // An existing plan decides even when it has no half-life: the field is then empty and is
        // not filled from the catalog. The text is in hours, matching the initial m_halfFactor of
        // 1.
        m_halfText =
            m_plan ? (m_plan->halfLifeHours() ? peptideNumber(*m_plan->halfLifeHours()) : QString())
                   : (entryHalf ? peptideNumber(*entry->halfLifeHours) : QString());
        // The own value is forced when the catalog has none. Otherwise it is on only if the plan
        // differs from the catalog, and a plan without a half-life counts as different.
        m_customHalf = !entryHalf || (m_plan && m_plan->halfLifeHours() != entry->halfLifeHours);
        m_unit = m_plan ? m_plan->unit() : PeptideUnit::mg;
        m_start = m_plan ? m_plan->start().toLocal() : nowLocal();
        m_reminderStart =
            m_plan ? m_plan->reminderStart().value_or(m_plan->start()).toLocal() : m_start;
        m_scheduled = m_plan ? m_plan->scheduleEnabled() : true;
        const bool future = nextPlannedDate(m_plan).has_value();
        // A plan that reminds on its planned dates opens with reminders off once all those dates
        // are past. Reminders at their own interval do not depend on the dates.
        m_notify = m_plan && (m_plan->reminderDays() || m_plan->remindOnPlannedDates())
                   && !(m_plan->remindOnPlannedDates() && !future);
        // Can be true while m_notify is false; it then only records which kind of reminder applies
        // and has no effect on what is stored.
        m_byDates =
            m_plan && m_plan->plannedDates() && !m_plan->reminderDays() && m_scheduled && future;
        m_amountText = m_plan && m_plan->dose() ? peptideNumber(*m_plan->dose()) : QString();
        m_penText = m_plan && m_plan->penUnits() ? peptideNumber(*m_plan->penUnits()) : QString();
        m_intervalText = m_plan ? QString::number(m_plan->intervalDays()) : QString();
        m_reminderDaysText =
            m_plan && m_plan->reminderDays() ? QString::number(*m_plan->reminderDays()) : QString();
        // The name comes from the choice even when a plan is edited, so a caller editing a plan
        // without a catalog entry has to put its name there.
        m_nameText = m_choice.name;
        rebuild();
    }

private:
    bool medication() const { return m_kind == TrackerKind::medication; }

    /// Keeps what was typed before the form is laid out anew.
    void remember() {
        // A null pointer means the field is not in the current layout, and its earlier text is
        // left alone. An interval of 7 typed before switching to the journal only is therefore
        // back when the schedule returns.
        if (m_name)
            m_nameText = m_name->text();
        if (m_half)
            m_halfText = m_half->text();
        if (m_amount) {
            m_amountText = m_amount->amount();
            m_penText = m_amount->pen();
            m_unit = m_amount->unit();
        }
        if (m_interval)
            m_intervalText = m_interval->text();
        if (m_reminderDays)
            m_reminderDaysText = m_reminderDays->text();
    }

    /// The controls that asked for the change are still running: the form is laid out anew
    /// once they have returned.
    void change(const std::function<void()>& apply) {
        // Comes before apply because the change may work on the typed text, as the half-life units
        // do. It also has to precede the rebuild, which removes the fields.
        remember();
        apply();
        // Only the layout is delayed; apply has already run, so callers may capture their locals
        // by reference. With this editor as the context, Qt drops the queued call if the editor is
        // destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { rebuild(); }, Qt::QueuedConnection);
    }

    // Draws every field from the members. The four pointers reset here belong to fields that a
    // layout may leave out; the amount fields, error line, switch and button are made anew each
    // time. The conditions for showing a field must match those store() uses to read it.
    void rebuild() {
        clear();
        m_name = nullptr;
        m_half = nullptr;
        m_interval = nullptr;
        m_reminderDays = nullptr;
        const std::optional<PeptideCatalogEntry>& entry = m_choice.entry;
        const std::optional<Instant> future = nextPlannedDate(m_plan);
        // Only an entry of the user's own has an editable name. With a catalog entry m_name stays
        // null, and store() takes the name from the choice.
        if (!entry) {
            m_name = new TextField(
                {.label = medication() ? "Название препарата" : "Название пептида",
                 .text = m_nameText,
                 .validator = [](const QString& text) {
                     return text.trimmed().isEmpty() ? QString("Введите название") : QString();
                 }});
            m_name->setObjectName("peptidePlanName");
            m_name->editor()->setMaxLength(120);
            add(m_name);
        } else {
            add(new Text(entry->name, textTheme().headlineSmall));
            add(new Text(entry->note,
                         textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant)));
            if (!entry->source.isEmpty()) {
                const QString source = entry->source;
                auto* link = new TextButton(Icons::openInNew, "Источник данных",
                                            [this, source] { spawn(openExternal(this, source)); });
                link->setObjectName("peptideSource");
                add(new Row({link}));
            }
        }
        // Offered only when the catalog has a half-life to go back to. Switching it off hides the
        // field but keeps its text.
        if (entry && entry->halfLifeHours) {
            auto* custom =
                new SwitchTile("Свой период полувыведения", {}, m_customHalf,
                               [this](bool wanted) { change([&] { m_customHalf = wanted; }); });
            custom->setObjectName("peptideCustomHalf");
            add(custom);
        }
        if (m_customHalf) {
            m_half =
                new TextField({.label = "Период полувыведения",
                               .text = m_halfText,
                               .helper = "Можно оставить пустым и вести только журнал",
                               .validator = [](const QString& text) {
                                   if (!text.trimmed().isEmpty() && !positivePeptideNumber(text))
                                       return QString("Введите число больше нуля");
                                   return QString();
                               }});
            m_half->setObjectName("peptideHalfLife");
            add(m_half);
            auto* units = new Wrap({}, {.spacing = 8, .runSpacing = 8});
            for (const auto& [name, factor] : {std::pair{"Минуты", 1.0 / 60},
                                               std::pair{"Часы", 1.0}, std::pair{"Сутки", 24.0}}) {
                const double f = factor;
                auto* chip = new Chip({.label = name, .onTap = [this, f] {
                                           change([&] {
                                               // Converts the number so that the duration stays the
                                               // same: 90 minutes switched to hours gives 90 × 1/60
                                               // / 1 = 1.5. Empty or unreadable text is left as
                                               // typed.
                                               if (const auto v = positivePeptideNumber(m_halfText))
                                                   m_halfText =
                                                       peptideNumber(*v * m_halfFactor / f);
                                               // Has to follow the conversion, which still needs
                                               // the old factor.
                                               m_halfFactor = f;
                                           });
                                       }});
                chip->setObjectName(QString("peptideHalfUnit:") + name);
                // Exact comparison of doubles works here because m_halfFactor is either the
                // initial 1 or a copy of one of these factors.
                chip->setSelected(f == m_halfFactor);
                units->add(chip);
            }
            add(units);
        }
        add(new Text(medication() ? "Учёт приёмов" : "Учёт введений", textTheme().titleMedium));
        auto* scheduled = new Chip({.label = "По расписанию", .onTap = [this] { schedule(true); }});
        scheduled->setObjectName("peptideScheduled");
        scheduled->setSelected(m_scheduled);
        auto* journal = new Chip({.label = "Только журнал", .onTap = [this] { schedule(false); }});
        journal->setObjectName("peptideJournalOnly");
        journal->setSelected(!m_scheduled);
        add(new Row({scheduled, journal}, {.spacing = 8}));
        QList<PeptideUnit> units = {PeptideUnit::mg, PeptideUnit::mcg, PeptideUnit::pen};
        // Once the plan has records, the unit can move between mg and mcg, or stays pen, so this
        // form cannot turn a journal of masses into one of pen units.
        if (m_plan && !m_plan->records().isEmpty())
            units = m_plan->unit() == PeptideUnit::pen
                        ? QList<PeptideUnit>{PeptideUnit::pen}
                        : QList<PeptideUnit>{PeptideUnit::mg, PeptideUnit::mcg};
        // The unit is reported back without a new layout, since no other field depends on it. The
        // amount may be left empty when only a journal is kept.
        m_amount =
            new PeptideAmountFields({.amount = m_amountText,
                                     .pen = m_penText,
                                     .unit = m_unit,
                                     .onUnitChanged = [this](PeptideUnit unit) { m_unit = unit; },
                                     .units = units,
                                     .optional = !m_scheduled});
        add(m_amount);
        // Planned dates replace the interval and the first date, so neither field is shown for
        // such a plan and m_interval stays null.
        const bool planned = m_plan && m_plan->plannedDates();
        if (m_scheduled) {
            if (planned) {
                add(new Text("Даты приёмов заданы в калькуляторе. " + plannedDatesLabel(*m_plan),
                             textTheme().bodyMedium));
            } else {
                m_interval =
                    new TextField({.label = medication() ? "Интервал приёмов" : "Интервал введений",
                                   .text = m_intervalText,
                                   .suffix = new Text("дн.", textTheme().bodyLarge.withColor(
                                                                 colorScheme().onSurfaceVariant)),
                                   .validator = daysRule});
                m_interval->setObjectName("peptideInterval");
                add(m_interval);
                add(new PeptideDateField(
                    medication() ? "Первый приём по плану" : "Первое введение по плану", m_start,
                    [this](QDateTime at) { m_start = at; }, false));
            }
            if (planned && !future)
                add(new Text("Все даты схемы прошли. Для нового напоминания можно задать свой "
                             "интервал",
                             textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant)));
        }
        m_notifySwitch =
            new SwitchTile(medication() ? "Напоминать о приёме" : "Напоминать о введении",
                           "Уведомления доступны на Android", m_notify, [this](bool wanted) {
                               if (!wanted)
                                   change([&] { m_notify = false; });
                           });
        m_notifySwitch->setObjectName("peptideNotify");
        // It can be switched off, never on: the desktop delivers no reminders.
        m_notifySwitch->setEnabled(m_notify && !m_saving);
        add(m_notifySwitch);
        // The choice between the two kinds of reminder needs a date still ahead; without one only
        // the own interval remains.
        if (m_notify && m_scheduled && planned && future) {
            auto* dates = new Chip({.label = "По датам схемы",
                                    .onTap = [this] { change([&] { m_byDates = true; }); }});
            dates->setSelected(m_byDates);
            auto* own = new Chip({.label = "Свой интервал",
                                  .onTap = [this] { change([&] { m_byDates = false; }); }});
            own->setSelected(!m_byDates);
            add(new Row({dates, own}, {.spacing = 8}));
        }
        if (m_notify && m_byDates && future)
            add(new Text("Напоминания придут в даты и время из календаря до конца схемы",
                         textTheme().bodyMedium));
        if (m_notify && !m_byDates) {
            m_reminderDays =
                new TextField({.label = "Интервал напоминаний",
                               .text = m_reminderDaysText,
                               .suffix = new Text("дн.", textTheme().bodyLarge.withColor(
                                                             colorScheme().onSurfaceVariant)),
                               .validator = daysRule});
            m_reminderDays->setObjectName("peptideReminderDays");
            add(m_reminderDays);
            add(new PeptideDateField(
                "Первое напоминание", m_reminderStart,
                [this](QDateTime at) { m_reminderStart = at; }, false));
        }
        m_error = errorLine();
        // The text is kept in a member, so an error from saving survives a new layout.
        showError(m_error, m_errorText);
        add(m_error);
        m_button = new FilledButton(Icons::check, "Сохранить схему", [this] { spawn(store()); });
        m_button->setObjectName("peptidePlanSave");
        // A chip can cause a new layout while a save is running, and the new button has to be
        // disabled as well.
        m_button->setEnabled(!m_saving);
        add(new Row({m_button}));
    }

    // Reminders by date need the schedule, so leaving it turns them off, while reminders at their
    // own interval stay. Coming back with reminders off and a date ahead makes the dates the
    // chosen kind again, without turning reminders on.
    void schedule(bool on) {
        change([&] {
            m_scheduled = on;
            if (!on && m_byDates) {
                m_notify = false;
                m_byDates = false;
            }
            if (on && !m_notify && nextPlannedDate(m_plan))
                m_byDates = true;
        });
    }

    Task<> store() {
        if (m_saving)
            co_return;
        if (!validateScrollingForm(this))
            co_return;
        // The last planned date can pass while the form is open. Nothing is saved then: reminders
        // go off, the form is drawn again without them, and the user has to press the button once
        // more.
        if (m_notify && m_byDates && !nextPlannedDate(m_plan)) {
            change([&] {
                m_notify = false;
                m_byDates = false;
            });
            co_return;
        }
        // From here the values are read from the members, apart from the name, so the latest typed
        // text has to be copied first.
        remember();
        m_saving = true;
        m_errorText.clear();
        // The plan being stored is read from the form already: a switch turned now would be lost.
        m_button->setEnabled(false);
        m_notifySwitch->setEnabled(false);
        showError(m_error, {});
        try {
            const std::optional<PeptideCatalogEntry>& entry = m_choice.entry;
            const bool planned = m_plan && m_plan->plannedDates();
            // An edited plan keeps its id, kind, planned dates and schedule label; a new one takes
            // its id from the clock's count since the epoch. The half-life is stored in hours, so
            // 2 with the days chip becomes 48. The interval is read only when its field was shown;
            // otherwise the plan's own stays, or 1 for a new plan.
            PeptidePlan::Fields fields{
                .id = m_plan ? m_plan->id()
                             : platform::service<platform::Clock>().now().sinceEpoch().count(),
                .name = (m_name ? m_name->text() : m_choice.name).trimmed(),
                .kind = m_plan ? m_plan->kind() : m_kind,
                .profileId = entry ? std::optional(entry->id)
                                   : (m_plan ? m_plan->profileId() : std::nullopt),
                .halfLifeHours = m_customHalf
                                     ? (positivePeptideNumber(m_halfText) ? std::optional(
                                            *positivePeptideNumber(m_halfText) * m_halfFactor)
                                                                          : std::nullopt)
                                     : (entry ? entry->halfLifeHours : std::nullopt),
                .dose = positivePeptideNumber(m_amountText),
                .unit = m_unit,
                .penUnits =
                    m_unit == PeptideUnit::pen ? std::nullopt : positivePeptideNumber(m_penText),
                .start = Instant::fromLocal(m_start.date(), m_start.time()),
                .intervalDays = !m_scheduled || planned ? (m_plan ? m_plan->intervalDays() : 1)
                                                        : daysOf(m_intervalText),
                .scheduleEnabled = m_scheduled,
                .plannedDates = m_plan ? m_plan->plannedDates() : std::nullopt,
                .scheduleLabel = m_plan ? m_plan->scheduleLabel() : std::nullopt,
                .remindOnPlannedDates = m_notify && m_byDates,
            };
            // Exactly one kind of reminder is filled in when reminders are on: these two fields,
            // or remindOnPlannedDates above. With reminders off neither is set.
            if (m_notify && !m_byDates) {
                fields.reminderDays = daysOf(m_reminderDaysText);
                fields.reminderStart =
                    Instant::fromLocal(m_reminderStart.date(), m_reminderStart.time());
            }
            // Inside the try so that an Error from the constructor reaches the form. The local
            // also supplies the id that the route is closed with.
            const PeptidePlan plan(std::move(fields));
            const Task<> saving = m_save(plan);
            co_await guarded(this, saving);
            m_route.close(plan.id());
        } catch (const Error&) {
            m_errorText = peptideFailureText(std::current_exception());
        }
        m_saving = false;
        m_button->setEnabled(true);
        // Follows m_notify, not simply true: a switch that is off must stay disabled.
        m_notifySwitch->setEnabled(m_notify);
        // Uses the current error line, which a new layout may have replaced during the save. After
        // success the text is empty and the line stays hidden.
        showError(m_error, m_errorText);
    }

    TypedRoute<qint64> m_route;
    PeptideChoice m_choice;
    TrackerKind m_kind;
    std::optional<PeptidePlan> m_plan;
    std::function<Task<>(PeptidePlan)> m_save;
    QString m_nameText;
    QString m_halfText;
    QString m_amountText;
    QString m_penText;
    QString m_intervalText;
    QString m_reminderDaysText;
    QString m_errorText;
    // Hours in one unit of m_halfText: 1/60 for minutes, 1 for hours, 24 for days.
    double m_halfFactor = 1;
    bool m_customHalf = false;
    PeptideUnit m_unit = PeptideUnit::mg;
    QDateTime m_start;
    QDateTime m_reminderStart;
    bool m_scheduled = true;
    bool m_notify = false;
    // Whether reminders follow the planned dates instead of m_reminderDaysText. It is true only
    // together with m_scheduled and counts only with m_notify.
    bool m_byDates = false;
    bool m_saving = false;
    // Null while the field is not in the layout; remember() and store() rely on that.
    TextField* m_name = nullptr;
    TextField* m_half = nullptr;
    TextField* m_interval = nullptr;
    TextField* m_reminderDays = nullptr;
    PeptideAmountFields* m_amount = nullptr;
    Text* m_error = nullptr;
    SwitchTile* m_notifySwitch = nullptr;
    FilledButton* m_button = nullptr;
};

// The catalog picker.

class CatalogPicker : public Column {
public:
    CatalogPicker(const TypedRoute<PeptideChoice>& route, TrackerKind kind)
        : Column({}, {.spacing = 12, .padding = insets(16, 12)}), m_route(route), m_kind(kind) {
        setObjectName("peptideCatalogPicker");
        m_search = new TextField({.label = "Поиск по каталогу",
                                  .prefixIcon = Icons::search,
                                  .onChanged = [this](const QString&) { fill(); }});
        m_search->setObjectName("peptideCatalogSearch");
        m_list = new Column;
        add(m_search);
        add(expanded(new ScrollView(m_list)));
        // The first fill needs both the search field and the list, so it comes last.
        fill();
    }

private:
    bool medication() const { return m_kind == TrackerKind::medication; }

    // Rebuilds the whole list at each change of the search text. The row for an own entry is
    // always first and carries the typed text on as its name, so a search without matches still
    // leads somewhere.
    void fill() {
        m_list->clear();
        const QString query = m_search->text().trimmed();
        auto* own = new ListTile({.leading = Icons::addCircle,
                                  .title = medication() ? "Свой препарат" : "Свой пептид",
                                  .subtitle = query,
                                  .onTap = [this, query] {
                                      m_route.close(PeptideChoice{{}, query});
                                  }});
        own->setObjectName("peptideOwn");
        m_list->add(own);
        const QList<PeptideCatalogEntry>& catalog = catalogFor(m_kind);
        // Medications without a search are shown by group, each group once and in catalog order.
        // Any search text, and the peptide catalog in general, lists single entries instead.
        if (medication() && query.isEmpty()) {
            QStringList groups;
            for (const PeptideCatalogEntry& entry : catalog)
                if (!groups.contains(entry.group))
                    groups << entry.group;
            for (const QString& group : groups) {
                auto* row = new ListTile({.title = group,
                                          .trailing = Icons::chevronRight,
                                          .onTap = [this, group] { spawn(chooseForm(group)); }});
                row->setObjectName("peptideGroup:" + group);
                m_list->add(row);
            }
            return;
        }
        for (const PeptideCatalogEntry& entry : catalog) {
            if (!entry.matches(query.toLower()))
                continue;
            auto* row = new ListTile({.title = entry.name,
                                      .subtitle = medication() ? QString() : entry.group,
                                      .trailing = Icons::chevronRight,
                                      .onTap = [this, entry] {
                                          m_route.close(PeptideChoice{entry, entry.name});
                                      }});
            row->setObjectName("peptideEntry:" + entry.id);
            m_list->add(row);
        }
    }

    // The group is taken by value because the coroutine outlives the tap that started it and still
    // needs its own copy.
    Task<> chooseForm(QString group) {
        QList<PeptideCatalogEntry> forms;
        for (const PeptideCatalogEntry& entry : catalogFor(m_kind))
            if (entry.group == group)
                forms << entry;
        std::optional<PeptideCatalogEntry> chosen;
        // A group with a single entry has nothing to choose from and closes the picker at once.
        if (forms.size() == 1) {
            chosen = forms.first();
        } else {
            const TypedRoute<PeptideCatalogEntry> sheet = showBottomSheet<PeptideCatalogEntry>(
                this, [group, forms](const TypedRoute<PeptideCatalogEntry>& route) -> QWidget* {
                    auto* column =
                        new Column({new Text(group + " · форма препарата", textTheme().titleLarge)},
                                   {.spacing = 4, .padding = insets(16, 12)});
                    for (const PeptideCatalogEntry& entry : forms) {
                        QString name = entry.name;
                        // Cuts the group from the title, which already shows it. The separator is
                        // three characters, so for a group of 5 letters 8 are removed. A name
                        // without that prefix is shown whole.
                        const qsizetype at = name.indexOf(group + " · ");
                        if (at >= 0)
                            name.remove(at, group.size() + 3);
                        auto* row = new ListTile(
                            {.title = name, .onTap = [route, entry] { route.close(entry); }});
                        row->setObjectName("peptideForm:" + entry.id);
                        column->add(row);
                    }
                    return new ScrollView(column);
                });
            chosen = co_await guarded(this, sheet.result());
        }
        // Leaving the sheet without a choice gives an empty value, and the picker stays open.
        if (chosen)
            m_route.close(PeptideChoice{chosen, chosen->name});
    }

    TypedRoute<PeptideChoice> m_route;
    TrackerKind m_kind;
    TextField* m_search;
    Column* m_list;
};

} // namespace

// The result is empty when the page is left without a choice. An own entry comes back with a name,
// possibly empty, and no catalog entry.
Task<std::optional<PeptideChoice>> pickPeptideCatalogEntry(const QWidget* context,
                                                           TrackerKind kind) {
    const TypedRoute<PeptideChoice> picker = pushForm<PeptideChoice>(
        context, "/peptides/catalog", [kind](const TypedRoute<PeptideChoice>& route) -> QWidget* {
            auto* column = new Column;
            column->add(new SensitiveAppBar(
                {.leading = backButton(),
                 .title = kind == TrackerKind::medication ? "Выбор препарата" : "Выбор пептида"}));
            column->add(
                expanded(new PageLayout(new CatalogPicker(route, kind), 720, Qt::AlignHCenter)));
            return column;
        });
    co_return co_await picker.result();
}

// Gives the id of the stored plan, or nothing if the page was left. An empty `plan` means a new
// one, which changes the title as well as the starting values. The page builder holds copies of
// the arguments.
Task<std::optional<qint64>> editPeptidePlan(const QWidget* context, PeptideChoice choice,
                                            TrackerKind kind, std::optional<PeptidePlan> plan,
                                            std::function<Task<>(PeptidePlan)> save) {
    const QString title =
        plan ? "Изменить схему"
             : (kind == TrackerKind::medication ? "Добавить препарат" : "Добавить пептид");
    const TypedRoute<qint64> editor = pushForm<qint64>(
        context, "/peptides/plan", [=](const TypedRoute<qint64>& route) -> QWidget* {
            return page(title, new PlanEditor(route, choice, kind, plan, save));
        });
    co_return co_await editor.result();
}

// True only after a dose was saved; leaving the page counts as false. `edit` is separate from
// `dose` because a new record may start from the amounts of an earlier one.
Task<bool> editPeptideDose(const QWidget* context, PeptidePlan plan,
                           std::optional<PeptideDose> dose, bool edit,
                           std::function<Task<>(PeptideDose)> save) {
    const QString title =
        edit ? "Изменить запись"
             : (plan.kind() == TrackerKind::medication ? "Записать приём" : "Записать введение");
    const TypedRoute<bool> editor =
        pushForm<bool>(context, "/peptides/dose", [=](const TypedRoute<bool>& route) -> QWidget* {
            return page(title, new DoseEditor(route, plan, dose, edit, save));
        });
    co_return (co_await editor.result()).value_or(false);
}

} // namespace veltram
