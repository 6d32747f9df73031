/*
 * Puts the theme's look on top of Fusion by overriding the QStyle hooks that Qt calls for scroll
 * bars and tooltips, and leaves nearly everything else to the base style. One function works out
 * the scroll bar's geometry for both the answers Qt gets about its parts and the painting, so the
 * thumb is grabbed where it is drawn. Tooltips are set up once when their label is polished, then
 * their panel is painted and their window masked from the theme's surface.
 */
#include "engine/ui/theme_style.h"

#include "engine/ui/painting.h"
#include "engine/ui/paragraph.h"
#include "engine/ui/theme.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>

namespace veltram::engine {
namespace {

constexpr int scrollBarExtent = 12;
constexpr int minimumThumbLength = 48;
constexpr int tooltipPadding = 8;

/// The bar has no arrow buttons: the thumb travels its whole length.
QRect scrollBarPart(const QStyleOptionSlider& bar, QStyle::SubControl part) {
    // The rectangles start at 0, not at the option's own corner, so they are in the widget's
    // coordinates.
    const bool vertical = bar.orientation == Qt::Vertical;
    const int length = vertical ? bar.rect.height() : bar.rect.width();
    // The whole content is the scroll range plus one visible page. The sum is 64-bit because the
    // range of two ints can overflow an int.
    const qint64 total = qint64(bar.maximum) - bar.minimum + bar.pageStep;
    // With a range of 0 to 900, a page of 100 and a length of 500, the share is 500 * 100 / 1000 =
    // 50.
    const int share = total > 0 ? int(qint64(length) * bar.pageStep / total) : length;
    // A range of 0 to 9900 would give a thumb of 5, so it is raised to 48. The outer min keeps the
    // travel below from going negative on a bar shorter than that.
    const int thumb = std::min(length, std::max(share, minimumThumbLength));
    // The thumb travels only the length it leaves free: with a thumb of 50 in 500, position 450 of
    // 900 starts it at 225.
    const int start = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                      length - thumb, bar.upsideDown);
    const auto span = [&](int from, int to) {
        return vertical ? QRect(0, from, bar.rect.width(), to - from)
                        : QRect(from, 0, to - from, bar.rect.height());
    };
    switch (part) {
    case QStyle::SC_ScrollBarGroove:
        return span(0, length);
    case QStyle::SC_ScrollBarSubPage:
        return span(0, start);
    case QStyle::SC_ScrollBarSlider:
        return span(start, start + thumb);
    case QStyle::SC_ScrollBarAddPage:
        return span(start + thumb, length);
    default:
        return {};
    }
}

void paintScrollBar(QPainter& painter, const QStyleOptionSlider& bar) {
    // With nothing to scroll, no thumb is painted.
    if (bar.minimum == bar.maximum)
        return;
    const ScrollBarTheme& theme = Theme::current().scrollBar;
    const bool engaged = bar.state & (QStyle::State_MouseOver | QStyle::State_Sunken);
    // Of the 12 pixels across, the thumb fills 8 when hovered or pressed and 6 at rest. Only the
    // painting shrinks; the part that takes the mouse keeps its full size.
    const int inset = engaged ? 2 : 3;
    paintSurface(
        painter,
        scrollBarPart(bar, QStyle::SC_ScrollBarSlider).adjusted(inset, inset, -inset, -inset),
        {.color = engaged ? withOpacity(theme.thumb, 0.6) : theme.thumb, .radius = theme.radius});
}

void polishTooltip(QLabel& label) {
    const TooltipTheme& theme = Theme::current().tooltip;
    // Tooltips carry outside text, which Qt would otherwise take for markup.
    label.setTextFormat(Qt::PlainText);
    label.setFont(fontOf(theme.text));
    QPalette palette = label.palette();
    palette.setColor(QPalette::ToolTipBase, theme.surface.color);
    palette.setColor(QPalette::ToolTipText, theme.text.color);
    label.setPalette(palette);
}

} // namespace

ThemeStyle::ThemeStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

void ThemeStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // Only the thumb is painted, so the bar must not claim to fill its own rectangle, or stale
    // pixels would remain around it. Among labels, only those that are tooltip windows are
    // touched.
    if (qobject_cast<QScrollBar*>(widget))
        widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
    else if (auto* label = qobject_cast<QLabel*>(widget);
             label && label->windowType() == Qt::ToolTip)
        polishTooltip(*label);
}

int ThemeStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                            const QWidget* widget) const {
    switch (metric) {
    case PM_ScrollBarExtent:
        return scrollBarExtent;
    case PM_ToolTipLabelFrameWidth:
        return tooltipPadding;
    case PM_TextCursorWidth:
        // Without a widget, or without the property set on it, the cursor keeps its width of 1.
        return widget && widget->property(drawsOwnCursor).toBool() ? 0 : 1;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int ThemeStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* result) const {
    switch (hint) {
    case SH_ScrollBar_Transient: // The bar lies over the content and takes none of its width.
        return true;
    case SH_ScrollBar_ContextMenu:
    case SH_EtchDisabledText:
        return false;
    case SH_ToolTip_Mask:
        // The mask follows the same radius as the painted surface, so the window's corners do not
        // show outside it.
        if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(result); mask && option) {
            const qreal radius = Theme::current().tooltip.surface.radius;
            mask->region = roundedRect(option->rect, radius).toFillPolygon().toPolygon();
        }
        return true;
    default:
        return QProxyStyle::styleHint(hint, option, widget, result);
    }
}

QRect ThemeStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                 SubControl part, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control == CC_ScrollBar && bar)
        return scrollBarPart(*bar, part);
    return QProxyStyle::subControlRect(control, option, part, widget);
}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    // The corner between two scroll bars is deliberately left unpainted.
    if (element == PE_PanelTipLabel)
        paintSurface(*painter, option->rect, Theme::current().tooltip.surface);
    else if (element != PE_PanelScrollAreaCorner)
        QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ThemeStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control == CC_ScrollBar && bar)
        paintScrollBar(*painter, *bar);
    else
        QProxyStyle::drawComplexControl(control, option, painter, widget);
}

} // namespace veltram::engine
