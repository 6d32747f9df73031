#pragma once

#include <QProxyStyle>

namespace veltram::engine {

/// Fusion, with the parts that Qt draws for us (scroll bars, tooltips) in the current theme.
class ThemeStyle : public QProxyStyle {
public:
    /// The property of an editor that wants no text cursor from Qt.
    static constexpr char drawsOwnCursor[] = "veltramDrawsOwnCursor";

    ThemeStyle();

    using QProxyStyle::polish;
    void polish(QWidget* widget) override;

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
};

} // namespace veltram::engine
