#include "engine/ui/text.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/text_scaler.h"

#include <QPainter>

namespace veltram::engine {
namespace {

/// Marks a widget whose palette carries a text colour that `setTextColor` gave it.
constexpr char textColorSet[] = "veltramTextColor";

bool textColorSetAround(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (widget->property(textColorSet).toBool())
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
}

} // namespace

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette;
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, colorScheme().disabledContent());
    widget->setPalette(palette);
    widget->setProperty(textColorSet, true);
    widget->update();
}

QColor textColorIn(const QWidget* widget, const TextStyle& style) {
    const QColor around = widget->palette().color(QPalette::WindowText);
    if (!style.color.isValid())
        return around;
    if (style.themeColor && textColorSetAround(widget))
        return around;
    return style.color;
}

Text::Text(const QString& text, const TextStyle& style, const TextOptions& options, QWidget* parent)
    : QWidget(parent), m_paragraph(text, style, options) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(text);
    textScaler().addListener(this, [this] { refresh(); });
}

void Text::setText(const QString& text) {
    if (text == this->text())
        return;
    m_paragraph = Paragraph(text, textStyle(), m_paragraph.options());
    setAccessibleName(text);
    refresh();
    if (m_live && isVisible())
        announce(this, text);
}

void Text::setTextStyle(const TextStyle& style) {
    if (style == textStyle())
        return;
    m_paragraph = Paragraph(text(), style, m_paragraph.options());
    refresh();
}

void Text::markAsHeading() {
    setAccessibleRole(this, QAccessible::Heading);
}

void Text::markAsLive() {
    m_live = true;
}

bool Text::event(QEvent* event) {
    // Shown by itself, not with its window: a message that appears is read out as it appears.
    if (event->type() == QEvent::Show && m_live && !event->spontaneous())
        announce(this, text());
    return QWidget::event(event);
}

QSize Text::sizeHint() const {
    if (!m_unwrappedSize.isValid())
        m_unwrappedSize = m_paragraph.pixelSize();
    return m_unwrappedSize;
}

QSize Text::minimumSizeHint() const {
    return {0, m_paragraph.options().scaleDown ? 0 : sizeHint().height()};
}

int Text::heightForWidth(int width) const {
    return width >= sizeHint().width() ? sizeHint().height()
                                       : m_paragraph.pixelSize(width).height();
}

void Text::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_paragraph.paintIn(painter, rect(), textColorIn(this, textStyle()));
}

void Text::refresh() {
    m_unwrappedSize = {};
    updateGeometry();
    update();
}

} // namespace veltram::engine
