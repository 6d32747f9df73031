/*
 * Combines the application's state with the window's visibility into one lifecycle state, worked
 * out afresh whenever either of them changes.
 */
#include "engine/view/window_lifecycle.h"

#include "engine/ui/lifecycle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace veltram::engine {
namespace {

LifecycleState stateOf(Qt::ApplicationState application, bool onScreen) {
    // The order decides: suspension outranks everything, and a minimised window is hidden even
    // while the application is active.
    if (application == Qt::ApplicationSuspended)
        return LifecycleState::paused;
    if (application == Qt::ApplicationHidden || !onScreen)
        return LifecycleState::hidden;
    return application == Qt::ApplicationActive ? LifecycleState::resumed
                                                : LifecycleState::inactive;
}

} // namespace

WindowLifecycle::WindowLifecycle() {
    Lifecycle::instance().reset();
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &WindowLifecycle::report);
}

WindowLifecycle::~WindowLifecycle() {
    // Goes past the check in `report`, so it is told even if the window was never active.
    Lifecycle::instance().report(LifecycleState::detached);
}

void WindowLifecycle::windowEvent(const QWidget& window, const QEvent& event) {
    const QEvent::Type type = event.type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowStateChange)
        return;
    m_onScreen = window.isVisible() && !window.isMinimized();
    report();
}

void WindowLifecycle::report() const {
    const LifecycleState state = stateOf(QGuiApplication::applicationState(), m_onScreen);
    // An inactive state at the start is held back, the first resumed one passes, and from then on,
    // with a state recorded, a later inactive or hidden one passes too.
    if (Lifecycle::instance().state() || state == LifecycleState::resumed)
        Lifecycle::instance().report(state);
}

} // namespace veltram::engine
