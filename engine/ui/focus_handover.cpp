#include "engine/ui/focus_handover.h"

#include "engine/ui/focus_waiting.h"
#include "engine/ui/route.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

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

void reveal(QWidget* control, const QWidget* within) {
    for (QWidget* inside = control->parentWidget(); inside && inside != within;
         inside = inside->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(inside);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(control))
            continue;
        const QRect at(control->mapTo(area->viewport(), QPoint()), control->size());
        if (!area->viewport()->rect().contains(at))
            area->ensureWidgetVisible(control);
    }
}

/// A control let go with the focus before anything had come in its place.
struct Waiting {
    QPointer<QWidget> owner;
    FocusKey key;
    QPointer<QWidget> parked;
};

std::vector<Waiting>& waiting() {
    static std::vector<Waiting> list;
    return list;
}

bool checkQueued = false;

/// Gives the focus to the replacements that have come, and forgets those whose focus went
/// elsewhere meanwhile.
void checkWaiting() {
    checkQueued = false;
    std::vector<Waiting>& list = waiting();
    std::erase_if(list, [](const Waiting& entry) {
        return !entry.owner || !entry.parked || QApplication::focusWidget() != entry.parked;
    });
    for (std::size_t index = 0; index < list.size(); ++index) {
        const Waiting entry = list[index];
        if (!entry.owner->isVisible())
            continue;
        QWidgetList stops = focusStops(entry.owner);
        stops.removeAll(entry.parked.data());
        stops.removeAll(entry.owner.data());
        if (QWidget* same = replacementOf(stops, entry.key)) {
            list.erase(list.begin() + qsizetype(index));
            // Nobody saw the focus move here, which may be out of view by now.
            focusInView(same, Route::of(entry.owner));
            return; // the focus moved: whatever else waited has lost its place
        }
    }
}

/// The key of the control that had the focus in `focused`'s place, when the focus only waits
/// there; else `focused`'s own.
FocusKey keyStandingFor(const QWidget* focused) {
    std::vector<Waiting>& list = waiting();
    const auto parked = std::ranges::find_if(
        list, [focused](const Waiting& entry) { return entry.parked == focused && entry.owner; });
    if (parked == list.end())
        return focusKey(focused);
    FocusKey key = parked->key;
    list.erase(parked);
    return key;
}

/// Where the focus is let go in `owner` and nothing there can take it: the route around it.
QWidget* parkingFor(QWidget* owner) {
    return Route::of(owner);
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

void focusInView(QWidget* control, const QWidget* within) {
    control->setFocus(Qt::OtherFocusReason);
    // `within` holds the control, so it outlives the call, which goes with the control.
    QTimer::singleShot(0, control, [control, within] {
        if (control->hasFocus())
            reveal(control, within);
    });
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
        QTimer::singleShot(0, owner, [owner, key = keyStandingFor(focused)] {
            // Taken meanwhile: the window keeps its own while another window is active.
            if (QApplication::focusWidget() || owner->window()->focusWidget()
                || !owner->isVisible())
                return;
            const QWidgetList stops = focusStops(owner);
            if (QWidget* same = replacementOf(stops, key)) {
                same->setFocus(Qt::OtherFocusReason);
                return;
            }
            QWidget* park = !stops.isEmpty() ? stops.first() : parkingFor(owner);
            if (!park)
                return;
            park->setFocus(Qt::OtherFocusReason);
            waitForReplacement(owner, key, park);
        });
        // Qt would pass the focus on to the next control in the window when its widget hides.
        focused->clearFocus();
    }
    part->hide();
    part->deleteLater();
    partsArrived();
}

void waitForReplacement(QWidget* owner, const FocusKey& key, QWidget* parked) {
    if (!owner || !parked || key.isEmpty())
        return;
    std::vector<Waiting>& list = waiting();
    std::erase_if(list, [owner](const Waiting& entry) { return entry.owner == owner; });
    list.push_back({owner, key, parked});
}

void partsArrived() {
    if (checkQueued || waiting().empty())
        return;
    checkQueued = true;
    // Once the parts that came are shown and placed.
    QTimer::singleShot(0, qApp, [] { checkWaiting(); });
}

} // namespace veltram::engine
