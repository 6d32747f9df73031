/*
 * A full page that builds its content when the navigator installs it, lets the theme's entry for
 * the platform wrap it and choose a transition kind, and later turns that kind into a fade of the
 * earlier picture.
 */
#include "engine/ui/page_route.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/navigator.h"
#include "engine/ui/theme.h"

#include <QPainter>

namespace veltram::engine {

using namespace std::chrono_literals;

PageRoute::PageRoute(WidgetBuilder builder, QString name)
    : Route(std::move(name)), m_builder(std::move(builder)) {
    // Qt then clears nothing beneath the page, which relies on paintEvent filling the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A page that comes on top holds the focus itself, so that Tab starts from its top: it says
    // which page it is.
    setAccessibleRole(this, QAccessible::Pane);
}

void PageRoute::install() {
    m_page.content = m_builder(this);
    const Theme& theme = Theme::current();
    // Without an entry for the platform, the bare content and the zoom kind stay.
    if (const auto own = theme.pageTransitions.find(theme.platform);
        own != theme.pageTransitions.end())
        m_page = own->second->buildTransitions(*this, m_page.content);
    // A wrapper may come back with another parent; the route has to own what it resizes.
    m_page.content->setParent(this);
}

std::optional<Transition> PageRoute::transition(Change change) {
    const bool entering = change == Change::enter;
    const qreal sideStep = width() / 4.0;
    // A leaving route is asked before the navigator lets go of it, so navigator() still answers.
    const QSize size = navigator()->size();
    switch (m_page.kind) {
    case PageTransitionKind::zoom:
        return fadeAway(pictureBeforeChange(), size, 200ms, entering ? 1.04 : 0.94);
    case PageTransitionKind::fadeForwards:
        return fadeAway(pictureBeforeChange(), size, 300ms, 1,
                        {entering ? -sideStep : sideStep, 0});
    case PageTransitionKind::predictiveBack:
        return fadeAway(pictureBeforeChange(), size, 300ms, entering ? 1.04 : 0.9,
                        {entering ? 0 : sideStep, 0});
    }
    return std::nullopt;
}

void PageRoute::resizeEvent(QResizeEvent*) {
    // Null until install has run, and push sets the geometry before that.
    if (m_page.content)
        m_page.content->setGeometry(rect());
}

void PageRoute::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Theme::current().pageBackground);
}

} // namespace veltram::engine
