/*
 * Builds the application's Theme as a plain value, from the palette up. The colour scheme comes
 * first, the text styles take colours from it, and the styles of single widgets are made from
 * both, so a change to one role shows wherever that role is used. A few shades stand outside the
 * palette as literals and have to be adjusted by hand. No state is kept: each call builds a new
 * theme.
 */
#include "app/app_theme.h"

#include "app/mobile_back.h"

namespace veltram {

using namespace engine;

namespace {

// An "on" role colours the content that lies on its partner, so the two must be changed together
// to stay readable. The surfaces grow lighter from surfaceContainerLowest (the page) through
// surface (cards) to surfaceContainerHighest (snack bars), which tells the layers apart.
ColorScheme buildColorScheme() {
    // The values are 0xAARRGGBB, all with alpha FF; see-through shades are made later with
    // withOpacity(). Designated initializers have to follow the order in which the struct declares
    // its members, or the code does not compile.
    return {
        .primary = argb(0xFFFF9855),
        .onPrimary = argb(0xFF231307),
        .primaryContainer = argb(0xFF422D20),
        .onPrimaryContainer = argb(0xFFFFB27D),
        .secondary = argb(0xFF93C6F2),
        .onSecondary = argb(0xFF102434),
        .secondaryContainer = argb(0xFF233648),
        .onSecondaryContainer = argb(0xFFCFE6FA),
        .tertiary = argb(0xFF86D5BD),
        .onTertiary = argb(0xFF0D2721),
        .tertiaryContainer = argb(0xFF1B3934),
        .onTertiaryContainer = argb(0xFFB6F0DB),
        .error = argb(0xFFFFB4AB),
        .onError = argb(0xFF690005),
        .errorContainer = argb(0xFF93000A),
        .onErrorContainer = argb(0xFFFFDAD6),
        .surface = argb(0xFF1B2026),
        .onSurface = argb(0xFFF5F7FA),
        .onSurfaceVariant = argb(0xFFB4BFCC),
        .surfaceContainerLowest = argb(0xFF101316),
        .surfaceContainerLow = argb(0xFF15191E),
        .surfaceContainer = argb(0xFF232A32),
        .surfaceContainerHigh = argb(0xFF2C343E),
        .surfaceContainerHighest = argb(0xFF333D48),
        .outline = argb(0xFF747F8A),
        .outlineVariant = argb(0xFF323A43),
        .inverseSurface = argb(0xFFF0DFD7),
        .onInverseSurface = argb(0xFF382E29),
        .inversePrimary = argb(0xFF8C4F27),
        .shadow = argb(0xFF000000),
        .scrim = argb(0xFF000000),
    };
}

// In the headlines the letter spacing tightens with the size, from -0.5 at 23 to -1.05 at 36.
// Styles absent from the list, such as labelLarge, keep the defaults of TextTheme and get only
// their colour here.
TextTheme buildTextTheme(const ColorScheme& colors) {
    // Size, weight, letter spacing, line height.
    TextTheme text{
        .headlineLarge = {36, 700, -1.05, 1.16},
        .headlineMedium = {30, 700, -0.85, 1.18},
        .headlineSmall = {23, 700, -0.5, 1.24},
        .titleLarge = {20, 600, -0.32, 1.25},
        .titleMedium = {16, 600, -0.12, 1.3},
        .bodyLarge = {16, 400, 0, 1.46},
        .bodyMedium = TextStyle{14, 400, 0, 1.43}.withThemeColor(argb(0xFFCFD7DE)),
        .bodySmall = TextStyle{12, 400, 0, 1.43}.withThemeColor(colors.onSurfaceVariant),
    };
    // A colour set around a text (a muted header, an accent link) replaces these.
    for (TextStyle* style :
         {&text.displayLarge, &text.displayMedium, &text.displaySmall, &text.titleSmall,
          &text.labelLarge, &text.labelMedium, &text.labelSmall})
        *style = style->withThemeColor(colors.onSurface);
    return text;
}

TextFieldTheme buildTextFieldTheme(const ColorScheme& colors, const TextTheme& text) {
    // Derived from bodyLarge, so the label follows the size of that style; the explicit spacing of
    // 0 holds even if bodyLarge gets another one.
    const TextStyle label = text.bodyLarge.withColor(colors.onSurfaceVariant).withLetterSpacing(0);
    // The fill is the page's own colour, so on the page the border alone marks the field, while on
    // a card it looks sunken. Focus shows as a width of 2 instead of 1 and an error as a colour,
    // so a field with both shows both.
    return {
        .fill = colors.surfaceContainerLowest,
        .contentPadding = {16, 15, 16, 15},
        .radius = 12,
        .border = {colors.outline, 1},
        .focusedBorder = {colors.primary, 2},
        .errorBorder = {colors.error, 1},
        .focusedErrorBorder = {colors.error, 2},
        .label = label,
        .floatingLabel = label.withWeight(600),
        .focusedLabel = colors.primary,
        .errorLabel = colors.error,
        .errorMaxLines = 2,
        .prefixIcon = colors.onSurfaceVariant,
    };
}

NavigationBarTheme buildNavigationBarTheme(const ColorScheme& colors, const TextTheme& text) {
    // Shared by both states below, so selecting an entry changes the colour of its text but not
    // the size.
    const TextStyle label = text.labelMedium.withSize(10).withLetterSpacing(0);
    // The selected icon takes onPrimary, the dark partner of primary, because it lies on the
    // shell's pill; its label has no pill behind it and takes primary itself.
    return {
        .height = 66,
        .background = colors.surfaceContainerLow,
        // The shell draws a pill of its own behind the selected icon.
        .indicator = {.color = Qt::transparent, .radius = 11},
        .label = label.withColor(colors.onSurfaceVariant),
        .selectedLabel = label.withColor(colors.primary),
        .iconSize = 23,
        .icon = colors.onSurfaceVariant,
        .selectedIcon = colors.onPrimary,
    };
}

} // namespace

Theme buildAppTheme() {
    const ColorScheme colors = buildColorScheme();
    const TextTheme text = buildTextTheme(colors);
    // Used for the page and the app bar alike, so the line under the bar is what divides them.
    const QColor page = colors.surfaceContainerLowest;
    const BorderSide hairline{colors.outlineVariant, 1};
    // The snack bar swaps the colour that bodyMedium brings along for onSurface, to stand out on
    // the lightest surface. Only Android is given a page transition here.
    return {
        .colorScheme = colors,
        .textTheme = text,
        .iconTheme = {.size = 24, .color = colors.onSurface},
        .pageBackground = page,
        .appBar = {.background = page, .bottomLine = {argb(0xFF242B32), 1}, .titleSpacing = 12},
        .textSelection = {.cursor = colors.primary, .selection = withOpacity(colors.primary, 0.28)},
        .progressIndicator = {.color = colors.primary,
                              .linearTrack = colors.surfaceContainerHighest,
                              .radius = 4},
        .divider = {.color = colors.outlineVariant, .thickness = 1},
        .card = {.color = colors.surface, .radius = 18, .border = hairline},
        .tabBar = {.indicator = colors.primary,
                   .selectedLabel = colors.primary,
                   .label = colors.onSurfaceVariant,
                   .divider = colors.outlineVariant},
        .dialog = {.color = colors.surface, .radius = 20, .border = hairline},
        .bottomSheet = {.background = colors.surface, .dragHandle = colors.outline},
        .textField = buildTextFieldTheme(colors, text),
        .filledButton = {.padding = {18, 14, 18, 14},
                         .minimumSize = {48, 48},
                         .radius = 12,
                         .text = text.labelLarge.withWeight(700)},
        .textButton = {.padding = {12, 8, 12, 8}, .radius = 12, .text = text.labelLarge},
        .outlinedButton = {.button = {.padding = {20, 8, 20, 8},
                                      .minimumSize = {48, 48},
                                      .radius = 12,
                                      .text = text.labelLarge},
                           .outline = argb(0xFF505C68),
                           .focusedOutline = colors.primary,
                           .disabledOutline = colors.outlineVariant},
        .chip = {.selectedFill = withOpacity(colors.primary, 0.16),
                 .radius = 10,
                 .outline = colors.outlineVariant},
        .navigationBar = buildNavigationBarTheme(colors, text),
        .snackBar = {.surface = {.color = colors.surfaceContainerHighest, .radius = 12},
                     .content = text.bodyMedium.withColor(colors.onSurface).withHeight(1.4),
                     .actionText = colors.primary},
        .tooltip = {.surface = {.color = colors.surfaceContainerHighest,
                                .radius = 10,
                                .border = {colors.outline, 1}},
                    .text = {.size = 14, .color = colors.onSurface}},
        .scrollBar = {.thumb = withOpacity(colors.onSurfaceVariant, 0.35), .radius = 8},
        .pageTransitions = {{TargetPlatform::android,
                             std::make_shared<MobileBackPageTransitions>()}},
    };
}

} // namespace veltram
