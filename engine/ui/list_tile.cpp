#include "engine/ui/list_tile.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/flex.h"
#include "engine/ui/text.h"

namespace veltram::engine {

ListTile::ListTile(ListTileOptions options)
    : Tappable(options.onTap), m_options(std::move(options)), m_title(new Text),
      m_subtitle(new Text) {
    setMinimumHeight(m_options.minHeight);
    setContent(new Row({m_options.leading.widget, expanded(new Column({m_title, m_subtitle})),
                        m_options.trailing.widget},
                       {.spacing = m_options.spacing, .padding = m_options.padding}));
    setTitle(m_options.title);
    setSubtitle(m_options.subtitle);
    if (!m_options.onTap) {
        setFocusPolicy(Qt::NoFocus);
        unsetCursor();
        setInk({.hover = Qt::transparent});
        setAccessibleRole(this, QAccessible::ListItem);
    }
    if (m_options.selected)
        setSelected(true);
    else
        stateChanged();
}

const QString& ListTile::title() const {
    return m_title->text();
}

void ListTile::setTitle(const QString& title) {
    m_title->setText(title);
    setAccessibleName(title);
}

void ListTile::setSubtitle(const QString& subtitle) {
    m_subtitle->setText(subtitle);
    m_subtitle->setHidden(subtitle.isEmpty());
    setAccessibleDescription(subtitle);
}

void ListTile::setTitleStyle(const TextStyle& style) {
    m_options.titleStyle = style;
    stateChanged();
}

void ListTile::stateChanged() {
    const auto colorFor = [this](const QColor& usual) {
        if (!isEnabled())
            return colorScheme().disabledContent();
        return isSelected() ? m_options.selectedColor : usual;
    };
    m_title->setTextStyle(m_options.titleStyle.withColor(colorFor(m_options.titleStyle.color)));
    m_subtitle->setTextStyle(
        m_options.subtitleStyle.withColor(colorFor(m_options.subtitleStyle.color)));
    IconTheme{.color = colorFor(m_options.iconColor)}.applyTo(this);
    setSurface(
        {.color = isSelected() ? m_options.selectedFill : QColor(), .radius = m_options.radius});
}

bool ListTile::hitButton(const QPoint& position) const {
    return m_options.onTap && Tappable::hitButton(position);
}

} // namespace veltram::engine
