#include "app/shell/large_text_navigation.h"

#include "engine/ui/bottom_sheet.h"
#include "engine/ui/card.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_scaler.h"
#include "widgets/illustrated_icon/illustrated_icon.h"

#include <QPainter>

namespace veltram {
namespace {

using namespace engine;

constexpr int borderWidth = 1;

QWidget* sectionList(const TypedRoute<AppSection>& sheet, AppSection current, bool compact) {
    auto* list = new Column({}, {.padding = {12, 0, 12, 12}});
    for (const AppSection section : appSections) {
        auto* row = new ListTile({
            .leading = compact ? nullptr : new IllustratedIcon(glyphOf(section)),
            .title = titleOf(section),
            .subtitle = subtitleOf(section),
            .trailing = section == current ? AnyIcon(Icons::check) : AnyIcon(),
            .onTap = sheet.closing(section),
            .selected = section == current,
            .subtitleStyle = textTheme().bodySmall,
            .selectedColor = colorScheme().onPrimaryContainer,
            .selectedFill = colorScheme().primaryContainer,
            .radius = 12,
            .minHeight = 56,
        });
        row->setObjectName(navigationKey(section));
        list->add(row);
    }
    return new ScrollView(list);
}

} // namespace

LargeTextNavigation::LargeTextNavigation(const SectionChoice& choice) : m_choice(choice) {
    setObjectName("largeTextNavigation");
    setContentsMargins(0, borderWidth, 0, 0);
    auto* glyph =
        new IllustratedIcon(glyphOf(choice.current.value()), {}, colorScheme().onPrimaryContainer);
    m_badge = new Card(glyph, insets(8), {colorScheme().primaryContainer, 12});
    auto* row = new ListTile({
        .leading = m_badge,
        .subtitle = "Выбрать раздел",
        .trailing = Icons::chevronUp,
        .onTap = [this] { spawn(open()); },
        .titleStyle = textTheme().titleMedium.withColor(colorScheme().onSurface),
        .subtitleStyle = textTheme().bodySmall,
    });
    add(row);

    choice.current.watch(this, [glyph, row](AppSection current) {
        glyph->setGlyph(glyphOf(current));
        row->setTitle(titleOf(current));
    });
    textScaler().addListener(this, [this] { m_badge->setHidden(compact()); });
}

void LargeTextNavigation::resizeEvent(QResizeEvent*) {
    m_badge->setHidden(compact());
}

void LargeTextNavigation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colorScheme().surfaceContainerLow);
    painter.fillRect(0, 0, width(), borderWidth, colorScheme().outlineVariant);
}

bool LargeTextNavigation::compact() const {
    return width() < 14 * textScaler().scale(16);
}

Task<> LargeTextNavigation::open() {
    const auto list = [current = m_choice.current.value(),
                       compact = compact()](const TypedRoute<AppSection>& sheet) {
        return sectionList(sheet, current, compact);
    };
    const auto sheet = showBottomSheet<AppSection>(this, list, {.maxHeightFactor = 1});
    // As in a menu, the keyboard starts at the current section and the arrows go on from there.
    auto* current = sheet->findChild<QWidget*>(navigationKey(m_choice.current.value()));
    current->setFocus();
    sheet->findChild<ScrollView*>()->ensureWidgetVisible(current);
    const auto chosen = co_await guarded(this, sheet.result());
    if (chosen)
        m_choice.select(*chosen);
}

} // namespace veltram
