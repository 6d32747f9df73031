/*
 * Builds the laboratory pages: a list of scenario cards and, behind each card, a page where tests
 * are ticked, marked, copied, shared or put in the calendar. The scenario page owns the ticked ids
 * and the stage. Its tiles report a tap through a callback and get their new state back from
 * refreshLists(), which also updates the copy bars and the calendar button. A change of stage goes
 * through rebuild(), which reuses the sections that stay. Each tile loads and saves its own mark
 * in coroutines, which check a QPointer after waiting because the tile may be gone by then.
 */
#include "references/lab_reference_screen.h"

#include "day/day_views.h"
#include "engine/runtime/errors.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/accessible_state.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/centred.h"
#include "engine/ui/chip.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/painting.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text_scaler.h"
#include "platform/clipboard.h"
#include "platform/service.h"
#include "references/lab_check_marks.h"
#include "references/lab_lists.h"
#include "scopes/privacy.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/open_external.h"
#include "widgets/option_field.h"
#include "widgets/personal_data_share.h"
#include "widgets/section_card.h"
#include "widgets/source_link.h"
#include "widgets/tick_box.h"

#include <QAccessible>
#include <QPainter>
#include <QPointer>

#include <map>

#ifndef VELTRAM_LAB_CONSULTATION_URL
#define VELTRAM_LAB_CONSULTATION_URL ""
#endif

namespace veltram {
namespace {

using namespace engine;

// One changeable link for the whole program, set from the build's value on the first call. It
// returns a reference so that setLabConsultationLink() can replace it.
QString& consultationLink() {
    static QString link = QStringLiteral(VELTRAM_LAB_CONSULTATION_URL);
    return link;
}

/// The page's bar: the way back, then the title with the privacy button.
QWidget* labAppBar(std::vector<QWidget*> actions = {}) {
    // The callback needs the button, which does not exist until the constructor returns. The
    // shared QPointer is filled in just after that, and it turns null if the button is destroyed.
    const auto self = std::make_shared<QPointer<QWidget>>();
    auto* back = new IconButton(Icons::arrowBack, "Назад", [self] {
        if (Navigator* navigator = *self ? Navigator::of(*self) : nullptr)
            navigator->maybePop();
    });
    *self = back;
    back->setObjectName("toolBack");
    return new SensitiveAppBar(
        {.leading = back, .title = "Анализы", .actions = std::move(actions)});
}

/// "Платная консультация по анализам", when a page is configured.
QWidget* consultationButton() {
    // The link is copied into the callback, so a later setLabConsultationLink() affects only
    // buttons made after it. With an empty link the result is null, and both callers pass it on to
    // their column as it is.
    const QString link = labConsultationLink();
    if (link.isEmpty())
        return nullptr;
    const auto self = std::make_shared<QPointer<QWidget>>();
    auto* button = new TextButton(new IllustratedIcon(Glyph::chat, 18),
                                  "Платная консультация по анализам", [self, link] {
                                      if (*self)
                                          spawn(openExternal(*self, link));
                                  });
    *self = button;
    button->setObjectName("labConsultation");
    return new Row({button});
}

Text* caption(const QString& text) {
    return new Text(text, textTheme().labelLarge.withColor(colorScheme().onSurfaceVariant));
}

/// One test: its name, its mark and, opened, what to know about it.
class LabCheckTile : public Column {
public:
    using OnTick = std::function<void(const QString& checkId, bool ticked)>;

    // An empty onTick means that the check cannot be ticked, and the tile then has no tick box.
    // The check is copied into the tile, so the callbacks do not depend on the caller's object.
    LabCheckTile(const LabCheck& check, QString scenarioId, bool ticked, OnTick onTick)
        : Column({}, {.padding = {4, 4, 12, 4}}), m_check(check),
          m_scenarioId(std::move(scenarioId)), m_ticked(ticked) {
        setObjectName("labCheck:" + check.id);
        if (onTick) {
            // Only asks for the opposite state. The tick changes when the page has updated its set
            // and calls setTicked(), so the page and the tile cannot disagree.
            m_tick = new TickBox([this, onTick] { onTick(m_check.id, !m_ticked); });
            m_tick->setObjectName("selectLab:" + check.id);
            m_tick->setAccessibleName("Выбрать " + check.name);
            m_tick->setSelected(ticked);
        }
        m_title = new Text(check.name, textTheme().bodyLarge);
        m_subtitle = new Text({}, textTheme().bodyMedium.withColor(colorScheme().primary));
        m_subtitle->setObjectName("labMarkLabel");
        m_chevron = new Icon(Icons::chevronDown);
        // Without a tick box the header takes a wider left padding, 12 instead of 4.
        auto* header = new Tappable(
            [this] { toggle(); }, new Row({expanded(new Column({m_title, m_subtitle})), m_chevron},
                                          {.spacing = 8, .padding = {m_tick ? 4 : 12, 10, 4, 10}}));
        header->setObjectName("labCheckHeader:" + check.id);
        header->setSurface({.radius = 12});
        // The title names the row that opens the test's details, with its mark when it has one.
        setAccessibleExpanded(header, false);
        m_header = header;
        add(new Row({m_tick, expanded(header)}));

        auto* source = sourceLinkButton(labelOf(check.source), linkOf(check.source));
        source->setObjectName("labSource:" + check.id);
        // The slot holds either the mark field or the retry button. It must exist before refresh()
        // runs below, because refresh() clears and fills it.
        m_markSlot = new Column;
        m_details =
            new Column({new Divider, gap(6), caption("Когда сдавать или обсуждать"),
                        new Text(check.when, textTheme().bodyMedium), gap(4), caption("Что учесть"),
                        new Text(check.why, textTheme().bodyMedium), new Row({source}), m_markSlot},
                       {.spacing = 6, .padding = {12, 0, 0, 12}});
        m_details->hide();
        add(m_details);
        // Shows the field disabled at first, since m_busy starts as true. It becomes usable when
        // load() ends, so a mark cannot be changed before the stored one is known.
        refresh();
        spawn(load());
    }

    const QString& checkId() const { return m_check.id; }

    // Called for each tile after every tick on the page, so an unchanged state returns early
    // without a repaint. When it does change, update() is needed because the fill colour depends
    // on m_ticked.
    void setTicked(bool ticked) {
        if (std::exchange(m_ticked, ticked) == ticked)
            return;
        if (m_tick)
            m_tick->setSelected(ticked);
        update();
    }

    // m_failed stays set until a read succeeds, so during the new attempt the retry button remains
    // in place, disabled, instead of giving way to the mark field.
    void reload() {
        m_busy = true;
        refresh();
        spawn(load());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor surface = colorScheme().surface;
        const QColor fill = m_ticked ? mixed(surface, colorScheme().primary, 0.08) : surface;
        painter.setPen(QPen(colorScheme().outlineVariant, 1));
        painter.setBrush(fill);
        // The half-pixel inset puts the centre of the one-pixel outline on pixel centres, so the
        // line stays sharp and is not cut off at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }

private:
    void toggle() {
        // isHidden() tells whether the details themselves were hidden. isVisible() would also be
        // false when just a parent is hidden, and the state would then be misread.
        m_details->setVisible(m_details->isHidden());
        m_chevron->setIcon(m_details->isHidden() ? Icons::chevronDown : Icons::chevronUp);
        setAccessibleExpanded(m_header, !m_details->isHidden());
    }

    // Brings the label and the slot in line with m_mark, m_failed and m_busy. The slot's content
    // is made anew each time, so these three must be set before the call. After a failed read the
    // field is withheld, because m_mark may not match what is stored.
    void refresh() {
        m_subtitle->setText(m_mark == LabMark::none ? QString() : labelOf(m_mark));
        m_subtitle->setVisible(m_mark != LabMark::none);
        m_markSlot->clear();
        if (m_failed) {
            auto* retry =
                new TextButton(Icons::refresh, "Загрузить отметку ещё раз", [this] { reload(); });
            retry->setObjectName("labMarkRetry");
            retry->setEnabled(!m_busy);
            m_markSlot->add(new Row({retry}));
            return;
        }
        // The options include `none`, so a mark can also be taken back.
        static constexpr auto marks = enumValues<LabMark>();
        auto* field = new OptionField<LabMark>({
            .label = "Моя отметка",
            .value = m_mark,
            .options = {marks.begin(), marks.end()},
            .optionLabel = [](const LabMark& mark) { return labelOf(mark); },
            .onChanged = [this](const LabMark& mark) { spawn(change(mark)); },
        });
        field->setObjectName("labMark");
        field->setEnabled(!m_busy);
        m_markSlot->add(field);
    }

    // Reads the stored mark and ends in one of two states: the mark shown in a usable field, or
    // m_failed set and the retry button offered. Both paths clear m_busy, without which the
    // controls would stay disabled.
    Task<> load() {
        const QPointer<LabCheckTile> self(this);
        try {
            const LabMark mark = co_await LabCheckMarks::read(m_scenarioId, m_check.id);
            if (!self)
                co_return;
            m_mark = mark;
            m_failed = false;
        } catch (const Error&) {
            if (!self)
                co_return;
            m_failed = true;
        }
        m_busy = false;
        refresh();
    }

    Task<> change(LabMark mark) {
        // Choosing the current mark again, or choosing while another request runs, writes nothing.
        // refresh() still runs, so the field goes back to showing m_mark.
        if (mark == m_mark || m_busy) {
            refresh();
            co_return;
        }
        m_busy = true;
        refresh();
        const QPointer<LabCheckTile> self(this);
        try {
            co_await LabCheckMarks::write(m_scenarioId, m_check.id, mark);
            if (!self)
                co_return;
            // The mark is taken over only after the write succeeds. If it fails, m_mark still has
            // the old value and the refresh at the end puts that back in the field.
            m_mark = mark;
        } catch (const Error&) {
            if (!self)
                co_return;
            showSnackBar(this, "Не удалось сохранить отметку на устройстве");
        }
        m_busy = false;
        refresh();
    }

    LabCheck m_check;
    QString m_scenarioId;
    bool m_ticked;
    TickBox* m_tick = nullptr;
    QWidget* m_header = nullptr;
    Text* m_title;
    Text* m_subtitle;
    Icon* m_chevron;
    Column* m_details;
    Column* m_markSlot;
    LabMark m_mark = LabMark::none;
    bool m_busy = true;
    bool m_failed = false;
};

/// The two copy buttons over the status line, side by side from 610 logical pixels.
class LabCopyBar : public Box {
public:
    // The bar knows nothing of the lists: it runs the two actions it is given, and the page tells
    // it the count and the status through show().
    LabCopyBar(Action copyMain, Action copySelected)
        : m_status(new Text({}, textTheme().bodyMedium)),
          m_main(
              new OutlinedButton(Icons::copy, "Скопировать основной список", std::move(copyMain))),
          m_selected(new FilledButton(Icons::copy, "Скопировать выбранные анализы",
                                      std::move(copySelected))) {
        setObjectName("labCopyBar");
        m_status->setObjectName("labStatus");
        m_main->setObjectName("labCopyMain");
        m_selected->setObjectName("labCopySelected");
        setAccessibleRole(m_status, QAccessible::StaticText);
        for (QWidget* child : {static_cast<QWidget*>(m_status), static_cast<QWidget*>(m_main),
                               static_cast<QWidget*>(m_selected)})
            adopt(child);
        setContentsMargins(16, 10, 16, 12);
    }

    // A status, such as the outcome of copying, takes the place of the count. With no status and
    // nothing selected the line is empty and hidden, and the button for the selected tests is
    // disabled. This overload hides QWidget::show(), which takes no arguments.
    void show(int selectedCount, const std::optional<QString>& status) {
        QString line;
        if (status)
            line = *status;
        else if (selectedCount > 0)
            line = "Выбрано " + QString::number(selectedCount);
        // The accessible name is updated and announced only when the text differs, so repeated
        // refreshes do not make a screen reader repeat the line.
        if (line != m_status->text()) {
            m_status->setText(line);
            QAccessibleEvent event(m_status, QAccessible::NameChanged);
            m_status->setAccessibleName(line);
            QAccessible::updateAccessibility(&event);
        }
        m_status->setVisible(!line.isEmpty());
        m_selected->setEnabled(selectedCount > 0);
        relayout();
    }

protected:
    int naturalWidth() const override { return 852; }

    // Places the children from top to bottom and returns the height used. With a width of 852 and
    // side margins of 16, the inner width is 820, so each button gets (820 - 12) / 2 = 404 and
    // they start at 16 and 432.
    int arrange(const LayoutPass& pass) const override {
        const QMargins margins = contentsMargins();
        const int left = margins.left();
        const int width = pass.width() - margins.left() - margins.right();
        int top = margins.top();
        if (!m_status->isHidden()) {
            const int height = heightOf(m_status, width);
            pass.place(m_status, {left, top, width, height});
            top += height + 8;
        }
        // The limit grows with the text size, because larger captions need more room. At a factor
        // of 1.5 it is 915, so an inner width of 820 stacks the buttons.
        if (width >= 610 * textScaler().factor()) {
            const int half = (width - 12) / 2;
            const int height = std::max(heightOf(m_main, half), heightOf(m_selected, half));
            pass.place(m_main, {left, top, half, height});
            // Takes what is left rather than another half, so the odd pixel is not lost: 821
            // divides into 404, the gap of 12 and 405.
            pass.place(m_selected, {left + half + 12, top, width - half - 12, height});
            top += height;
        } else {
            const int mainHeight = heightOf(m_main, width);
            pass.place(m_main, {left, top, width, mainHeight});
            top += mainHeight + 8;
            const int selectedHeight = heightOf(m_selected, width);
            pass.place(m_selected, {left, top, width, selectedHeight});
            top += selectedHeight;
        }
        return top + margins.bottom();
    }

private:
    Text* m_status;
    OutlinedButton* m_main;
    FilledButton* m_selected;
};

/// The bar raised over the page's bottom edge, its content centred and at most 852 wide.
class BottomBar : public Centred {
public:
    explicit BottomBar(QWidget* content) : Centred(content, 852, Asks::maxWidth) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), colorScheme().surfaceContainer);
        painter.fillRect(QRect(0, 0, width(), 1), colorScheme().outlineVariant);
    }
};

/// A card whose content shows only once it is opened.
class ExpandableCard : public SurfaceCard {
public:
    // Creates the chevron and the column first and hands them to the private constructor, which
    // needs the column for its base class and both of them in its body.
    ExpandableCard(const QString& title, QWidget* content)
        : ExpandableCard(title, content, new Icon(Icons::chevronDown),
                         new Column({}, {.spacing = 12})) {}

private:
    ExpandableCard(const QString& title, QWidget* content, Icon* chevron, Column* column)
        : SurfaceCard(column, QMargins(6, 6, 6, 6)) {
        auto* header = new Tappable(
            [content, chevron] {
                // The chevron is set after the visibility has changed, since it reads the new
                // state.
                content->setVisible(content->isHidden());
                chevron->setIcon(content->isHidden() ? Icons::chevronDown : Icons::chevronUp);
            },
            new Row({expanded(new Text(title, textTheme().titleMedium)), chevron},
                    {.padding = {12, 12, 12, 12}}));
        header->setObjectName("labAdditionalHeader");
        header->setSurface({.radius = 14});
        column->add(header);
        content->hide();
        column->add(content);
    }
};

// A scenario's page. m_ticked, m_onTreatment and m_status are its whole state. Handlers change
// these first and then call refreshLists(), or rebuild() when the shown sections may differ.
class LabScenarioScreen : public Column {
public:
    LabScenarioScreen(std::optional<QDate> day, const LabScenario& scenario)
        : m_day(day), m_scenario(scenario) {
        setObjectName("labScenario:" + scenario.id);
        auto* share = new IconButton(Icons::share, "Поделиться списком", [this] {
            // The text is worked out at the tap, so it reflects the stage and the ticks of that
            // moment.
            spawn(showPersonalDataMessages(this, {currentText()}, m_scenario.shortTitle));
        });
        share->setObjectName("labShare");
        m_appBar = labAppBar({share});
        add(m_appBar);

        auto* content = new Column({}, {.spacing = 16});
        content->add(new PageHeading(scenario.title, scenario.intro));
        // The label is left empty here because refreshLists() sets it according to whether
        // anything is selected.
        m_plan = new OutlinedButton(new IllustratedIcon(Glyph::calendar, 18), {},
                                    [this] { spawn(plan()); });
        m_plan->setObjectName("labPlan");
        content->add(new Row({m_plan}));
        content->add(consultationButton());
        content->add(new Text("Отметьте нужные анализы галочками. Нажмите на название, чтобы "
                              "прочитать пояснение",
                              textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant)));
        // The chips are made only for a scenario that has sections tied to a stage. Otherwise both
        // pointers stay null and the stage never changes.
        if (hasStages()) {
            m_before = new Chip({.label = "До начала", .onTap = [this] { selectStage(false); }});
            m_before->setObjectName("labStageBefore");
            m_on = new Chip({.label = "На терапии", .onTap = [this] { selectStage(true); }});
            m_on->setObjectName("labStageOn");
            content->add(new Wrap({m_before, m_on}, {.spacing = 8}));
        }
        m_sections = new Column({}, {.spacing = 20});
        content->add(m_sections);
        m_additionalContent = new Column({}, {.spacing = 20, .padding = {6, 0, 6, 10}});
        auto* additional =
            new ExpandableCard("Дополнительные анализы и обследования", m_additionalContent);
        additional->setObjectName("labAdditional");
        content->add(additional);

        // Both bars get the same actions, and refreshLists() gives them the same count and status,
        // so it makes no difference which one is in view.
        const auto makeBar = [this] {
            return new LabCopyBar([this] { spawn(copy(labListText(mainList()))); },
                                  [this] { spawn(copy(labListText(selectedList()))); });
        };
        // The same bar at the end of the list, for a window too short to keep it in view.
        m_endBar = makeBar();
        m_endBar->setContentsMargins(0, 4, 0, 0);
        m_endBar->hide();
        content->add(m_endBar);
        add(expanded(new PageLayout(content, 820, Qt::AlignHCenter)));
        m_bar = makeBar();
        m_bottomBar = new BottomBar(m_bar);
        add(m_bottomBar);
        // A new text size changes both the bar's height and the limit in placeCopyBar(), and it
        // can do so without a resize of the page.
        textScaler().addListener(this, [this] { placeCopyBar(); });
        rebuild();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        Column::resizeEvent(event);
        placeCopyBar();
    }

private:
    /// Stacked on a narrow page the bar is tall; kept in view under a short window it would
    /// leave the list a row or two between itself, the workout dock and the navigation. There
    /// it follows the list instead, as long as the list would have less than about five rows.
    void placeCopyBar() {
        // The height is always taken from the bottom bar, even while the other one is shown, so
        // the choice does not depend on its own result. With a page 700 high, an app bar of 56 and
        // a bar of 110, 534 remains: enough at normal text size, but too little at a factor of
        // 1.5, where 600 is needed.
        const int barHeight = m_bar->heightForWidth(std::min(width(), 852));
        const bool atEnd = height() - m_appBar->height() - barHeight < 400 * textScaler().factor();
        // The bottom bar's state already matches the choice, so there is nothing to switch. This
        // also ends the chain when showing or hiding a bar causes another resize.
        if (m_bottomBar->isHidden() == atEnd)
            return;
        m_bottomBar->setVisible(!atEnd);
        m_endBar->setVisible(atEnd);
    }
    bool hasStages() const {
        return std::ranges::any_of(m_scenario.sections, [](const LabSection& section) {
            return isBeforeTreatmentSection(section.id) || isOnTreatmentSection(section.id);
        });
    }

    std::vector<const LabSection*> shown() const {
        return labSectionsAt(m_scenario, m_onTreatment);
    }

    QStringList mainList() const { return labMainList(shown()); }

    // Uses the same sections for both arguments, so the additional checks are exactly those the
    // page shows beside them.
    QStringList selectedList() const {
        const auto sections = shown();
        return labSelectedList(sections, labAdditionalSections(sections), m_ticked);
    }

    // The text for sharing and for the calendar note: the selected tests, or the main list when
    // nothing is selected. The copy buttons do not use it, as each has its own fixed list.
    QString currentText() const {
        const QStringList selected = selectedList();
        return labListText(selected.isEmpty() ? mainList() : selected);
    }

    // Builds one titled section, for the scenario's own sections and the additional ones alike.
    // Each tile is also noted in m_tiles, through which refreshLists() reaches it later.
    QWidget* block(const LabSection& section, const std::vector<const LabCheck*>& checks) {
        auto* column = new Column({}, {.spacing = 8});
        auto* title = new Text(section.title, textTheme().titleMedium);
        title->markAsHeading();
        column->add(title);
        for (const LabCheck* check : checks) {
            // Stays empty for examinations and measurements, which makes the tile leave out its
            // tick box.
            LabCheckTile::OnTick onTick;
            if (check->isLabTest)
                onTick = [this](const QString& id, bool ticked) { selectCheck(id, ticked); };
            auto* tile = new LabCheckTile(*check, m_scenario.id, m_ticked.contains(check->id),
                                          std::move(onTick));
            m_tiles.push_back(tile);
            column->add(tile);
        }
        column->setObjectName("labSection:" + section.id);
        return column;
    }

    /// Builds the rows that the stage shows and keeps those that stay, with their marks.
    void rebuild() {
        const auto sections = shown();
        QStringList keys;
        for (const LabSection* section : sections)
            keys.push_back(section->id);
        // The section ids in order stand for what is on the page. When they are unchanged the
        // widgets are left alone, and only the ticks and counts are refreshed.
        if (keys != m_shownKeys) {
            m_shownKeys = keys;
            // A section that stays keeps its rows; the others are built anew.
            std::map<QString, QWidget*> kept;
            for (auto& [id, widget] : m_blocks)
                if (keys.contains(id) && widget)
                    kept[id] = widget;
            m_blocks.clear();
            for (const auto& [id, widget] : kept) {
                // Detached before the column is cleared, so that clearing does not reach the
                // sections being kept. Their tiles keep their loaded marks and stay opened or
                // closed as they were.
                widget->setParent(nullptr);
                m_blocks[id] = widget;
            }
            m_sections->clear();
            for (const LabSection* section : sections) {
                QWidget* widget = kept.contains(section->id) ? kept[section->id] : nullptr;
                if (!widget) {
                    std::vector<const LabCheck*> checks;
                    for (const LabCheck& check : section->checks)
                        checks.push_back(&check);
                    widget = block(*section, checks);
                }
                m_blocks[section->id] = widget;
                m_sections->add(widget);
                // Qt hides a widget when its parent changes, so a kept section has to be shown
                // again.
                widget->show();
            }
            rebuildAdditional(sections);
        }
        refreshLists();
    }

    // Compares section and check ids together, because a change of stage can alter which checks a
    // general section adds while the section itself remains. If any pair differs, all the
    // additional blocks are built anew and their tiles load their marks again.
    void rebuildAdditional(const std::vector<const LabSection*>& sections) {
        const auto additional = labAdditionalSections(sections);
        QStringList keys;
        for (const LabAdditionalSection& entry : additional)
            for (const LabCheck* check : entry.checks)
                keys.push_back(entry.section->id + ':' + check->id);
        if (keys == m_additionalKeys)
            return;
        m_additionalKeys = keys;
        m_additionalContent->clear();
        for (const LabAdditionalSection& entry : additional)
            m_additionalContent->add(block(*entry.section, entry.checks));
    }

    // Pushes the page's state out to everything that displays it. It must run after each change of
    // m_ticked, m_onTreatment or m_status.
    void refreshLists() {
        // Tiles of removed sections leave null pointers behind. They are dropped first because the
        // loop below uses each pointer without a check.
        std::erase_if(m_tiles, [](const QPointer<LabCheckTile>& tile) { return !tile; });
        for (const QPointer<LabCheckTile>& tile : m_tiles)
            tile->setTicked(m_ticked.contains(tile->checkId()));
        // Counts the lines that would be copied, not the ticked ids, so two ticked checks with the
        // same name count as one.
        const int count = int(selectedList().size());
        m_plan->setLabel(count > 0 ? "Выбранные в календарь" : "Основной список в календарь");
        // The two chips are made together, so one check covers both.
        if (m_before) {
            m_before->setSelected(!m_onTreatment);
            m_on->setSelected(m_onTreatment);
        }
        m_bar->show(count, m_status);
        m_endBar->show(count, m_status);
    }

    // Ticks that the new stage no longer offers are removed before the rebuild, so the new tiles
    // and the count start from the reduced set. Going back to the earlier stage does not bring
    // them back.
    void selectStage(bool onTreatment) {
        if (onTreatment == m_onTreatment)
            return;
        m_onTreatment = onTreatment;
        m_status.reset();
        m_ticked = labTicksAfterStage(m_scenario, onTreatment, m_ticked);
        rebuild();
    }

    // The set holds ids, so a check that appears in two shown sections is ticked in both by the
    // refresh. The old status is cleared, since it spoke of a list that has now changed.
    void selectCheck(const QString& id, bool ticked) {
        m_status.reset();
        if (ticked)
            m_ticked.insert(id);
        else
            m_ticked.remove(id);
        refreshLists();
    }

    // The text is taken by value so that it lives in the coroutine's frame. The callers pass a
    // temporary, and a reference to it could dangle after the wait.
    Task<> copy(QString text) {
        const QPointer<LabScenarioScreen> self(this);
        QString outcome = "Список скопирован";
        try {
            co_await platform::service<platform::Clipboard>().setText(text);
        } catch (const Error&) {
            outcome = "Не удалось скопировать список";
        }
        if (!self)
            co_return;
        // Stays in the bars in place of the count until the next tick or change of stage.
        m_status = outcome;
        refreshLists();
    }

    // Hands the day view a laboratory task with the current list as its note. The options are a
    // local of the coroutine, so they last until planDay() has finished.
    Task<> plan() {
        const PlanDayOptions options{
            .kind = TaskKind::lab,
            .note = currentText(),
            .title = "Анализы · " + m_scenario.shortTitle,
        };
        co_await platform::service<DayViews>().planDay(this, m_day, options);
    }

    std::optional<QDate> m_day;
    // A reference into the list from labScenarios(), not a copy, so that list must stay unchanged
    // while the page is open.
    const LabScenario& m_scenario;
    QSet<QString> m_ticked;
    bool m_onTreatment = false;
    std::optional<QString> m_status;
    Button* m_plan;
    Chip* m_before = nullptr;
    Chip* m_on = nullptr;
    Column* m_sections;
    Column* m_additionalContent;
    LabCopyBar* m_bar;
    LabCopyBar* m_endBar;
    BottomBar* m_bottomBar;
    QWidget* m_appBar;
    QStringList m_shownKeys;
    QStringList m_additionalKeys;
    // The scenario's own sections by id, for reuse in rebuild(). The additional blocks are not
    // kept here.
    std::map<QString, QPointer<QWidget>> m_blocks;
    std::vector<QPointer<LabCheckTile>> m_tiles;
};

Glyph glyphOf(const QString& scenarioId) {
    static const std::map<QString, Glyph> glyphs = {
        {"trt", Glyph::heart},      {"before", Glyph::calendar},    {"during", Glyph::chart},
        {"afterPct", Glyph::clock}, {"womenBefore", Glyph::female},
    };
    // An id without an entry gets the test tubes, so a new scenario works before it has a glyph of
    // its own.
    const auto found = glyphs.find(scenarioId);
    return found == glyphs.end() ? Glyph::tubes : found->second;
}

} // namespace

QString labConsultationLink() {
    return consultationLink();
}

// Takes effect for pages built afterwards, as existing buttons hold their own copy of the link.
void setLabConsultationLink(QString link) {
    consultationLink() = std::move(link);
}

// Makes one card for each scenario, in list order. The optional day is not used here but passed on
// to the opened page, which gives it to the calendar when planning.
LabReferenceScreen::LabReferenceScreen(std::optional<QDate> day) {
    setObjectName("labReference");
    add(labAppBar());
    std::vector<QWidget*> cards;
    for (const LabScenario& scenario : labScenarios()) {
        // The callback outlives the loop, so it holds a pointer to the list's element rather than
        // the loop's reference.
        const LabScenario* shown = &scenario;
        const auto self = std::make_shared<QPointer<QWidget>>();
        auto* card = new SectionCard({
            .title = scenario.shortTitle,
            .glyph = glyphOf(scenario.id),
            .onTap =
                [self, shown, day] {
                    Navigator* navigator = *self ? Navigator::of(*self) : nullptr;
                    if (!navigator)
                        return;
                    // The page is built by the route through this function, not in advance for
                    // every card. The scenario's id completes the route name, so "trt" gives
                    // "/analyses/trt".
                    navigator->push(std::make_unique<PageRoute>(
                        [shown, day](QWidget*) { return new LabScenarioScreen(day, *shown); },
                        "/analyses/" + shown->id));
                },
            .accent = colorScheme().secondary,
            .grouped = true,
        });
        *self = card;
        card->setObjectName("labScenarioCard:" + scenario.id);
        cards.push_back(card);
    }
    auto* content = new Column(
        {new PageHeading("Списки анализов",
                         "Выберите ситуацию, чтобы посмотреть анализы и обсудить их с врачом"),
         new SectionGroup(cards), consultationButton()},
        {.spacing = 16});
    add(expanded(new PageLayout(content, 820, Qt::AlignHCenter)));
}

} // namespace veltram
