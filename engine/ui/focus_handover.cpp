#include "engine/ui/focus_handover.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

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

FocusKey focusKey(const QWidget* control) {
    if (!control)
        return {};
    return {control->objectName(), control->accessibleName()};
}

QWidget* replacementOf(const QWidgetList& stops, const FocusKey& key) {
    if (key.isEmpty())
        return nullptr;
    const auto first = [&](auto matches) -> QWidget* {
        const auto found = std::ranges::find_if(stops, matches);
        return found != stops.end() ? *found : nullptr;
    };
    if (QWidget* same = first([&](const QWidget* stop) {
            return stop->objectName() == key.objectName && stop->accessibleName() == key.name;
        }))
        return same;
    if (!key.objectName.isEmpty()) {
        if (QWidget* keyed =
                first([&](const QWidget* stop) { return stop->objectName() == key.objectName; }))
            return keyed;
    }
    if (key.name.isEmpty())
        return nullptr;
    return first([&](const QWidget* stop) { return stop->accessibleName() == key.name; });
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
            if (QWidget* same = replacementOf(stops, key))
                same->setFocus(Qt::OtherFocusReason);
            else if (!stops.isEmpty())
                stops.first()->setFocus(Qt::OtherFocusReason);
        });
        // Qt would pass the focus on to the next control in the window when its widget hides.
        focused->clearFocus();
    }
    part->hide();
    part->deleteLater();
}

} // namespace veltram::engine
