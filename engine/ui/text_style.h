#pragma once

#include <QColor>

namespace veltram::engine {

/// How text looks. Sizes are logical pixels before the user's text scaling. Screens start from a
/// style of the theme: `textTheme().titleSmall.withSize(15).withColor(colorScheme().primary)`.
struct TextStyle {
    qreal size = 14;
    int weight = 400;
    qreal letterSpacing = 0;
    /// The line height as a multiple of the size; 0 leaves it to the font.
    qreal height = 0;
    /// Without a colour the text takes that of the text around it (see `setTextColor`).
    QColor color;
    /// The colour is the theme's usual one for the style: a colour set around the text with
    /// `setTextColor` replaces it, while one given with `withColor` stays.
    bool themeColor = false;
    /// Every digit takes the room of the widest one, so that a counting number keeps its width.
    bool tabularFigures = false;

    TextStyle withSize(qreal value) const { return with(&TextStyle::size, value); }
    TextStyle withWeight(int value) const { return with(&TextStyle::weight, value); }
    TextStyle withLetterSpacing(qreal value) const {
        return with(&TextStyle::letterSpacing, value);
    }
    TextStyle withHeight(qreal value) const { return with(&TextStyle::height, value); }
    TextStyle withColor(QColor value) const {
        TextStyle copy = with(&TextStyle::color, value);
        copy.themeColor = false;
        return copy;
    }
    /// The colour of a theme's style, which gives way to one set around the text.
    TextStyle withThemeColor(QColor value) const {
        TextStyle copy = with(&TextStyle::color, value);
        copy.themeColor = true;
        return copy;
    }
    TextStyle withTabularFigures() const { return with(&TextStyle::tabularFigures, true); }

    bool operator==(const TextStyle&) const = default;

private:
    template <typename T>
    TextStyle with(T TextStyle::*member, T value) const {
        TextStyle copy = *this;
        copy.*member = value;
        return copy;
    }
};

/// The type scale. A theme replaces the styles it has an opinion on.
struct TextTheme {
    TextStyle displayLarge{57, 400, -0.25, 1.12};
    TextStyle displayMedium{45, 400, 0, 1.16};
    TextStyle displaySmall{36, 400, 0, 1.22};
    TextStyle headlineLarge{32, 400, 0, 1.25};
    TextStyle headlineMedium{28, 400, 0, 1.29};
    TextStyle headlineSmall{24, 400, 0, 1.33};
    TextStyle titleLarge{22, 400, 0, 1.27};
    TextStyle titleMedium{16, 500, 0.15, 1.5};
    TextStyle titleSmall{14, 500, 0.1, 1.43};
    TextStyle bodyLarge{16, 400, 0.5, 1.5};
    TextStyle bodyMedium{14, 400, 0.25, 1.43};
    TextStyle bodySmall{12, 400, 0.4, 1.33};
    TextStyle labelLarge{14, 500, 0.1, 1.43};
    TextStyle labelMedium{12, 500, 0.5, 1.33};
    TextStyle labelSmall{11, 500, 0.5, 1.45};
};

} // namespace veltram::engine
