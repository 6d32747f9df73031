#include "engine/ui/focus_handover.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace veltram::engine {
namespace {

void collectFocusStops(QWidget* widget, QWidgetList& stops) {
    if (!widget->isVisible() || !widget->isEnabled())
        return;
    if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
        stops.append(widget);
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            collectFocusStops(child, stops);
    }
}

} // namespace

QString focusKey(const QWidget* control) {
    if (!control)
        return {};
    return control->objectName().isEmpty() ? control->accessibleName() : control->objectName();
}

QWidgetList focusStops(QWidget* root) {
    QWidgetList stops;
    if (root)
        collectFocusStops(root, stops);
    return stops;
}

void letGo(QWidget* owner, QWidget* part) {
    QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == part || part->isAncestorOf(focused))) {
        // Asked for before the focus goes, so that this comes before whatever the loss wakes.
        QTimer::singleShot(0, owner, [owner, key = focusKey(focused)] {
            if (QApplication::focusWidget() || !owner->isVisible())
                return;
            const QWidgetList stops = focusStops(owner);
            for (QWidget* stop : stops) {
                if (!key.isEmpty() && focusKey(stop) == key) {
                    stop->setFocus(Qt::OtherFocusReason);
                    return;
                }
            }
            if (!stops.isEmpty())
                stops.first()->setFocus(Qt::OtherFocusReason);
        });
        // Qt would pass the focus on to the next control in the window when its widget hides.
        focused->clearFocus();
    }
    part->hide();
    part->deleteLater();
}

} // namespace veltram::engine
