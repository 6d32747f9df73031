#include "calculators/elimination_screen.h"

#include "calculators/half_life_chart.h"
#include "calculators/half_life_regimen_editor.h"
#include "calculators/reminder_panel.h"
#include "calculators/residue_comparison.h"
#include "data/numbers.h"
#include "engine/runtime/errors.h"
#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/window_width.h"
#include "medications/medication_views.h"
#include "medications/peptide_catalog.h"
#include "medications/peptide_journal.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/option_field.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "widgets/scrolling_form.h"

#include <numeric>

namespace veltram {
namespace {

using namespace engine;

QString siteKey(const HalfLifeDraft& row) {
    if (row.isOral())
        return {};
    switch (row.site) {
    case InjectionSite::gluteal:
        return QStringLiteral("gluteal");
    case InjectionSite::deltoid:
        return QStringLiteral("deltoid");
    case InjectionSite::thigh:
        return QStringLiteral("thigh");
    case InjectionSite::abdomen:
        return QStringLiteral("abdomen");
    }
    return {};
}

Text* hint(const QString& text) {
    return new Text(text, textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant));
}

Text* title(const QString& text, const TextStyle& style = textTheme().titleMedium) {
    auto* shown = new Text(text, style);
    shown->markAsHeading();
    return shown;
}

QString countWord(const HalfLifeDraft& row) {
    return row.isOral() ? QStringLiteral("Приёмов") : QStringLiteral("Введений");
}

/// Tomorrow at 09:00 on the local clock.
QDateTime tomorrowMorning() {
    const QDate today = platform::now().localDate();
    return QDateTime(today.addDays(1), QTime(9, 0));
}

ClockTime clockTimeOf(const QDateTime& local) {
    return ClockTime::local(Instant::fromLocal(local.date(), local.time()));
}

/// The two main buttons: side by side, or one under the other at the full width in a narrow
/// window.
class MainButtons : public Box {
public:
    MainButtons(QWidget* first, QWidget* second) : m_first(first), m_second(second) {
        adopt(first);
        adopt(second);
    }

    void setStacked(bool stacked) {
        m_stacked = stacked;
        relayout();
    }

protected:
    int naturalWidth() const override {
        return naturalWidthOf(m_first) + gap + naturalWidthOf(m_second);
    }

    int arrange(const LayoutPass& pass) const override {
        const int width = pass.width();
        const int firstWidth = std::min(naturalWidthOf(m_first), width);
        const int secondWidth = std::min(naturalWidthOf(m_second), width);
        if (m_stacked || firstWidth + gap + secondWidth > width) {
            const int left = m_stacked ? width : firstWidth;
            const int right = m_stacked ? width : secondWidth;
            const int top = heightOf(m_first, left);
            const int below = heightOf(m_second, right);
            pass.place(m_first, {0, 0, left, top});
            pass.place(m_second, {0, top + gap, right, below});
            return top + gap + below;
        }
        const int height = std::max(heightOf(m_first, firstWidth), heightOf(m_second, secondWidth));
        pass.place(m_first, {0, 0, firstWidth, height});
        pass.place(m_second, {firstWidth + gap, 0, secondWidth, height});
        return height;
    }

private:
    static constexpr int gap = 12;
    QWidget* m_first;
    QWidget* m_second;
    bool m_stacked = false;
};

/// A heading that opens and closes the text under it.
class Disclosure : public Column {
public:
    Disclosure(const QString& heading, const QString& text) : Column({}, {.spacing = 8}) {
        m_text = hint(text);
        m_text->hide();
        m_toggle = new TextButton(Icons::chevronDown, heading, [this] { toggle(); });
        m_toggle->setObjectName("pk_site_note");
        add(new Row({m_toggle, spacer()}));
        add(m_text);
    }

private:
    void toggle() { m_text->setVisible(!m_text->isVisibleTo(this)); }

    TextButton* m_toggle;
    Text* m_text;
};

} // namespace

EliminationScreen::EliminationScreen(PeptideJournal& journal)
    : EliminationScreen(journal, new Column) {}

EliminationScreen::EliminationScreen(PeptideJournal& journal, Column* content)
    : SensitivePage("Калькулятор выведения", new PageLayout(content, 1160, Qt::AlignLeft)),
      m_journal(journal), m_nextPlanId(platform::now().sinceEpoch().count()),
      m_start(tomorrowMorning()) {
    setObjectName("eliminationScreen");
    m_drafts.push_back(std::make_unique<HalfLifeDraft>(0, m_weeks));
    const QPointer<EliminationScreen> self(this);

    auto* journalButton =
        new OutlinedButton(new IllustratedIcon(Glyph::book, 18), "Дневник препаратов", [self] {
            if (self)
                spawn(self->openJournal(std::nullopt));
        });
    journalButton->setObjectName("pk_journal");
    content->add(new PageHeading("График полувыведения",
                                 "Укажите исходные данные и нажмите «Построить график». Модель "
                                 "покажет, как меняется расчётный остаток по дням.",
                                 journalButton));

    std::vector<int> weeks(52);
    std::iota(weeks.begin(), weeks.end(), 1);
    auto* period = new OptionField<int>({
        .label = "Сколько недель показать",
        .value = m_weeks,
        .options = weeks,
        .optionLabel = [](int count) { return QString::number(count) + " нед"; },
        .onChanged =
            [self](int count) {
                if (self)
                    self->setWeeks(count);
            },
    });
    period->setObjectName("pk_weeks");
    const auto section = [this, content](QWidget* widget) {
        m_gaps.push_back(verticalGap(20));
        content->add(m_gaps.back());
        content->add(widget);
    };
    section(new SurfaceCard(
        new Column({title("Период графика"), period,
                    hint("Выберите период, который хотите увидеть на графике. День 0 "
                         "соответствует началу первой недели.")},
                   {.spacing = 12})));

    m_rows = new Column({}, {.spacing = 16});
    m_form = new Column({m_rows}, {.spacing = 16});
    m_form->setObjectName("pk_form");
    section(m_form);

    auto* build =
        new FilledButton(new IllustratedIcon(Glyph::chart, 18), "Построить график", [self] {
            if (self)
                self->buildPlot();
        });
    build->setObjectName("pk_build");
    m_addButton = new OutlinedButton(Icons::addCircle, "Добавить препарат", [self] {
        if (self)
            self->addRow();
    });
    m_addButton->setObjectName("pk_add");
    m_buttons = new MainButtons(build, m_addButton);
    section(new Column(
        {m_buttons, hint("До 6 препаратов — вручную вводится только доза в мг, остальные "
                         "параметры выбираются из списков")},
        {.spacing = 10}));

    m_resultContent = new Column({}, {.spacing = 14});
    m_result = new SurfaceCard(m_resultContent);
    m_result->setObjectName("pk_result");
    m_gaps.push_back(verticalGap(20));
    m_resultBlock = new Column({m_gaps.back(), m_result});
    m_resultBlock->hide();
    content->add(m_resultBlock);

    m_reminders = new ReminderPanel({
        .service = ReminderService::instance(),
        .start = m_start,
        .onStartChanged =
            [self](QDateTime start) {
                if (self)
                    self->setStart(std::move(start));
            },
        .buildPlans = [self] { return self ? self->buildReminderPlans() : QList<ReminderPlan>(); },
    });
    section(m_reminders);

    section(hint("Модель не учитывает индивидуальное всасывание, обмен веществ и "
                 "взаимодействия. По графику нельзя определять безопасность схемы, момент "
                 "полного выведения или прохождение допинг-контроля"));
    section(new Disclosure(
        "Как учитывается место инъекции",
        "База для инъекционных профилей — таблица Divarivu для ягодичной мышцы; множители для "
        "плеча, бедра и живота заданы Велтрамом как допущения и не подтверждены как универсальное "
        "правило для всех препаратов. Для таблетированных профилей место и сторона не "
        "используются"));

    buildRows();
    watchWindowWidth(this, [this](int width) { adaptTo(width); });
}

EliminationScreen::~EliminationScreen() {
    // The editors refer to the drafts.
    for (const QPointer<HalfLifeRegimenEditor>& editor : m_editors)
        delete editor.data();
}

void EliminationScreen::adaptTo(int windowWidth) {
    const bool narrow = windowWidth < 600;
    static_cast<MainButtons*>(m_buttons)->setStacked(narrow);
    for (QWidget* gap : m_gaps)
        gap->setFixedHeight(narrow ? 14 : 20);
}

void EliminationScreen::buildRows() {
    // The old editors go later, so that the one whose tap this is finishes it.
    m_editors.clear();
    m_rows->clear();
    const QPointer<EliminationScreen> self(this);
    for (size_t i = 0; i < m_drafts.size(); ++i) {
        HalfLifeDraft& draft = *m_drafts[i];
        const int id = draft.id();
        std::function<void()> onRemove;
        if (m_drafts.size() > 1)
            onRemove = [self, id] {
                if (self)
                    self->remove(id);
            };
        auto* editor = new HalfLifeRegimenEditor(draft, {.weeks = m_weeks,
                                                         .number = int(i) + 1,
                                                         .onChanged =
                                                             [self] {
                                                                 if (self)
                                                                     self->changed();
                                                             },
                                                         .onRemove = std::move(onRemove)});
        editor->setObjectName("pk_regimen_" + QString::number(id));
        m_editors.emplace_back(editor);
        m_rows->add(editor);
    }
    m_addButton->setEnabled(m_drafts.size() < maxRows);
}

void EliminationScreen::setWeeks(int weeks) {
    m_weeks = weeks;
    for (const auto& draft : m_drafts) {
        draft->startWeek = std::min(draft->startWeek, weeks);
        draft->endWeek = std::min(draft->endWeek, weeks);
    }
    for (const QPointer<HalfLifeRegimenEditor>& editor : m_editors)
        if (editor)
            editor->setWeeks(weeks);
    changed();
}

void EliminationScreen::addRow() {
    if (m_drafts.size() >= maxRows)
        return;
    m_drafts.push_back(std::make_unique<HalfLifeDraft>(m_nextDraftId++, m_weeks));
    buildRows();
    changed();
}

void EliminationScreen::remove(int rowId) {
    const auto found = std::ranges::find(m_drafts, rowId, &HalfLifeDraft::id);
    if (found == m_drafts.end() || m_drafts.size() <= 1)
        return;
    // The row's editor refers to its draft and goes only after the tap that removes it: the
    // draft goes after the next frame, and so does any editor still there by then.
    const std::vector<QPointer<HalfLifeRegimenEditor>> editors = m_editors;
    const std::shared_ptr<HalfLifeDraft> removed(found->release());
    m_drafts.erase(found);
    buildRows();
    afterNextFrame(this, [removed, editors] {
        for (const QPointer<HalfLifeRegimenEditor>& editor : editors)
            delete editor.data();
    });
    changed();
}

void EliminationScreen::changed() {
    if (!m_plot && m_error.isEmpty())
        return;
    m_plot.reset();
    m_error.clear();
    showResult();
}

void EliminationScreen::setStart(QDateTime start) {
    m_start = std::move(start);
    m_reminders->setStart(m_start);
    changed();
}

void EliminationScreen::buildPlot() {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    if (!validateScrollingForm(m_form)) {
        changed();
        return;
    }
    try {
        for (const auto& row : m_drafts)
            if (!row->reference())
                throw ArgumentError("Не задан ПП модели для " + row->label());
        const ClockTime start = clockTimeOf(m_start);
        std::vector<HalfLifeRegimen> regimens;
        for (const auto& row : m_drafts)
            regimens.push_back(row->toRegimen(m_start));
        m_plot = calculateHalfLifePlot(halfLifeTimeFrom(start), regimens, m_weeks);
        m_labels.clear();
        for (size_t i = 0; i < m_drafts.size(); ++i)
            m_labels.push_back(QString::number(i + 1) + ". " + m_drafts[i]->label());
        m_error.clear();
        readJournal();
    } catch (const ArgumentError& error) {
        m_plot.reset();
        m_error = error.message();
    }
    showResult();
    afterNextFrame(this, [this] {
        if (m_result->isVisible())
            scrollIntoView(m_result, 0.03, 300);
    });
}

void EliminationScreen::readJournal() {
    const int run = ++m_journalRead;
    m_journalPlans.reset();
    m_journalFailed = false;
    const QPointer<EliminationScreen> self(this);
    spawn([self, run, &journal = m_journal]() -> Task<> {
        std::optional<QList<PeptidePlan>> plans;
        try {
            const Task<QList<PeptidePlan>> loading = journal.load();
            plans = co_await loading;
        } catch (const Error&) {
        }
        if (!self || self->m_journalRead != run)
            co_return;
        self->m_journalFailed = !plans;
        self->m_journalPlans = plans.value_or(QList<PeptidePlan>());
        if (self->m_plot)
            self->showResult();
    });
}

QWidget* EliminationScreen::comparison() {
    const QPointer<EliminationScreen> self(this);
    auto* amounts = new Chip({.label = "Остаток, мг",
                              .onTap =
                                  [self] {
                                      if (self && self->m_showRates) {
                                          self->m_showRates = false;
                                          self->showResult();
                                      }
                                  },
                              .selected = !m_showRates});
    amounts->setObjectName("pk_amounts");
    auto* rates = new Chip({.label = "Убывание, мг/сут",
                            .onTap =
                                [self] {
                                    if (self && !self->m_showRates) {
                                        self->m_showRates = true;
                                        self->showResult();
                                    }
                                },
                            .selected = m_showRates});
    rates->setObjectName("pk_rates");
    auto* chart = new HalfLifeChart(*m_plot, m_labels, m_showRates);
    chart->setObjectName("pk_chart");
    auto* own = new Column({new Wrap({amounts, rates}, {.spacing = 8, .runSpacing = 8}), chart},
                           {.spacing = 12});

    QList<qint64> rowIds;
    for (const auto& row : m_drafts)
        rowIds.push_back(row->id());
    CombinedJournalInputs inputs{
        .plans = m_journalPlans.value_or(QList<PeptidePlan>()),
        .scenario = ComparisonScenario(clockTimeOf(m_start), *m_plot, m_labels, rowIds),
    };
    QWidget* combined =
        platform::service<MedicationViews>().combinedJournalChart(std::move(inputs), own);
    m_comparison = combined;
    if (!m_journalFailed)
        return combined;
    auto* retry = new TextButton(Icons::refresh, "Не удалось загрузить дневник. Повторить", [self] {
        if (self) {
            self->readJournal();
            self->showResult();
        }
    });
    retry->setObjectName("pk_journal_retry");
    return new Column({new Row({retry, spacer()}), combined}, {.spacing = 8});
}

void EliminationScreen::showResult() {
    m_resultContent->clear();
    m_comparison = nullptr;
    m_resultBlock->setVisible(m_plot || !m_error.isEmpty());
    if (!m_resultBlock->isVisibleTo(this))
        return;
    m_resultContent->add(title("Динамика по схеме", textTheme().titleLarge));
    if (!m_plot) {
        auto* error = new Text(m_error, textTheme().bodyMedium.withColor(colorScheme().error));
        error->setObjectName("pk_error");
        m_resultContent->add(error);
    } else {
        m_resultContent->add(comparison());
        const QPointer<EliminationScreen> self(this);
        auto* save = new TonalButton(Icons::bookmark, "Сохранить схему в дневник", [self] {
            if (self)
                spawn(self->saveToJournal());
        });
        save->setObjectName("pk_save_journal");
        save->setEnabled(!m_saving);
        auto* share = new OutlinedButton(Icons::share, "Поделиться расчётом", [self] {
            if (self)
                self->sharePlot();
        });
        share->setObjectName("pk_share");
        m_resultContent->add(new Wrap({save, share}, {.spacing = 12, .runSpacing = 12}));
        m_resultContent->add(hint("Сохранятся даты по схеме. Фактические приёмы и введения "
                                  "отмечаются в дневнике."));
        for (size_t i = 0; i < m_drafts.size() && i < m_plot->rowCount(); ++i) {
            const HalfLifeDraft& row = *m_drafts[i];
            auto* rowTitle = new Text(m_labels.value(qsizetype(i)), textTheme().titleSmall);
            auto* rowLines = new Column(
                {rowTitle,
                 new Text(countWord(row) + ": " + QString::number(m_plot->administrations()[i])
                              + " · ПП модели: " + row.halfLifeLabel(),
                          textTheme().bodyMedium),
                 new Text(row.administrationLabel(), textTheme().bodyMedium),
                 hint("Источник: Параметры модели Divarivu")},
                {.spacing = 4});
            rowLines->setObjectName("pk_row_" + QString::number(row.id()));
            m_resultContent->add(rowLines);
        }
    }
    m_resultContent->add(new Divider);
    m_resultContent->add(
        hint("Модель: каждая доза условно добавляется сразу и уменьшается вдвое за один ПП. "
             "«Убывание» — мг/сут по этой модели, а не измеренное высвобождение или концентрация в "
             "крови. Мг относятся к введённой форме, включая эфир; линии разных веществ не "
             "складываются в общую активность"));
}

ReminderPlan EliminationScreen::reminderPlanFor(const HalfLifeDraft& row) const {
    return createReminderPlan({.endWeek = row.endWeek,
                               .frequency = row.frequency,
                               .id = row.id() + 1000,
                               .label = row.label(),
                               .oral = row.isOral(),
                               .side = row.side,
                               .dose = parsePositiveDecimal(row.dose).value_or(0),
                               .site = row.site,
                               .start = m_start,
                               .startOnRight = row.startOnRight,
                               .startWeek = row.startWeek});
}

QList<ReminderPlan> EliminationScreen::buildReminderPlans() {
    if (!validateScrollingForm(m_form))
        throw ArgumentError(QStringLiteral("Заполните дозу в мг для каждого препарата"));
    QList<ReminderPlan> plans;
    for (const auto& row : m_drafts)
        plans.push_back(reminderPlanFor(*row));
    return plans;
}

PeptidePlan EliminationScreen::journalPlan(const HalfLifeDraft& row) {
    QList<Instant> dates;
    for (const ReminderOccurrence& event : reminderPlanFor(row).events)
        dates.push_back(event.time);
    const auto key = std::make_tuple(row.id(), row.compound, row.form(), siteKey(row));
    auto found = m_planIds.find(key);
    if (found == m_planIds.end())
        found = m_planIds.emplace(key, m_nextPlanId++).first;
    return PeptidePlan({
        .id = found->second,
        .name = row.label(),
        .kind = TrackerKind::medication,
        .profileId = medicationProfileId(row.compound, row.form()),
        .halfLifeHours = row.halfLifeDays() * 24,
        .dose = parsePositiveDecimal(row.dose),
        .unit = PeptideUnit::mg,
        .start = dates.value(0),
        .intervalDays = 1,
        .scheduleEnabled = true,
        .plannedDates = dates,
        .scheduleLabel = row.frequency->label + " · " + row.administrationLabel(),
    });
}

Task<> EliminationScreen::saveToJournal() {
    if (m_saving || !m_plot)
        co_return;
    const QPointer<EliminationScreen> self(this);
    m_saving = true;
    showResult();
    try {
        QList<PeptidePlan> plans;
        for (const auto& row : m_drafts)
            plans.push_back(journalPlan(*row));
        const Task<QList<PeptidePlan>> importing = m_journal.importSchedules(plans);
        co_await importing;
        if (self) {
            const Task<> opening = self->openJournal(plans.front().id());
            co_await opening;
        }
    } catch (const Error&) {
        if (self)
            showSnackBar(self, "Не удалось сохранить схемы в дневник. Попробуйте ещё раз");
    }
    if (!self)
        co_return;
    m_saving = false;
    if (m_plot)
        showResult();
}

Task<> EliminationScreen::openJournal(std::optional<qint64> planId) {
    const QPointer<EliminationScreen> self(this);
    const Task<> opening =
        platform::service<MedicationViews>().openJournal(this, TrackerKind::medication, planId);
    co_await opening;
    if (self && self->m_plot) {
        self->readJournal();
        self->showResult();
    }
}

void EliminationScreen::sharePlot() {
    if (!m_plot || m_plot->pointCount() == 0)
        return;
    const HalfLifePlot& plot = *m_plot;
    std::vector<QString> blocks{
        QStringList{"Начало периода — " + m_start.date().toString("dd.MM.yyyy") + ", "
                        + m_start.time().toString("HH:mm"),
                    "Длительность графика, недель — " + QString::number(m_weeks),
                    "Расчётная модель. Мг относятся к введённой форме."}
            .join(u'\n')};
    const HalfLifePoint last = plot.point(plot.pointCount() - 1);
    for (size_t i = 0; i < m_drafts.size() && i < plot.rowCount(); ++i) {
        const HalfLifeDraft& row = *m_drafts[i];
        QStringList lines{
            row.label(),
            "Разовая доза — " + formatDecimal(parsePositiveDecimal(row.dose).value_or(0)) + " мг",
            "Частота — " + row.frequency->label,
            "Недели схемы — " + QString::number(row.startWeek) + "–" + QString::number(row.endWeek),
            "Способ — " + row.administrationLabel()};
        if (!row.isOral() && row.side == InjectionSide::alternating)
            lines.push_back(
                "Начальная сторона — "
                + (row.startOnRight ? QStringLiteral("Правая") : QStringLiteral("Левая")));
        lines.push_back("Период полувыведения модели — " + row.halfLifeLabel());
        lines.push_back(countWord(row) + " — " + QString::number(plot.administrations()[i]));
        lines.push_back("Остаток к концу графика — " + formatDecimal(last.amounts[i]) + " мг");
        lines.push_back("Убывание к концу графика — " + formatDecimal(last.rates[i]) + " мг/сут");
        blocks.push_back(lines.join(u'\n'));
    }
    spawn(showPersonalDataShare(this, std::move(blocks), "График полувыведения"));
}

} // namespace veltram
