/*
 * Shows a panel over a barrier that fills the route. `install` builds the panel, and each resize
 * or layout request puts it where the subclass's `placePanel` says. Esc and presses outside the
 * panel end in `dismiss`, while a watch on the application's focus brings the keyboard back when
 * it gets out.
 */
#include "engine/ui/popup_route.h"

#include "engine/ui/navigator.h"
#include "engine/ui/theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace veltram::engine {

using namespace std::chrono_literals;

PopupRoute::PopupRoute(WidgetBuilder builder, QColor barrier, bool dismissible)
    : Route({}), m_builder(std::move(builder)), m_barrier(barrier), m_dismissible(dismissible) {}

QColor PopupRoute::modalBarrier() {
    return withOpacity(colorScheme().scrim, 0.54);
}

int PopupRoute::panelHeight(int width) const {
    // A negative answer means that the panel's height does not depend on its width; then its size
    // hint counts.
    const int wanted = m_panel->heightForWidth(width);
    return std::clamp(wanted >= 0 ? wanted : m_panel->sizeHint().height(), m_panel->minimumHeight(),
                      m_panel->maximumHeight());
}

void PopupRoute::layOut() {
    if (m_panel)
        m_panel->setGeometry(placePanel());
}

void PopupRoute::install() {
    m_panel = m_builder(this);
    m_panel->setParent(this);
    // Queued, so that the check runs once the focus change is over and not in the midst of it.
    connect(qApp, &QApplication::focusChanged, this, &PopupRoute::keepFocusInside,
            Qt::QueuedConnection);
}

std::optional<Transition> PopupRoute::transition(Change) {
    return fadeAway(pictureBeforeChange(), navigator()->size(), 150ms);
}

bool PopupRoute::event(QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        layOut();
    return Route::event(event);
}

void PopupRoute::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), m_barrier);
}

void PopupRoute::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        dismiss();
    else
        event->ignore();
}

void PopupRoute::mousePressEvent(QMouseEvent* event) {
    // The mouse's back button is passed on to the parent, wherever it is pressed.
    if (event->button() == Qt::BackButton)
        event->ignore();
    else if (!m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
}

void PopupRoute::dismiss() {
    if (m_dismissible && isCurrent())
        navigator()->maybePop();
}

/// The focus can still get out when its widget is deleted, or when a covered page asks for it.
void PopupRoute::keepFocusInside() {
    if (!isCurrent() || !isVisible() || !isActiveWindow())
        return;
    const QWidget* focused = QApplication::focusWidget();
    // Focus that went elsewhere in the window, outside the navigator, is left there.
    if (!focused || (navigator()->isAncestorOf(focused) && !isAncestorOf(focused)))
        takeFocus();
}

} // namespace veltram::engine
