#include "engine/ui/app_bar.h"

#include "engine/ui/text.h"

#include <QPainter>

namespace veltram::engine {

AppBar::AppBar(const AppBarOptions& options) : m_actions(new Row) {
    setFixedHeight(options.toolbarHeight);
    if (options.leading) {
        QWidget* area = centered(options.leading);
        area->setFixedWidth(options.leadingWidth);
        add(area);
    }
    add(expanded(padded(options.title, insets(options.titleSpacing, 0))));
    add(m_actions);
    setActions(options.actions);
}

Text* AppBar::titleText(const QString& text, bool scaleDown) {
    auto* title = new Text(text, textTheme().titleLarge.withColor(colorScheme().onSurface),
                           {.maxLines = 1, .scaleDown = scaleDown});
    title->markAsHeading();
    return title;
}

void AppBar::setActions(const std::vector<QWidget*>& actions) {
    m_actions->clear();
    for (QWidget* action : actions)
        m_actions->add(action);
    m_actions->add(gap(4));
}

void AppBar::paintEvent(QPaintEvent*) {
    const AppBarTheme& theme = Theme::current().appBar;
    const qreal line = theme.bottomLine.width;
    QPainter painter(this);
    painter.fillRect(rect(), theme.background);
    painter.fillRect(QRectF(0, height() - line, width(), line), theme.bottomLine.color);
}

} // namespace veltram::engine
