#include "app/shell/app_dialog_observer.h"

#include "engine/ui/lifecycle.h"

namespace veltram {

using namespace engine;

bool AppDialogObserver::safeForImport() const {
    return m_topIsHome && !(sectionPageOpen && sectionPageOpen());
}

bool AppDialogObserver::canInterrupt() const {
    const auto state = Lifecycle::instance().state();
    return !m_dialogOpen && (!state || state == LifecycleState::resumed);
}

void AppDialogObserver::didChangeTop(Route& top, Route*) {
    m_topIsHome = top.isFirst() || top.name() == personalSyncRoute;
    m_dialogOpen = top.isPopup();
    if (routeChanged)
        routeChanged();
}

} // namespace veltram
