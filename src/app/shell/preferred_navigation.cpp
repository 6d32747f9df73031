#include "app/shell/preferred_navigation.h"

#include "engine/ui/animated_value.h"
#include "engine/ui/bottom_sheet.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/icon_theme.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/painting.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "navigation/navigation_settings.h"
#include "widgets/illustrated_icon/illustrated_icon.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace veltram {
namespace {

using namespace engine;
using Sections = NavigationOptions::Sections;

constexpr int borderWidth = 1;
constexpr int minSlot = 48;
constexpr QSize pillSize{44, 32};
constexpr auto fadeDuration = std::chrono::milliseconds(200);

/// What the sheet of the bar closes with: a section, or none for the settings.
struct SheetChoice {
    std::optional<AppSection> section;
};

QString entryKey(std::optional<AppSection> section) {
    return "direct-" + (section ? nameOf(*section) : QString("more"));
}

QWidget* sheetContent(const TypedRoute<SheetChoice>& sheet, const Sections& sections,
                      AppSection current) {
    auto* list = new Column({}, {.padding = {12, 0, 12, 12}});
    for (const AppSection section : sections) {
        auto* row = new ListTile({
            .leading = new IllustratedIcon(glyphOf(section)),
            .title = titleOf(section),
            .subtitle = subtitleOf(section),
            .onTap = sheet.closing(SheetChoice{section}),
            .selected = section == current,
            .selectedFill = withOpacity(colorScheme().primary, 0.115),
            .radius = 12,
        });
        row->setObjectName("more-" + nameOf(section));
        list->add(row);
    }
    list->add(new Divider);
    auto* settings = new TextButton(Icons::tune, "Настроить меню", sheet.closing(SheetChoice{}));
    settings->setObjectName("more-settings");
    list->add(padded(settings, {4, 8, 4, 0}));
    return new ScrollView(list);
}

} // namespace

/// One place of the bar: an icon in a pill and, unless the text is large, a label under it.
class PreferredNavigation::Entry : public Tappable {
public:
    Entry(std::optional<AppSection> section, bool withLabel, Action onTap)
        : Tappable(std::move(onTap)), m_section(section),
          m_iconArea(centered(section
                                  ? new IllustratedIcon(glyphOf(*section), 23)
                                  : static_cast<QWidget*>(new Icon(Icons::moreHorizontal, 23)))),
          m_label(withLabel ? new Text(section ? titleOf(*section) : "Ещё", {},
                                       {.alignment = Qt::AlignHCenter, .scaleDown = true})
                            : nullptr) {
        setObjectName(entryKey(section));
        setAccessibleName(m_label ? m_label->text() : (section ? titleOf(*section) : "Ещё"));
        setSurface({.radius = 11});
        m_iconArea->setFixedHeight(pillSize.height());
        setContent(new Column({m_iconArea, m_label ? gap(4) : FlexChild(nullptr), m_label},
                              {.justify = Align::center}));
        setFixedHeight(withLabel ? 66 : 50);
        m_selection.onChange([this] { paintColors(); });
        paintColors();
    }

    std::optional<AppSection> section() const { return m_section; }

    void present(bool selected, const QString& tooltip) {
        setSelected(selected);
        setToolTip(tooltip);
        setAccessibleName(tooltip);
        Ink ink = Ink::of(colorScheme().onSurface);
        if (selected)
            ink.focusRing.color = colorScheme().onSurface; // The usual ring would not show on it.
        setInk(ink);
        // The colours fade to the new state, and change at once while not shown.
        m_selection.animateTo(selected ? 1 : 0, fadeDuration);
    }

protected:
    QRectF surfaceRect() const override {
        const QSize size = pillSize.boundedTo(m_iconArea->size());
        return {m_iconArea->mapTo(this, QPoint((m_iconArea->width() - size.width()) / 2, 0)), size};
    }

    void paintBackground(QPainter& painter) override {
        if (m_selection.value() > 0)
            paintSurface(painter, surfaceRect(), {pillColor(), 11});
    }

private:
    QColor pillColor() const {
        return mixed(withOpacity(colorScheme().primary, 0), colorScheme().primary,
                     m_selection.value());
    }

    void paintColors() {
        const qreal t = m_selection.value();
        const QColor idle = colorScheme().onSurfaceVariant;
        IconTheme{.color = mixed(idle, colorScheme().onPrimary, t)}.applyTo(m_iconArea);
        if (m_label) {
            m_label->setTextStyle(textTheme().labelMedium.withSize(12).withHeight(1.15).withColor(
                mixed(idle, colorScheme().primary, t)));
        }
    }

    std::optional<AppSection> m_section;
    QWidget* m_iconArea;
    Text* m_label;
    AnimatedValue m_selection{this};
};

PreferredNavigation::PreferredNavigation(const SectionChoice& choice, QWidget* standardBar)
    : m_choice(choice), m_own(new Column) {
    setObjectName("preferredNavigation");
    m_own->setObjectName("preferredBar");
    m_own->setContentsMargins(0, borderWidth, 0, 0);
    m_own->hide();
    add(m_own);
    setStandardBar(standardBar);
    NavigationOptions::revision().addListener(this, [this] { spawn(refresh()); });
    choice.current.watch(this, [this](AppSection) { present(); });
    textScaler().addListener(this, [this] { rebuild(); });
    spawn(refresh());
}

void PreferredNavigation::setStandardBar(QWidget* standardBar) {
    delete m_standard;
    m_standard = standardBar;
    add(standardBar);
    if (!m_key.isNull() && m_key != NavigationOptions::recordKey()) {
        m_options.reset();
        spawn(refresh());
    }
    rebuild();
}

Task<> PreferredNavigation::refresh() {
    const int generation = ++m_generation;
    const QString key = NavigationOptions::recordKey();
    m_key = key;
    const QPointer self(this);
    std::optional<NavigationOptions> loaded;
    try {
        loaded = co_await NavigationOptions::load();
    } catch (const Error&) {
        // The bar keeps what it shows.
        co_return;
    }
    if (!self || generation != m_generation || key != NavigationOptions::recordKey())
        co_return;
    m_options = std::move(loaded);
    m_built.reset();
    rebuild();
}

bool PreferredNavigation::largeText() const {
    return textScaler().scale(12) > 16;
}

void PreferredNavigation::rebuild() {
    if (m_standard)
        m_standard->setVisible(!ownBar());
    m_own->setVisible(ownBar());
    if (!ownBar() || width() == 0)
        return;

    const Sections& sections = m_options->sections();
    const Sections other = m_options->other();
    const int count = int(sections.size()) + (other.empty() ? 0 : 1);
    const bool large = largeText();
    const bool shared = width() / count >= minSlot;
    if (m_built == std::pair(large, shared))
        return present();
    m_built = {large, shared};

    m_own->clear();
    m_entries.clear();
    if (large) {
        auto* all = new TextButton(Icons::chevronUp, {}, [this] {
            Sections everything = m_options->sections();
            const Sections rest = m_options->other();
            everything.insert(everything.end(), rest.begin(), rest.end());
            spawn(showSheet(everything));
        });
        all->setObjectName("direct-all");
        m_currentButton = all;
        m_own->add(padded(all, {8, 4, 8, 0}));
    }
    auto* row = new Row({}, {.align = Align::stretch});
    for (const AppSection section : sections) {
        m_entries.push_back(
            new Entry(section, !large, [this, section] { m_choice.select(section); }));
    }
    if (!other.empty()) {
        m_entries.push_back(
            new Entry(std::nullopt, !large, [this] { spawn(showSheet(m_options->other())); }));
    }
    for (Entry* entry : m_entries) {
        if (shared)
            row->add(expanded(entry));
        else {
            entry->setFixedWidth(minSlot);
            row->add(entry);
        }
    }
    if (shared) {
        m_own->add(row);
    } else {
        auto* scroller = new QScrollArea;
        scroller->setObjectName("preferredScroller");
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setWidgetResizable(true);
        scroller->viewport()->setAutoFillBackground(false);
        scroller->setWidget(row);
        scroller->setFixedHeight(row->sizeHint().height());
        m_own->add(scroller);
    }
    present();
}

void PreferredNavigation::present() {
    if (!ownBar())
        return;
    const AppSection current = m_choice.current.value();
    const Sections other = m_options->other();
    const bool inMore = std::ranges::find(other, current) != other.end();
    for (Entry* entry : m_entries) {
        if (const auto section = entry->section())
            entry->present(*section == current, titleOf(*section));
        else
            entry->present(inMore, inMore ? "Ещё, открыт раздел " + titleOf(current) : "Ещё");
    }
    if (auto* all = qobject_cast<TextButton*>(m_currentButton.data()))
        all->setLabel(titleOf(current));
}

Task<> PreferredNavigation::showSheet(Sections sections) {
    const QPointer self(this);
    const AppSection current = m_choice.current.value();
    const auto content = [sections, current](const TypedRoute<SheetChoice>& sheet) {
        return sheetContent(sheet, sections, current);
    };
    const auto sheet = showBottomSheet<SheetChoice>(this, content, {.maxHeightFactor = 1});
    // The keyboard starts at the current section when it is listed, else at the first row.
    auto* start = sheet->findChild<QWidget*>("more-" + nameOf(current));
    if (!start)
        start = sheet->findChild<QWidget*>("more-" + nameOf(sections.front()));
    start->setFocus();
    const auto chosen = co_await sheet.result();
    if (!self || !chosen)
        co_return;
    if (chosen->section)
        m_choice.select(*chosen->section);
    else
        co_await openNavigationSettings(this);
}

void PreferredNavigation::resizeEvent(QResizeEvent* event) {
    Column::resizeEvent(event);
    rebuild();
}

void PreferredNavigation::paintEvent(QPaintEvent*) {
    if (!ownBar())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), colorScheme().surfaceContainerLow);
    painter.fillRect(0, 0, width(), borderWidth, colorScheme().outlineVariant);
}

} // namespace veltram
