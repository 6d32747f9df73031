#include "engine/ui/route.h"

#include "engine/ui/ancestor.h"
#include "engine/ui/navigator.h"

#include <QKeyEvent>

#include <algorithm>

namespace veltram::engine {

Route::Route(QString name) : m_name(std::move(name)) {}

Route::~Route() {
    m_closed.complete({});
}

Route* Route::of(const QWidget* context) {
    return findAncestor<Route>(context);
}

bool Route::isCurrent() const {
    return m_navigator && m_navigator->topRoute() == this;
}

bool Route::isFirst() const {
    return m_navigator && m_navigator->m_routes.front() == this;
}

void Route::close(std::any result) {
    if (m_navigator)
        m_navigator->removeRoute(this, std::move(result));
}

void Route::addPopGuard(const QObject* owner, std::function<bool()> guard) {
    std::erase_if(m_popGuards, [](const PopGuard& old) { return !old.owner; });
    m_popGuards.push_back({owner, std::move(guard)});
}

bool Route::interceptsPop() const {
    const auto guards = m_popGuards; // a guard may add another
    return std::any_of(guards.rbegin(), guards.rend(),
                       [](const PopGuard& guard) { return guard.owner && guard.intercepts(); });
}

void Route::takeFocus() {
    QWidget* last = focusWidget();
    (last && last->isVisibleTo(this) && last->isEnabled() ? last : this)->setFocus();
}

bool Route::event(QEvent* event) {
    // Every key press is announced this way, from the focused widget upwards.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        m_arrowKey = key >= Qt::Key_Left && key <= Qt::Key_Down;
    }
    return QWidget::event(event);
}

bool Route::focusNextPrevChild(bool next) {
    if (!isPopup() && !m_arrowKey)
        return QWidget::focusNextPrevChild(next);

    const auto step = [next](const QWidget* from) {
        return next ? from->nextInFocusChain() : from->previousInFocusChain();
    };
    QWidget* const focused = window()->focusWidget();
    QWidget* const start = focused ? focused : this;
    for (QWidget* widget = step(start); widget != start; widget = step(widget)) {
        // A route precedes its content in the chain, so reaching it means wrapping around.
        if (widget == this && !isPopup())
            break;
        if (isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()
            && widget->isVisible() && widget->isEnabled()) {
            widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            break;
        }
    }
    return true;
}

} // namespace veltram::engine
