/*
 * Builds the tappable buttons from an icon slot and, but for the round icon button, a label beside
 * it. The constructors lay out the content; the colours are kept as given, and stateChanged
 * derives from them, the enabled state and the theme what is shown. Button's own constructor
 * applies no colours, so its subclasses call setColors in theirs, which runs stateChanged.
 */
#include "engine/ui/buttons.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/flex.h"
#include "engine/ui/text.h"

namespace veltram::engine {
namespace {

constexpr qreal labelIconSize = 18;
constexpr int iconButtonSide = 40;

} // namespace

Button::Button(const ButtonTheme& theme, AnyIcon icon, const QString& label, Action onPressed)
    : Tappable(std::move(onPressed)), m_radius(theme.radius), m_iconSlot(new Row),
      m_label(new Text(label, theme.text, {.alignment = Qt::AlignHCenter})) {
    setMinimumSize(theme.minimumSize);
    setAccessibleName(label);
    m_content =
        new Row({m_iconSlot, m_label}, {.justify = Align::center, .padding = theme.padding});
    // The button's name is its label; the label and the icon beside it are no parts of their own.
    setAccessibilityHidden(m_content);
    setContent(m_content);
    setIcon(icon);
}

const QString& Button::label() const {
    return m_label->text();
}

// Assistive technology is given the button's own name, as the content is hidden from it, so the
// text and the name have to change together.
void Button::setLabel(const QString& label) {
    m_label->setText(label);
    setAccessibleName(label);
}

void Button::setIcon(AnyIcon icon) {
    m_iconSlot->clear();
    // The gap lives in the slot with the icon, so a button without an icon keeps no empty room
    // before its label.
    if (icon.widget) {
        m_iconSlot->add(icon.widget);
        m_iconSlot->add(gap(8));
    }
}

void Button::setColors(const QColor& foreground, const QColor& background) {
    m_foreground = foreground;
    m_background = background;
    stateChanged();
}

void Button::setPadding(const QMargins& padding) {
    m_content->setPadding(padding);
}

void Button::setTabularFigures() {
    m_label->setTextStyle(m_label->textStyle().withTabularFigures());
}

// Starts from the stored colours each time, so a run after enabling brings them back. While
// disabled, a filled button shows onSurface at 0.38 on a fill of onSurface at 0.12; one without a
// background stays unfilled.
void Button::stateChanged() {
    const ColorScheme& colors = colorScheme();
    const bool filled = m_background.isValid();
    const QColor foreground = isEnabled() ? m_foreground : colors.disabledContent();
    // Changing only the colour of the present style keeps tabular figures that were set before.
    m_label->setTextStyle(m_label->textStyle().withColor(foreground));
    IconTheme{.size = labelIconSize, .color = foreground}.applyTo(m_iconSlot);
    setSurface({.color = filled && !isEnabled() ? colors.disabledContainer() : m_background,
                .radius = m_radius,
                .border = outline()});
    Ink ink = Ink::of(m_foreground);
    if (filled)
        ink.focusRing.color = colors.onSurface; // The usual ring would not show on the accent.
    setInk(ink);
}

FilledButton::FilledButton(AnyIcon icon, const QString& label, Action onPressed)
    : Button(Theme::current().filledButton, icon, label, std::move(onPressed)) {
    setColors(colorScheme().onPrimary, colorScheme().primary);
}

TonalButton::TonalButton(AnyIcon icon, const QString& label, Action onPressed)
    : FilledButton(icon, label, std::move(onPressed)) {
    setColors(colorScheme().onSecondaryContainer, colorScheme().secondaryContainer);
}

OutlinedButton::OutlinedButton(AnyIcon icon, const QString& label, Action onPressed)
    : Button(Theme::current().outlinedButton.button, icon, label, std::move(onPressed)) {
    // By now the object is an OutlinedButton, so the outline() that stateChanged calls is the
    // override below; from Button's constructor it would be the base's empty one.
    setColors(colorScheme().primary);
}

BorderSide OutlinedButton::outline() const {
    const OutlinedButtonTheme& theme = Theme::current().outlinedButton;
    if (hasKeyboardFocus())
        return {theme.focusedOutline};
    return {isEnabled() ? theme.outline : theme.disabledOutline};
}

TextButton::TextButton(AnyIcon icon, const QString& label, Action onPressed)
    : Button(Theme::current().textButton, icon, label, std::move(onPressed)) {
    setColors(colorScheme().primary);
}

IconButton::IconButton(AnyIcon icon, const QString& tooltip, Action onPressed)
    : Tappable(std::move(onPressed)), m_iconSlot(new Row({}, {.justify = Align::center})) {
    setFixedSize(iconButtonSide, iconButtonSide);
    setSurface({.radius = iconButtonSide / 2.0});
    // The button's name says what its icon or picture shows.
    setAccessibilityHidden(m_iconSlot);
    setContent(m_iconSlot);
    setIcon(icon, tooltip);
    // Runs after setIcon so that the icon is in the slot when the icon theme is applied to it.
    stateChanged();
}

void IconButton::setIcon(AnyIcon icon, const QString& tooltip) {
    m_iconSlot->clear();
    m_iconSlot->add(icon.widget);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
}

void IconButton::setColor(const QColor& color) {
    m_color = color;
    stateChanged();
}

void IconButton::stateChanged() {
    IconTheme{.color = isEnabled() ? m_color : colorScheme().disabledContent()}.applyTo(m_iconSlot);
    setInk(Ink::of(m_color));
}

} // namespace veltram::engine
