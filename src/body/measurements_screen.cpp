#include "body/measurements_screen.h"

#include "body/measurement_backup.h"
#include "body/measurement_progress.h"
#include "body/measurement_silhouette.h"
#include "data/browser_records.h"
#include "data/calendar_dates.h"
#include "data/numbers.h"
#include "engine/runtime/errors.h"
#include "engine/ui/buttons.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/route.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "platform/clock.h"
#include "widgets/confirm_action.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "widgets/scrolling_form.h"
#include "widgets/tool_page.h"

#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

TextStyle noteStyle() {
    return textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant);
}

/// The form and the figure side by side, 3 : 2 and 18 apart, from a width of 800; else the form
/// above the figure, 16 apart.
class FormAndFigure : public Box {
public:
    FormAndFigure(QWidget* form, QWidget* figure) : m_form(form), m_figure(figure) {
        adopt(form);
        adopt(figure);
    }

protected:
    int naturalWidth() const override { return 1000; }
    int arrange(const LayoutPass& pass) const override {
        const int width = pass.width();
        if (width >= 800) {
            const int formWidth = (width - 18) * 3 / 5;
            const int figureWidth = width - 18 - formWidth;
            const int height =
                std::max(heightOf(m_form, formWidth), heightOf(m_figure, figureWidth));
            pass.place(m_form, QRect(0, 0, formWidth, heightOf(m_form, formWidth)));
            pass.place(m_figure,
                       QRect(formWidth + 18, 0, figureWidth, heightOf(m_figure, figureWidth)));
            return height;
        }
        const int formHeight = heightOf(m_form, width);
        const int figureHeight = heightOf(m_figure, width);
        pass.place(m_form, QRect(0, 0, width, formHeight));
        pass.place(m_figure, QRect(0, formHeight + 16, width, figureHeight));
        return formHeight + 16 + figureHeight;
    }

private:
    QWidget* m_form;
    QWidget* m_figure;
};

/// The text of a failure that the user is told as it is: a format error's own sentence.
std::optional<QString> ownMessage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const FormatError& error) {
        return error.message();
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace

MeasurementsScreen::MeasurementsScreen(MeasurementJournal& journal, MeasurementBackupFiles backups,
                                       Options options)
    : Column(), m_journal(journal), m_backups(backups), m_options(std::move(options)),
      m_date(m_options.initialDate.value_or(civil(platform::now()))) {
    setObjectName("measurementsScreen");
    auto* heading = new Column;
    m_figure = new Column;
    auto* top = new FormAndFigure(buildForm(), m_figure);
    m_history = buildHistory();
    // 12 below the heading in a compact window, else 16.
    QWidget* headingGap = verticalGap(16);
    auto* content = new Column({heading, headingGap, top, gap(16), m_history});
    m_layout = new PageLayout(content, 1000, Qt::AlignLeft);
    add(expanded(m_layout));
    const auto buildHeading = [this, heading, headingGap](int width) {
        const bool compact = width < textScaler().scale(240);
        headingGap->setFixedHeight(compact ? 12 : 16);
        auto* history = new TextButton(new IllustratedIcon(Glyph::clock, 18), "История",
                                       [this] { scrollToHistory(); });
        history->setObjectName("measurement-history-button");
        auto* actions = new Wrap({history}, {.spacing = 8, .runSpacing = 8});
        m_analytics = nullptr;
        if (m_options.analyticsBuilder) {
            m_analytics = new TextButton(new IllustratedIcon(Glyph::chart, 18), "Аналитика тела",
                                         [this] { openAnalytics(); });
            m_analytics->setObjectName("measurement-analytics");
            actions->add(m_analytics);
        }
        heading->clear();
        heading->add(new PageHeading(
            "Замеры тела", compact ? QString() : QString("Записывайте вес и обхваты по датам"),
            actions));
        refreshForm();
    };
    buildHeading(1280);
    watchWindowWidth(this, buildHeading);
    rebuildFatMode();
    formChanged();
    spawn(load());
}

MeasurementsScreen::~MeasurementsScreen() = default;

Task<> MeasurementsScreen::setDamagedAside() {
    Task<bool> setting =
        setAsideAndTell(this, m_journal.setAsideDamaged(), AsidePlace::secureStore);
    co_await guarded(this, std::move(setting));
    co_await load();
}

Task<> MeasurementsScreen::load() {
    const int generation = ++m_loadGeneration;
    m_loading = true;
    formChanged();
    rebuildHistory();
    std::optional<QList<BodyMeasurement>> loaded;
    JournalFailure failure;
    try {
        QList<BodyMeasurement> records = co_await guarded(this, m_journal.load());
        loaded = std::move(records);
    } catch (const Error&) {
        loaded.reset();
        failure = journalFailure(std::current_exception());
    }
    if (generation != m_loadGeneration)
        co_return;
    if (loaded) {
        m_records = *loaded;
        if (!m_sex && !m_records.isEmpty())
            m_sex = m_records.front().sex();
        m_loadFailed = false;
        rebuildFatMode();
    } else {
        m_loadFailed = true;
        m_failure = failure;
    }
    m_loading = false;
    formChanged();
    rebuildHistory();
}

QWidget* MeasurementsScreen::buildHistory() {
    auto* title = new Text("История замеров", textTheme().titleMedium);
    title->markAsHeading();
    m_historyBody = new Column({}, {.spacing = 12});
    auto* column = new Column(
        {new Row({new IllustratedIcon(Glyph::clock, 22, colorScheme().primary), expanded(title)},
                 {.spacing = 10}),
         new Text("Для переноса замеров включите синхронизацию в профиле или сохраните файл. "
                  "Любой, у кого будет этот файл, сможет прочитать ваши замеры.",
                  noteStyle()),
         m_historyBody},
        {.spacing = 12});
    auto* card = new SurfaceCard(column);
    card->setObjectName("measurement-history");
    return card;
}

void MeasurementsScreen::rebuildHistory() {
    // The window's own, which it keeps while another window is active.
    QWidget* focused = window()->focusWidget();
    if (!focused || !m_historyBody->isAncestorOf(focused)) {
        m_historyFocus.reset();
    } else if (!m_historyFocus || m_historyFocus->standIn != focused) {
        m_historyFocus = HistoryFocus{.key = focusKey(focused)};
        for (std::size_t place = 0; place < m_entries.size(); ++place) {
            const QWidget* entry = m_entries[place].second;
            if (entry && entry->isAncestorOf(focused)) {
                m_historyFocus->entry = m_entries[place].first;
                m_historyFocus->place = int(place);
            }
        }
    }
    fillHistory();
    if (m_historyFocus)
        restoreHistoryFocus();
}

void MeasurementsScreen::restoreHistoryFocus() {
    HistoryFocus& held = *m_historyFocus;
    QWidget* within = m_historyBody;
    if (held.place >= 0 && m_entries.empty())
        held.place = -1;
    if (held.place >= 0) {
        // The same entry, else the one that took its place.
        std::size_t place = std::min<std::size_t>(held.place, m_entries.size() - 1);
        for (std::size_t each = 0; each < m_entries.size(); ++each) {
            if (m_entries[each].first == held.entry)
                place = each;
        }
        within = m_entries[place].second;
    }
    const QWidgetList stops = focusStops(within);
    if (QWidget* same = replacementOf(stops, held.key)) {
        same->setFocus(Qt::OtherFocusReason);
        m_historyFocus.reset();
        return;
    }
    // Else the entry's header, which the view shows; a control of the history around the entries
    // is left to what takes the place of a part let go.
    QWidget* standIn = held.place >= 0 ? stops.value(0) : nullptr;
    if (!standIn) {
        m_historyFocus.reset();
        return;
    }
    focusInView(standIn, Route::of(this));
    // A control that a save only disables comes back once it ends.
    if (m_saving)
        held.standIn = standIn;
    else
        m_historyFocus.reset();
}

void MeasurementsScreen::fillHistory() {
    // The progress panel keeps its choices across rebuilds; it only hears of a new list.
    if (m_progress)
        m_progress->setParent(nullptr);
    m_historyBody->clear();
    m_entries.clear();
    const bool ready = !m_loading && !m_loadFailed;
    auto* buttons = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    if (ready && !m_records.isEmpty()) {
        auto* share =
            new OutlinedButton(Icons::share, "Поделиться историей", [this] { shareHistory(); });
        share->setObjectName("measurement-share-history");
        share->setEnabled(!m_saving);
        buttons->add(share);
    }
    auto* exporting =
        new OutlinedButton(Icons::arrowUp, "Экспорт", [this] { spawn(exportFile()); });
    exporting->setObjectName("measurement-export");
    exporting->setEnabled(ready && !m_saving && !m_records.isEmpty());
    auto* importing =
        new OutlinedButton(Icons::download, "Импорт", [this] { spawn(importFile()); });
    importing->setObjectName("measurement-import");
    importing->setEnabled(ready && !m_saving);
    buttons->add(exporting);
    buttons->add(importing);
    m_historyBody->add(buttons);

    if (ready && !m_records.isEmpty()) {
        if (!m_progress)
            m_progress = new MeasurementProgress(m_records);
        else
            m_progress->setMeasurements(m_records);
        m_historyBody->add(m_progress);
        m_progress->show();
    } else if (m_progress) {
        m_progress->deleteLater();
        m_progress = nullptr;
    }

    if (m_loading) {
        auto* progress = new LinearProgressIndicator;
        progress->setObjectName("measurement-loading");
        m_historyBody->add(progress);
        return;
    }
    if (m_loadFailed) {
        auto* failed = new Text("Не удалось загрузить историю. Повторите попытку",
                                textTheme().bodyMedium.withColor(colorScheme().error));
        failed->setObjectName("measurement-load-failed");
        auto* retry = new TextButton(Icons::refresh, "Повторить", [this] { spawn(load()); });
        retry->setObjectName("measurement-retry");
        auto* reason = new Text(m_failure.message);
        reason->setObjectName("measurement-load-reason");
        auto* column = new Column({failed, reason, new Row({retry})}, {.spacing = 6});
        if (m_failure.damaged)
            column->add(damagedAsideOffer(
                "Отложить повреждённый журнал",
                "Копия журнала останется в защищённом хранилище под другим именем, а журнал "
                "замеров начнётся заново",
                [this] { spawn(setDamagedAside()); }));
        m_historyBody->add(column);
        return;
    }
    if (m_records.isEmpty()) {
        auto* empty = new Text("Здесь будут ваши сохранённые замеры");
        empty->setObjectName("measurement-history-empty");
        auto* toForm = new TextButton("К новому замеру", [this] { scrollToForm(); });
        toForm->setObjectName("measurement-to-form");
        m_historyBody->add(new Column({empty, new Row({toForm})}, {.spacing = 6}));
        return;
    }
    const int pages = int((m_records.size() + pageSize - 1) / pageSize);
    m_page = std::clamp(m_page, 0, pages - 1);
    auto* entries = new Column({}, {.spacing = 4});
    entries->setObjectName("measurement-entries");
    for (const BodyMeasurement& record : m_records.mid(m_page * pageSize, pageSize)) {
        QWidget* shown = entry(record);
        m_entries.emplace_back(record.syncId().value_or(QString::number(record.id())), shown);
        entries->add(shown);
    }
    m_historyBody->add(entries);
    if (pages > 1) {
        auto* newer = new IconButton(Icons::chevronLeft, "Более новые записи", [this] {
            --m_page;
            rebuildHistory();
        });
        newer->setObjectName("measurement-page-newer");
        newer->setEnabled(m_page > 0);
        auto* older = new IconButton(Icons::chevronRight, "Более ранние записи", [this] {
            ++m_page;
            rebuildHistory();
        });
        older->setObjectName("measurement-page-older");
        older->setEnabled(m_page < pages - 1);
        auto* label = new Text(QString::number(m_page + 1) + " из " + QString::number(pages));
        label->setObjectName("measurement-page-label");
        m_historyBody->add(
            new Row({newer, label, older}, {.spacing = 8, .justify = Align::center}));
    }
}

QWidget* MeasurementsScreen::entry(const BodyMeasurement& record) {
    const QString identity = record.syncId().value_or(QString::number(record.id()));
    const bool open = m_expanded.contains(identity);
    auto* header = new Tappable([this, identity] {
        if (!m_expanded.remove(identity))
            m_expanded.insert(identity);
        rebuildHistory();
    });
    header->setObjectName("measurement-entry-" + record.dateLabel());
    const QString subtitle =
        formatDecimal(record.values().value(BodyMetric::weight).value_or(0)) + " кг · "
        + formatDecimal(record.values().value(BodyMetric::height).value_or(0)) + " см";
    header->setContent(
        new Row({expanded(new Column({new Text(record.dateLabel(), textTheme().titleSmall),
                                      new Text(subtitle, noteStyle())},
                                     {.spacing = 2})),
                 new Icon(open ? Icons::chevronUp : Icons::chevronDown)},
                {.spacing = 8, .padding = insets(8, 8)}));
    header->setAccessibleName(record.dateLabel() + ", " + subtitle);
    auto* column = new Column({header}, {.spacing = 8});
    column->setObjectName("measurement-entry");
    if (!open)
        return column;
    column->add(new MeasurementSilhouette({.values = record.values(),
                                           .sex = record.sex(),
                                           .bodyFat = record.bodyFat(),
                                           .bodyFatMethod = record.bodyFatMethod()}));
    auto* share =
        new TextButton(Icons::share, "Поделиться замером", [this, record] { shareRecord(record); });
    share->setObjectName("measurement-entry-share");
    auto* edit = new TextButton(Icons::edit, "Изменить", [this, record] { fillForm(record); });
    edit->setObjectName("measurement-entry-edit");
    edit->setEnabled(!m_saving);
    auto* remove = new TextButton(Icons::deleteOutline, "Удалить запись",
                                  [this, record] { spawn(this->remove(record)); });
    remove->setObjectName("measurement-entry-delete");
    remove->setColors(colorScheme().error);
    remove->setEnabled(!m_saving);
    column->add(new Wrap({share, edit, remove}, {.spacing = 8, .runSpacing = 8}));
    return column;
}

void MeasurementsScreen::setSaving(bool saving) {
    m_saving = saving;
    refreshForm();
    rebuildHistory();
}

void MeasurementsScreen::showMessage(const QString& message) {
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(this))
        messenger->hideCurrentSnackBar();
    showSnackBar(this, message);
}

Task<bool>
MeasurementsScreen::updateJournal(std::function<Task<QList<BodyMeasurement>>()> operation,
                                  QString failure, QString success, JournalUndo::Undo undo) {
    setSaving(true);
    std::optional<QList<BodyMeasurement>> records;
    try {
        Task<QList<BodyMeasurement>> running = operation();
        QList<BodyMeasurement> result = co_await guarded(this, std::move(running));
        records = std::move(result);
    } catch (const Error&) {
        records.reset();
    }
    if (records) {
        m_records = *records;
        if (undo)
            spawn(m_undo.offer(this, success, undo));
        else
            showMessage(success);
    } else {
        showMessage(failure);
    }
    setSaving(false);
    co_return records.has_value();
}

Task<> MeasurementsScreen::save() {
    if (m_loading || m_saving || m_loadFailed || !validateForm())
        co_return;
    const MeasurementInput input{.values = values(),
                                 .date = m_date,
                                 .bodyFat = bodyFat(),
                                 .bodyFatMethod = bodyFatMethod(),
                                 .sex = m_sex};
    const std::optional<BodyMeasurement> edited = m_editing;
    MeasurementJournal* journal = &m_journal;
    // An edit replaces the record as the form loaded it, so a change that sync brought meanwhile
    // is refused instead of overwritten.
    Task<bool> updating = updateJournal(
        [journal, input, edited]() {
            return edited ? journal->replace(*edited, input) : journal->add(input);
        },
        "Не удалось сохранить замер. Повторите попытку",
        edited ? "Изменения сохранены" : "Замер сохранён");
    const bool saved = co_await guarded(this, std::move(updating));
    if (!saved)
        co_return;
    if (edited)
        fillForm(std::nullopt);
    m_page = 0;
    rebuildHistory();
    afterNextFrame(this, [this] { scrollToHistory(); });
}

Task<> MeasurementsScreen::remove(BodyMeasurement record) {
    if (m_loading || m_saving || m_loadFailed)
        co_return;
    Task<bool> asking =
        confirmAction(this, {.title = "Удалить запись?",
                             .text = "Замер за " + record.dateLabel() + " будет удалён",
                             .action = "Удалить",
                             .confirmKey = "measurement-delete-confirm",
                             .cancelKey = "measurement-delete-confirm-cancel",
                             .destructive = true});
    const bool chosen = co_await guarded(this, std::move(asking));
    if (!chosen || m_saving || !m_undo.current())
        co_return;
    MeasurementJournal* journal = &m_journal;
    // The record comes back even when the screen has closed meanwhile.
    const QPointer<MeasurementsScreen> self(this);
    auto identity = std::make_shared<QString>();
    const JournalUndo undo = m_undo;
    Task<bool> deleting = updateJournal(
        [journal, record, identity]() -> Task<QList<BodyMeasurement>> {
            MeasurementDeletion deletion = co_await journal->deleteEntry(record);
            *identity = deletion.identity;
            co_return deletion.records;
        },
        "Не удалось удалить запись. Повторите попытку", "Запись удалена",
        [journal, record, identity, self, undo]() -> Task<> {
            QList<BodyMeasurement> restored = co_await journal->restoreEntry(record, *identity);
            if (self && undo.current()) {
                self->m_records = restored;
                self->rebuildHistory();
            }
        });
    const bool deleted = co_await guarded(this, std::move(deleting));
    if (deleted && m_editing && m_editing->syncId() == record.syncId())
        fillForm(std::nullopt);
}

Task<> MeasurementsScreen::exportFile() {
    if (m_loading || m_saving || m_loadFailed)
        co_return;
    setSaving(true);
    std::optional<QString> message;
    const MeasurementBackupFiles backups = m_backups;
    try {
        // No dialog for a screen that closed meanwhile.
        QList<BodyMeasurement> records = co_await guarded(this, m_journal.load());
        Task<bool> saving = backups.save(records);
        const bool saved = co_await guarded(this, std::move(saving));
        if (saved)
            message = "Файл замеров сохранён";
    } catch (const Error&) {
        message = ownMessage(std::current_exception()).value_or("Не удалось сохранить файл");
    }
    if (message)
        showMessage(*message);
    setSaving(false);
}

Task<> MeasurementsScreen::importFile() {
    if (m_loading || m_saving || m_loadFailed)
        co_return;
    setSaving(true);
    std::optional<QString> message;
    try {
        Task<std::optional<QList<BodyMeasurement>>> picking = m_backups.pick();
        const std::optional<QList<BodyMeasurement>> picked =
            co_await guarded(this, std::move(picking));
        if (picked && picked->isEmpty()) {
            message = "В файле нет замеров";
        } else if (picked) {
            Task<bool> asking = confirmAction(
                this, {.title = "Добавить замеры из файла?",
                       .text = "Записей в файле — " + QString::number(picked->size())
                               + ". Совпадающие замеры будут пропущены. Ваши текущие записи "
                                 "сохранятся.",
                       .action = "Добавить",
                       .confirmKey = "measurement-import-confirm",
                       .cancelKey = "measurement-import-confirm-cancel"});
            const bool chosen = co_await guarded(this, std::move(asking));
            if (chosen) {
                QList<BodyMeasurement> records =
                    co_await guarded(this, m_journal.importRecords(*picked));
                m_records = std::move(records);
                message = "Импорт завершён";
            }
        }
    } catch (const Error&) {
        message = ownMessage(std::current_exception()).value_or("Не удалось импортировать замеры");
    }
    if (message)
        showMessage(*message);
    setSaving(false);
}

void MeasurementsScreen::shareHistory() {
    std::vector<QString> blocks;
    for (const BodyMeasurement& record : m_records)
        blocks.push_back(savedMeasurementShareText(record));
    spawn(showPersonalDataShare(this, std::move(blocks), "История замеров"));
}

void MeasurementsScreen::shareRecord(const BodyMeasurement& record) {
    spawn(showPersonalDataShare(this, {savedMeasurementShareText(record)}, "Замер тела"));
}

void MeasurementsScreen::scrollToHistory() {
    scrollIntoView(m_history, 0, 250);
}

void MeasurementsScreen::scrollToForm() {
    scrollIntoView(m_form, 0, 250);
}

void MeasurementsScreen::openAnalytics() {
    if (!m_options.analyticsBuilder || m_saving)
        return;
    if (Navigator* navigator = Navigator::of(this))
        navigator->push(std::make_unique<PageRoute>(
            [build = m_options.analyticsBuilder](QWidget*) { return build(); }, "/analytics"));
}

} // namespace veltram
