#include "engine/ui/theme.h"

#include "engine/ui/paragraph.h"
#include "engine/ui/theme_style.h"

#include <QApplication>

namespace veltram::engine {
namespace {

Theme& installedTheme() {
    static Theme theme;
    return theme;
}

QPalette paletteOf(const Theme& theme) {
    const ColorScheme& colors = theme.colorScheme;
    QPalette palette(colors.surfaceContainer, theme.pageBackground);
    palette.setColor(QPalette::WindowText, theme.textTheme.bodyMedium.color);
    palette.setColor(QPalette::Base, theme.textField.fill);
    palette.setColor(QPalette::AlternateBase, colors.surfaceContainerLow);
    palette.setColor(QPalette::Text, colors.onSurface);
    palette.setColor(QPalette::PlaceholderText, colors.outline);
    palette.setColor(QPalette::ButtonText, colors.onSurface);
    palette.setColor(QPalette::Highlight, theme.textSelection.selection);
    palette.setColor(QPalette::HighlightedText, colors.onSurface);
    palette.setColor(QPalette::Link, colors.primary);
    palette.setColor(QPalette::LinkVisited, colors.primary);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, colors.disabledContent());
    return palette;
}

} // namespace

const Theme& Theme::current() {
    return installedTheme();
}

void installTheme(Theme theme) {
    installedTheme() = std::move(theme);
    QApplication::setStyle(new ThemeStyle);
    QApplication::setPalette(paletteOf(Theme::current()));
    QApplication::setFont(fontOf(textTheme().bodyMedium));
}

} // namespace veltram::engine
