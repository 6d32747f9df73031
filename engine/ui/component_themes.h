#pragma once

// What a theme decides about each kind of control. Lengths are logical pixels.

#include "engine/ui/text_style.h"

#include <QMargins>
#include <QSize>

namespace veltram::engine {

/// A line around or along something; without a colour there is none.
struct BorderSide {
    QColor color;
    qreal width = 1;

    bool operator==(const BorderSide&) const = default;
};

/// A filled and outlined rounded rectangle; `paintSurface` draws it.
struct Surface {
    QColor color;
    qreal radius = 0;
    BorderSide border;

    bool operator==(const Surface&) const = default;
};

struct AppBarTheme {
    QColor background;
    BorderSide bottomLine;
    int titleSpacing = 16;
};

struct TextSelectionTheme {
    QColor cursor;
    QColor selection;
};

struct ProgressIndicatorTheme {
    QColor color;
    QColor linearTrack;
    qreal radius = 0;
};

struct DividerTheme {
    QColor color;
    int thickness = 1;
};

struct TabBarTheme {
    QColor indicator;
    QColor selectedLabel;
    QColor label;
    QColor divider;
};

struct BottomSheetTheme {
    QColor background;
    QColor dragHandle;
    qreal topRadius = 28;
};

struct TextFieldTheme {
    QColor fill;
    QMargins contentPadding;
    qreal radius = 4;
    BorderSide border;
    BorderSide focusedBorder;
    BorderSide errorBorder;
    BorderSide focusedErrorBorder;
    TextStyle label;
    TextStyle floatingLabel;
    QColor focusedLabel;
    QColor errorLabel;
    int errorMaxLines = 1;
    QColor prefixIcon;
};

struct ButtonTheme {
    QMargins padding;
    QSize minimumSize{64, 40};
    qreal radius = 20;
    TextStyle text;
};

struct OutlinedButtonTheme {
    ButtonTheme button;
    QColor outline;
    QColor focusedOutline;
    QColor disabledOutline;
};

struct ChipTheme {
    QColor selectedFill;
    qreal radius = 8;
    QColor outline;
};

struct NavigationBarTheme {
    int height = 80;
    QColor background;
    /// Behind the selected icon; its shape is also that of the hover and focus highlight.
    Surface indicator;
    TextStyle label;
    TextStyle selectedLabel;
    qreal iconSize = 24;
    QColor icon;
    QColor selectedIcon;
};

/// Snack bars float above the page.
struct SnackBarTheme {
    Surface surface;
    TextStyle content;
    QColor actionText;
};

struct TooltipTheme {
    Surface surface;
    TextStyle text;
};

struct ScrollBarTheme {
    QColor thumb;
    qreal radius = 0;
};

} // namespace veltram::engine
