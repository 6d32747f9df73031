#include "engine/ui/route.h"

#include "engine/ui/ancestor.h"
#include "engine/ui/focus_handover.h"
#include "engine/ui/navigator.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace veltram::engine {
namespace {

/// What the keyboard can reach under `widget`, in reading order, with `focused` in its place.
void collectFocusStops(QWidget* widget, const QWidget* focused, QWidgetList& stops) {
    const bool reachable = widget->isVisible() && widget->isEnabled();
    if (widget == focused
        || (reachable && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()))
        stops.append(widget);
    if (!reachable && !widget->isAncestorOf(focused))
        return;
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            collectFocusStops(child, focused, stops);
    }
}

} // namespace

Route::Route(QString name) : m_name(std::move(name)) {
    // Remembered by key, so that a control rebuilt while something covered it still gets the
    // focus back.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now != this && isAncestorOf(now))
            m_focusKey = focusKey(now);
    });
}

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

void Route::close() {
    closeWith({});
}

Task<> Route::closed() const {
    co_await m_closed.task();
}

void Route::closeWith(std::any result) {
    if (m_navigator)
        m_navigator->remove(this, std::move(result));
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
    // A route under something that hides its navigator (the privacy cover) leaves the focus
    // where it is.
    // where it is. One in a window not shown yet takes it for when the window shows.
    if (!isVisible() && window()->isVisible())
        return;
    QWidget* last = focusWidget();
    if (last && last != this && last->isVisibleTo(this) && last->isEnabled()) {
        last->setFocus();
        return;
    }
    // Otherwise the control that had it, made anew; a pop-up, which offers its own controls,
    // gives it to the first of them, as the route itself is no control a screen reader could
    // name. A page keeps it itself, so that Tab starts from its top.
    QWidgetList stops = focusStops(this);
    stops.removeAll(this);
    if (QWidget* same = replacementOf(stops, m_focusKey)) {
        same->setFocus();
        return;
    }
    (stops.isEmpty() || !isPopup() ? this : stops.first())->setFocus();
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
    if (!isPopup() && !m_arrowKey && of(parentWidget()))
        return QWidget::focusNextPrevChild(next); // up to the enclosing route

    // Qt's own chain is the order of creation, which a screen loses when it rebuilds a part.
    const QWidget* const focused = window()->focusWidget();
    QWidgetList stops;
    collectFocusStops(isPopup() || m_arrowKey ? this : window(), focused, stops);
    if (!next)
        std::ranges::reverse(stops);

    qsizetype target = stops.indexOf(focused) + 1;
    if (target == stops.size() && (isPopup() || !m_arrowKey))
        target = 0;
    if (target < stops.size())
        stops[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

std::function<void()> closing(const QWidget* context) {
    return [context] { Route::of(context)->close(); };
}

} // namespace veltram::engine
