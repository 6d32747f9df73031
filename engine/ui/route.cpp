#include "engine/ui/route.h"

#include "engine/ui/ancestor.h"
#include "engine/ui/focus_waiting.h"
#include "engine/ui/navigator.h"
#include "engine/ui/pressed_control.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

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

/// The control of a route pressed last, and whether nothing there has taken the focus since.
class PressMemory : public QObject {
public:
    static constexpr char name[] = "veltramPressMemory";

    static PressMemory* of(const Route* route) {
        auto* memory = route->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
        return memory && !memory->isWidgetType() ? static_cast<PressMemory*>(memory) : nullptr;
    }
    static PressMemory& in(Route* route) {
        PressMemory* memory = of(route);
        return memory ? *memory : *new PressMemory(route);
    }

    QPointer<QWidget> control;
    FocusKey key;
    bool last = false;

private:
    explicit PressMemory(Route* route) : QObject(route) { setObjectName(name); }
};

} // namespace

void notePressed(QWidget* control) {
    for (Route* route = Route::of(control); route; route = Route::of(route->parentWidget())) {
        PressMemory& memory = PressMemory::in(route);
        memory.control = control;
        memory.key = focusKey(control);
        memory.last = true;
    }
}

Route::Route(QString name) : m_name(std::move(name)) {
    // Remembered by key, so that a control rebuilt while something covered it still gets the
    // focus back.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now != this && isAncestorOf(now)) {
            m_focusKey = focusKey(now);
            if (PressMemory* pressed = PressMemory::of(this); pressed && now != pressed->control)
                pressed->last = false;
        }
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

QPixmap Route::pictureBeforeChange() const {
    return m_navigator->m_pictureBeforeChange ? *m_navigator->m_pictureBeforeChange
                                              : m_navigator->picture();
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
    // where it is. One in a window not shown yet takes it for when the window shows.
    if (!isVisible() && window()->isVisible())
        return;
    const auto usable = [this](const QWidget* control) {
        return control && control != this && control->isVisibleTo(this) && control->isEnabled();
    };
    // The control that opened what closed, pressed without taking the focus, or its
    // replacement.
    const PressMemory* pressed = PressMemory::of(this);
    const bool byPress = pressed && pressed->last;
    if (byPress && usable(pressed->control) && (pressed->control->focusPolicy() & Qt::TabFocus)) {
        focusInView(pressed->control, this);
        return;
    }
    if (byPress)
        m_focusKey = pressed->key;
    QWidget* last = focusWidget();
    if (!byPress && usable(last)) {
        focusInView(last, this);
        return;
    }
    // Otherwise the control that had it, made anew; a pop-up, which offers its own controls,
    // gives it to the first of them, as the route itself is no control a screen reader could
    // name. A page keeps it itself, so that Tab starts from its top.
    QWidgetList stops = focusStops(this);
    stops.removeAll(this);
    if (QWidget* same = replacementOf(stops, m_focusKey)) {
        focusInView(same, this);
        return;
    }
    QWidget* first = stops.isEmpty() || !isPopup() ? this : stops.first();
    first->setFocus();
    // The control that went may still be on its way, as a screen loads again after what covered
    // it; one that is only disabled meanwhile stays where it is, and the focus with the route.
    const QWidget* was = byPress ? pressed->control.data() : last;
    if (!was || !was->isVisibleTo(this))
        waitForReplacement(this, m_focusKey, first);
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
