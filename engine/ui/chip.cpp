/*
 * Builds a chip from an optional check mark, an optional icon and a one-line label, which
 * stateChanged styles by the selected and enabled state.
 */
#include "engine/ui/chip.h"

#include "engine/ui/flex.h"
#include "engine/ui/text.h"

namespace veltram::engine {

Chip::Chip(const ChipOptions& options)
    : Tappable(options.onTap),
      m_checkmark(options.showCheckmark ? new Icon(Icons::check) : nullptr),
      m_icon(options.icon.widget), m_label(new Text(options.label, {}, {.maxLines = 1})) {
    setAccessibleName(options.label);
    // Maximum makes the natural width the upper limit, so a layout may squeeze the chip but not
    // stretch it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    setContent(new Row({m_checkmark, m_icon, m_label}, {.spacing = 8, .padding = insets(14, 8)}));
    setSelected(options.selected);
}

void Chip::stateChanged() {
    const ChipTheme& theme = Theme::current().chip;
    const ColorScheme& colors = colorScheme();
    if (m_checkmark)
        m_checkmark->setVisible(isSelected());
    // The check mark takes the icon's place while the chip is selected; in a chip without one the
    // icon stays.
    if (m_icon)
        m_icon->setHidden(m_checkmark && isSelected());
    const QColor label = isSelected() ? colors.onSurface : colors.onSurfaceVariant;
    m_label->setTextStyle(
        textTheme().labelLarge.withColor(isEnabled() ? label : colors.disabledContent()));
    IconTheme{.size = 18, .color = isEnabled() ? colors.primary : colors.disabledContent()}.applyTo(
        this);
    const QColor selectedFill = isEnabled() ? theme.selectedFill : colors.disabledContainer();
    setSurface({.color = isSelected() ? selectedFill : QColor(),
                .radius = theme.radius,
                .border = {theme.outline}});
}

} // namespace veltram::engine
