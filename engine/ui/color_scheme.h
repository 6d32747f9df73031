#pragma once

#include <QColor>

#include <cmath>

namespace veltram::engine {

/// The colour written as 0xAARRGGBB.
inline QColor argb(QRgb value) {
    return QColor::fromRgba(value);
}

/// The colour with its alpha replaced.
inline QColor withOpacity(QColor color, qreal opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

/// The opaque colour that `color` at that opacity makes over `background`.
inline QColor tinted(const QColor& background, const QColor& color, float opacity) {
    return QColor::fromRgbF(std::lerp(background.redF(), color.redF(), opacity),
                            std::lerp(background.greenF(), color.greenF(), opacity),
                            std::lerp(background.blueF(), color.blueF(), opacity));
}

/// Colours by role; `onX` is what is drawn on `x`.
struct ColorScheme {
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor tertiary;
    QColor onTertiary;
    QColor tertiaryContainer;
    QColor onTertiaryContainer;
    QColor error;
    QColor onError;
    QColor errorContainer;
    QColor onErrorContainer;
    QColor surface;
    QColor onSurface;
    QColor onSurfaceVariant;
    QColor surfaceContainerLowest;
    QColor surfaceContainerLow;
    QColor surfaceContainer;
    QColor surfaceContainerHigh;
    QColor surfaceContainerHighest;
    QColor outline;
    QColor outlineVariant;
    QColor inverseSurface;
    QColor onInverseSurface;
    QColor inversePrimary;
    QColor shadow;
    QColor scrim;

    /// The text and icons of a disabled control.
    QColor disabledContent() const { return withOpacity(onSurface, 0.38); }
    /// The fill or outline of a disabled control.
    QColor disabledContainer() const { return withOpacity(onSurface, 0.12); }
};

} // namespace veltram::engine
