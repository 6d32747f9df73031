#include "medications/peptide_tracker_screen.h"

#include "data/browser_records.h"
#include "engine/runtime/errors.h"
#include "engine/ui/bottom_sheet.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/chip.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/menu_route.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "medications/combined_journal_chart.h"
#include "medications/peptide_catalog.h"
#include "medications/peptide_chart.h"
#include "medications/peptide_editors.h"
#include "medications/peptide_texts.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "scopes/privacy.h"
#include "widgets/confirm_action.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "widgets/scrolling_form.h"
#include "widgets/tool_page.h"

#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

Instant currentTime() {
    return platform::service<platform::Clock>().now();
}

enum class PlanAction { edit, share, remove };
enum class DoseAction { repeat, edit, share, remove };

} // namespace

PeptideTrackerScreen::PeptideTrackerScreen(PeptideJournal& journal, TrackerKind kind,
                                           std::optional<qint64> planId)
    : m_journal(journal), m_kind(kind), m_wanted(planId), m_scope(activeRecordScope()),
      m_now(currentTime()) {
    setObjectName("peptideTracker");
    add(new SensitiveAppBar(
        {.leading = backButton(),
         .title = medication() ? "Дневник препаратов" : "Калькулятор пептидов"}));
    m_body = new Column({}, {.spacing = 16});
    m_doses = new LazyList({}, {.spacing = 16});
    m_doses->setObjectName("peptideDoses");
    auto* page = new Column({m_body, m_doses}, {.spacing = 16, .padding = insets(16, 12)});
    add(expanded(new PageLayout(page, 880, Qt::AlignHCenter)));
    connect(&Lifecycle::instance(), &Lifecycle::stateChanged, this, [this](LifecycleState state) {
        if (state == LifecycleState::resumed) {
            m_now = currentTime();
            rebuild();
        }
    });
    rebuild();
    spawn(load());
}

PeptideTrackerScreen::~PeptideTrackerScreen() = default;

QList<PeptidePlan> PeptideTrackerScreen::plansOfKind() const {
    QList<PeptidePlan> plans;
    for (const PeptidePlan& plan : m_plans.value_or(QList<PeptidePlan>{}))
        if (plan.kind() == m_kind)
            plans << plan;
    return plans;
}

const PeptidePlan* PeptideTrackerScreen::selected() const {
    if (!m_plans || !m_planId)
        return nullptr;
    for (const PeptidePlan& plan : *m_plans)
        if (plan.id() == *m_planId)
            return &plan;
    return nullptr;
}

Task<> PeptideTrackerScreen::load() {
    try {
        const Task<QList<PeptidePlan>> loading = m_journal.load();
        QList<PeptidePlan> plans = co_await guarded(this, loading);
        apply(std::move(plans));
        spawn(sync());
    } catch (const Error&) {
        m_failed = true;
        m_failure = journalFailure(std::current_exception());
        rebuild();
    }
}

Task<> PeptideTrackerScreen::setDamagedAside() {
    if (activeRecordScope() != m_scope)
        co_return;
    Task<bool> setting =
        setAsideAndTell(this, m_journal.setAsideDamaged(), AsidePlace::journalFolder);
    co_await guarded(this, std::move(setting));
    co_await load();
}

void PeptideTrackerScreen::apply(QList<PeptidePlan> plans, std::optional<qint64> id) {
    const std::optional<qint64> wanted = id ? id : (m_planId ? m_planId : m_wanted);
    m_plans = std::move(plans);
    m_planId.reset();
    const QList<PeptidePlan> mine = plansOfKind();
    for (const PeptidePlan& plan : mine)
        if (wanted && plan.id() == *wanted)
            m_planId = plan.id();
    if (!m_planId && !mine.isEmpty())
        m_planId = mine.first().id();
    m_failed = false;
    m_now = currentTime();
    rebuild();
}

Task<> PeptideTrackerScreen::sync() {
    if (activeRecordScope() != m_scope)
        co_return;
    bool failed = false;
    try {
        const Task<> syncing = PeptideReminders().syncReminders();
        co_await guarded(this, syncing);
    } catch (const Error&) {
        failed = true;
    }
    if (failed != m_remindersFailed) {
        m_remindersFailed = failed;
        rebuild();
    }
}

void PeptideTrackerScreen::select(qint64 id) {
    m_planId = id;
    m_now = currentTime();
    rebuild();
}

void PeptideTrackerScreen::share(const QString& title, QStringList blocks) {
    spawn(showPersonalDataShare(this, std::vector<QString>(blocks.begin(), blocks.end()), title));
}

Task<> PeptideTrackerScreen::planEditor(std::optional<PeptidePlan> plan) {
    std::optional<PeptideChoice> choice;
    if (!plan) {
        const Task<std::optional<PeptideChoice>> picking = pickPeptideCatalogEntry(this, m_kind);
        choice = co_await guarded(this, picking);
    } else {
        choice = PeptideChoice{{}, plan->name()};
        for (const PeptideCatalogEntry& entry : catalogFor(m_kind))
            if (plan->profileId() && entry.id == *plan->profileId())
                choice->entry = entry;
    }
    if (!choice)
        co_return;
    // The plan is saved even when the screen has closed meanwhile.
    const QPointer<PeptideTrackerScreen> self(this);
    PeptideJournal& journal = m_journal;
    const Task<std::optional<qint64>> editing = editPeptidePlan(
        this, *choice, m_kind, plan, [self, &journal](PeptidePlan edited) -> Task<> {
            const Task<QList<PeptidePlan>> saving = journal.savePlan(edited);
            QList<PeptidePlan> plans = co_await saving;
            if (self) {
                self->apply(std::move(plans), edited.id());
                spawn(self->sync());
            }
        });
    co_await editing;
}

Task<> PeptideTrackerScreen::doseEditor(PeptidePlan plan, std::optional<PeptideDose> dose,
                                        bool edit) {
    // The dose is saved even when the screen has closed meanwhile.
    const QPointer<PeptideTrackerScreen> self(this);
    PeptideJournal& journal = m_journal;
    const qint64 planId = plan.id();
    const std::optional<Instant> replaced = dose ? std::optional(dose->at()) : std::nullopt;
    const Task<bool> editing =
        editPeptideDose(this, plan, dose, edit, [=, &journal](PeptideDose taken) -> Task<> {
            const Task<QList<PeptidePlan>> saving =
                edit ? journal.replaceDose(planId, *replaced, taken)
                     : journal.addDose(planId, taken);
            QList<PeptidePlan> plans = co_await saving;
            if (self)
                self->apply(std::move(plans));
        });
    co_await editing;
}

Task<> PeptideTrackerScreen::remove(PeptidePlan plan, std::optional<PeptideDose> dose) {
    const QString text =
        dose ? peptideDate(dose->at())
             : "«" + plan.name() + "», все записи этой схемы и её напоминания будут удалены.";
    Task<bool> asking = confirmAction(this, {.title = dose ? "Удалить запись?" : "Удалить схему?",
                                             .text = text,
                                             .action = "Удалить",
                                             .confirmKey = "peptideConfirmRemove",
                                             .destructive = true});
    const bool removing = co_await guarded(this, std::move(asking));
    if (!removing || !m_undo.current())
        co_return;
    PeptideJournal& journal = m_journal;
    try {
        const Task<QList<PeptidePlan>> removing = journal.changeEntry(plan, dose, false);
        QList<PeptidePlan> plans = co_await guarded(this, removing);
        if (!m_undo.current())
            co_return;
        apply(std::move(plans));
        if (!dose)
            spawn(sync());
        const JournalUndo undo = m_undo;
        // The entry comes back even when the screen has closed meanwhile.
        const QPointer<PeptideTrackerScreen> self(this);
        const Task<> offer = undo.offer(this, dose ? "Запись удалена" : "Схема удалена",
                                        [self, &journal, plan, dose, undo]() -> Task<> {
                                            const Task<QList<PeptidePlan>> restoring =
                                                journal.changeEntry(plan, dose, true);
                                            QList<PeptidePlan> restored = co_await restoring;
                                            if (self && undo.current()) {
                                                self->apply(std::move(restored), plan.id());
                                                if (!dose)
                                                    spawn(self->sync());
                                            }
                                        });
        spawn(offer);
    } catch (const Error&) {
        const QString message = peptideFailureText(std::current_exception());
        if (auto* messenger = SnackBarMessenger::of(this))
            spawn(messenger->showSnackBar({.message = message}));
    }
}

Task<> PeptideTrackerScreen::pickPlan() {
    const QList<PeptidePlan> plans = plansOfKind();
    const std::optional<qint64> current = m_planId;
    const TypedRoute<qint64> sheet = showBottomSheet<qint64>(
        this, [plans, current](const TypedRoute<qint64>& route) -> QWidget* {
            auto* column = new Column({}, {.padding = insets(8, 8)});
            for (const PeptidePlan& plan : plans) {
                auto* row = new ListTile(
                    {.title = plan.name(),
                     .trailing = current == plan.id() ? AnyIcon(Icons::check) : AnyIcon(),
                     .onTap = route.closing(plan.id()),
                     .selected = current == plan.id()});
                row->setObjectName("peptidePickPlan:" + QString::number(plan.id()));
                column->add(row);
            }
            return new ScrollView(column);
        });
    const std::optional<qint64> chosen = co_await guarded(this, sheet.result());
    if (chosen)
        select(*chosen);
}

void PeptideTrackerScreen::rebuild() {
    if (m_failed || !m_plans) {
        m_body->clear();
        m_historyHeading = nullptr;
    }
    if (m_failed) {
        auto* retry = new FilledButton("Повторить", [this] { spawn(load()); });
        retry->setObjectName("peptideRetry");
        m_body->add(new Text(medication() ? "Не удалось загрузить журнал препаратов"
                                          : "Не удалось загрузить журнал пептидов",
                             textTheme().bodyLarge));
        auto* reason = new Text(m_failure.message);
        reason->setObjectName("peptideFailure");
        m_body->add(reason);
        m_body->add(new Row({retry}));
        if (m_failure.damaged)
            m_body->add(damagedAsideOffer(
                "Отложить повреждённый журнал",
                "Файл журнала останется в папке дневника под другим именем, а журнал начнётся "
                "заново",
                [this] { spawn(setDamagedAside()); }));
        showDoses(nullptr);
        return;
    }
    if (!m_plans) {
        auto* progress = new CircularProgressIndicator;
        progress->setAccessibleName("Загружается дневник");
        m_body->add(centered(progress));
        showDoses(nullptr);
        return;
    }
    // The doses first, while the part above them still stands where it was laid out: the list
    // keeps the view on the dose at its top, which a part in the making would seem to move.
    const PeptidePlan* plan = selected();
    showDoses(plan);
    m_body->clear();
    m_historyHeading = nullptr;
    m_body->add(header());
    if (!plan)
        return;
    auto* history =
        new Text(medication() ? "История приёмов" : "История введений", textTheme().titleMedium);
    history->markAsHeading();
    history->setObjectName("peptideHistory");
    m_historyHeading = history;
    auto* historyRow = new Row({expanded(history)});
    if (!plan->records().isEmpty()) {
        const PeptidePlan copy = *plan;
        auto* shareHistory = new TextButton(Icons::share, "Поделиться историей", [this, copy] {
            QStringList blocks;
            for (const PeptideDose& dose : copy.records())
                blocks << peptideRecordText(dose);
            share(QString(medication() ? "История приёмов" : "История введений") + " · "
                      + copy.name(),
                  blocks);
        });
        shareHistory->setObjectName("peptideShareHistory");
        historyRow->add(shareHistory);
    }
    m_body->add(historyRow);
    if (plan->records().isEmpty())
        m_body->add(new Text(medication()
                                 ? "Пока нет записей. Отмечайте здесь фактические приёмы"
                                 : "Пока нет записей. Отмечайте здесь фактические введения",
                             textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant)));
}

void PeptideTrackerScreen::showDoses(const PeptidePlan* plan) {
    m_dosesOf = plan ? std::optional(*plan) : std::nullopt;
    if (!plan) {
        m_doses->setModel({});
        m_doses->hide();
        return;
    }
    // Only the rows near the view are made, however long the history.
    const auto dose = [this](int index) -> const PeptideDose& {
        return m_dosesOf->records()[index];
    };
    m_doses->setAccessibleName(medication() ? "История приёмов" : "История введений");
    m_doses->setModel(
        {.count = int(plan->records().size()),
         .row = [this, dose](int index) { return doseRow(*m_dosesOf, dose(index)); },
         .key =
             [dose](int index) { return QString::number(dose(index).at().sinceEpoch().count()); },
         .name =
             [dose](int index) {
                 const PeptideDose& each = dose(index);
                 return peptideAmount(each.unit(), each.penUnits(), each.amount()) + ", "
                        + peptideDate(each.at());
             }});
    m_doses->setVisible(!plan->records().isEmpty());
}

QWidget* PeptideTrackerScreen::header() {
    auto* column = new Column({}, {.spacing = 16});
    const QList<PeptidePlan> mine = plansOfKind();
    const PeptidePlan* plan = selected();
    auto* addButton =
        plan ? static_cast<QWidget*>(new OutlinedButton(
            Icons::addCircle, medication() ? "Добавить препарат" : "Добавить пептид",
            [this] { spawn(planEditor(std::nullopt)); }))
             : new FilledButton(Icons::addCircle,
                                medication() ? "Добавить препарат" : "Добавить пептид",
                                [this] { spawn(planEditor(std::nullopt)); });
    addButton->setObjectName("peptideAddPlan");
    column->add(new PageHeading(
        medication() ? "Мои препараты" : "Мои пептиды",
        plan
            ? QString()
            : "Выберите позицию в каталоге или добавьте свою. Затем сможете вести историю записей.",
        addButton));
    if (!mine.isEmpty()) {
        auto* shareAll = new TextButton(Icons::share, "Поделиться всем дневником", [this, mine] {
            QStringList blocks;
            for (const PeptidePlan& each : mine)
                blocks << peptidePlanText(each);
            share(medication() ? "Дневник препаратов" : "Дневник пептидов", blocks);
        });
        shareAll->setObjectName("peptideShareAll");
        column->add(new Row({shareAll}));
    }
    if (m_remindersFailed) {
        auto* retry = new TextButton("Повторить", [this] { spawn(load()); });
        column->add(
            new Card(new Column({new Text("Журнал сохранён. Не удалось обновить напоминания "
                                          "на устройстве",
                                          textTheme().bodyMedium),
                                 new Row({retry})}),
                     insets(16)));
    }
    const CombinedJournalInputs inputs{
        .plans = *m_plans,
        .focusPlanId = m_planId,
        .now = m_now,
    };
    if (!plan) {
        column->add(new CombinedJournalChart(inputs));
        return column;
    }
    if (mine.size() >= 2) {
        if (mine.size() <= 6 && width() >= 300 * textScaler().factor()) {
            auto* chips = new Wrap({}, {.spacing = 8, .runSpacing = 8});
            for (const PeptidePlan& each : mine) {
                const qint64 id = each.id();
                auto* chip = new Chip({.label = each.name(), .onTap = [this, id] { select(id); }});
                chip->setObjectName("peptidePlanChip:" + QString::number(id));
                chip->setSelected(id == plan->id());
                chips->add(chip);
            }
            column->add(chips);
        } else {
            auto* choose = new OutlinedButton(medication() ? "Выбрать препарат" : "Выбрать пептид",
                                              [this] { spawn(pickPlan()); });
            choose->setObjectName("peptideChoosePlan");
            column->add(new Row({choose}));
        }
    }
    column->add(planCard(*plan));
    auto* chart = new CombinedJournalChart(inputs, new PeptideChart(*plan, m_now));
    column->add(chart);
    return column;
}

QWidget* PeptideTrackerScreen::planCard(const PeptidePlan& plan) {
    const PeptidePlan copy = plan;
    auto* menu = new IconButton(Icons::moreHorizontal, "Действия со схемой", {});
    menu->setObjectName("peptidePlanMenu");
    opensMenu(menu);
    connect(menu, &Tappable::clicked, this, [this, menu, copy] {
        const TypedRoute<PlanAction> route =
            showMenu<PlanAction>(menu, [](TypedRoute<PlanAction> closing) -> QWidget* {
                auto* entries = new Column({}, {.padding = {0, 8, 0, 8}});
                entries->setMinimumWidth(220);
                entries->add(new ListTile(
                    {.title = "Изменить схему", .onTap = closing.closing(PlanAction::edit)}));
                entries->add(new ListTile(
                    {.title = "Поделиться схемой", .onTap = closing.closing(PlanAction::share)}));
                entries->add(new ListTile(
                    {.title = "Удалить схему", .onTap = closing.closing(PlanAction::remove)}));
                return entries;
            });
        spawn([](TypedRoute<PlanAction> route, QPointer<PeptideTrackerScreen> self,
                 PeptidePlan plan) -> Task<> {
            const std::optional<PlanAction> chosen = co_await guarded(self, route.result());
            if (!chosen)
                co_return;
            switch (*chosen) {
            case PlanAction::edit:
                spawn(self->planEditor(plan));
                break;
            case PlanAction::share:
                self->share("Схема и записи", peptidePlanText(plan));
                break;
            case PlanAction::remove:
                spawn(self->remove(plan, std::nullopt));
                break;
            }
        }(route, this, copy));
    });
    auto* body = new Column(
        {new Row({expanded(new Text(plan.name(), textTheme().titleLarge)), menu})}, {.spacing = 8});
    const auto line = [](const QString& text) {
        return new Text(text, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
    };
    if (plan.scheduleEnabled()) {
        QString schedule = "Запланировано";
        if (plan.dose())
            schedule += " · " + peptideAmount(plan.unit(), plan.penUnits(), *plan.dose());
        schedule +=
            " · "
            + (plan.plannedDates() ? plannedDatesLabel(plan)
                                   : "каждые " + QString::number(plan.intervalDays()) + " дн.");
        body->add(line(schedule));
    } else {
        body->add(line("Только журнал"));
    }
    if (plan.halfLifeHours())
        body->add(line("Период полувыведения · " + peptideHalfLife(*plan.halfLifeHours())));
    if (plan.remindOnPlannedDates()) {
        bool ahead = false;
        for (const Instant date : plan.plannedDates().value_or(QList<Instant>{}))
            ahead = ahead || date > m_now;
        body->add(
            line(ahead ? "Напоминания по датам схемы" : "Напоминания по датам схемы завершены"));
    } else if (plan.reminderDays()) {
        body->add(line("Напоминание · каждые " + QString::number(*plan.reminderDays()) + " дн. в "
                       + plan.reminderStart().value_or(plan.start()).toLocal().toString("HH:mm")));
    }
    auto* record =
        new FilledButton(Icons::addCircle, medication() ? "Записать приём" : "Записать введение",
                         [this, copy] { spawn(doseEditor(copy, std::nullopt, false)); });
    record->setObjectName("peptideRecordDose");
    std::vector<QPointer<QWidget>> buttons = {record};
    if (!plan.records().isEmpty()) {
        auto* toHistory = new TextButton(Icons::list, "К записям журнала", [this] {
            if (m_historyHeading)
                scrollIntoView(m_historyHeading, 0.02, 250);
        });
        toHistory->setObjectName("peptideToHistory");
        buttons.push_back(toHistory);
    }
    // On a narrow screen the buttons stand one below the other across the card's width.
    auto* row = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    for (QWidget* button : buttons)
        row->add(button);
    auto* actions = new Column({row}, {.spacing = 8});
    watchWindowWidth(actions, [actions, row, buttons](int width) {
        const bool narrow = width < 600;
        actions->release();
        row->release();
        row->setVisible(!narrow);
        Flex* holder = narrow ? static_cast<Flex*>(actions) : row;
        for (QWidget* button : buttons)
            if (button)
                holder->add(button);
        if (!narrow)
            actions->add(row);
    });
    body->add(actions);
    auto* card = new SurfaceCard(body);
    card->setObjectName("peptidePlanCard");
    return card;
}

QWidget* PeptideTrackerScreen::doseRow(const PeptidePlan& plan, const PeptideDose& dose) {
    const PeptidePlan copy = plan;
    auto* menu = new IconButton(Icons::moreHorizontal, "Действия с записью", {});
    menu->setObjectName("peptideDoseMenu");
    opensMenu(menu);
    connect(menu, &Tappable::clicked, this, [this, menu, copy, dose] {
        const TypedRoute<DoseAction> route =
            showMenu<DoseAction>(menu, [](TypedRoute<DoseAction> closing) -> QWidget* {
                auto* entries = new Column({}, {.padding = {0, 8, 0, 8}});
                entries->setMinimumWidth(220);
                entries->add(new ListTile(
                    {.title = "Повторить дозу", .onTap = closing.closing(DoseAction::repeat)}));
                entries->add(new ListTile(
                    {.title = "Изменить запись", .onTap = closing.closing(DoseAction::edit)}));
                entries->add(new ListTile(
                    {.title = "Поделиться записью", .onTap = closing.closing(DoseAction::share)}));
                entries->add(new ListTile(
                    {.title = "Удалить запись", .onTap = closing.closing(DoseAction::remove)}));
                return entries;
            });
        spawn([](TypedRoute<DoseAction> route, QPointer<PeptideTrackerScreen> self,
                 PeptidePlan plan, PeptideDose dose) -> Task<> {
            const std::optional<DoseAction> chosen = co_await guarded(self, route.result());
            if (!chosen)
                co_return;
            switch (*chosen) {
            case DoseAction::repeat:
                spawn(self->doseEditor(plan, dose, false));
                break;
            case DoseAction::edit:
                spawn(self->doseEditor(plan, dose, true));
                break;
            case DoseAction::share:
                self->share(QString(self->medication() ? "Запись о приёме" : "Запись о введении")
                                + " · " + plan.name(),
                            {peptideRecordText(dose)});
                break;
            case DoseAction::remove:
                spawn(self->remove(plan, dose));
                break;
            }
        }(route, this, copy, dose));
    });
    auto* row =
        new Row({expanded(new Column(
                     {new Text(peptideAmount(dose.unit(), dose.penUnits(), dose.amount()),
                               textTheme().bodyLarge),
                      new Text(peptideDate(dose.at()),
                               textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant))})),
                 menu},
                {.padding = {12, 6, 4, 6}});
    row->setObjectName("peptideDose:" + QString::number(dose.at().sinceEpoch().count()));
    return row;
}

} // namespace veltram
