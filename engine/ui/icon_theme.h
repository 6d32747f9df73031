#pragma once

#include <QColor>

#include <optional>

class QWidget;

namespace veltram::engine {

/// The size and colour that icons take when they have none of their own. Buttons and rows set it
/// for what they hold; an icon reads it in `sizeHint` and `paintEvent`.
struct IconTheme {
    std::optional<qreal> size;
    std::optional<QColor> color;
    std::optional<qreal> opacity;

    /// Each value from the nearest of the widget and its ancestors that sets it, else the theme's.
    static IconTheme of(const QWidget* widget);

    /// Makes this the icon theme of the widget and its descendants, and refreshes them.
    void applyTo(QWidget* widget) const;

    bool operator==(const IconTheme&) const = default;
};

} // namespace veltram::engine
