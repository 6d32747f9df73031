#pragma once

#include "engine/ui/color_scheme.h"
#include "engine/ui/component_themes.h"
#include "engine/ui/icon_theme.h"
#include "engine/ui/text_style.h"

#include <map>
#include <memory>

namespace veltram::engine {

class PageTransitionsBuilder;

/// Whose conventions the interface follows. Every desktop follows those of Windows.
enum class TargetPlatform { windows, android };

/// Everything about the look of the application.
struct Theme {
    /// The installed theme.
    static const Theme& current();

    TargetPlatform platform = TargetPlatform::windows;
    ColorScheme colorScheme;
    TextTheme textTheme;
    IconTheme iconTheme;
    QColor pageBackground;

    AppBarTheme appBar;
    TextSelectionTheme textSelection;
    ProgressIndicatorTheme progressIndicator;
    DividerTheme divider;
    Surface card;
    TabBarTheme tabBar;
    Surface dialog;
    BottomSheetTheme bottomSheet;
    TextFieldTheme textField;
    ButtonTheme filledButton;
    ButtonTheme textButton;
    OutlinedButtonTheme outlinedButton;
    ChipTheme chip;
    NavigationBarTheme navigationBar;
    SnackBarTheme snackBar;
    TooltipTheme tooltip;
    ScrollBarTheme scrollBar;

    /// A platform without an entry gets the default desktop transition.
    std::map<TargetPlatform, std::shared_ptr<const PageTransitionsBuilder>> pageTransitions;
};

/// Makes the theme current and gives Qt's own widgets its palette, font and style. Controls read
/// the theme when they are made, so this comes before the first of them.
void installTheme(Theme theme);

inline const ColorScheme& colorScheme() {
    return Theme::current().colorScheme;
}

inline const TextTheme& textTheme() {
    return Theme::current().textTheme;
}

} // namespace veltram::engine
