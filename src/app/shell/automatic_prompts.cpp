#include "app/shell/automatic_prompts.h"

#include "engine/runtime/async.h"
#include "engine/ui/frame_scheduler.h"

#include <QScopeGuard>

namespace veltram {

AutomaticPrompts::AutomaticPrompts(const AppDialogObserver& observer, AppUpdates& updates,
                                   Operations operations)
    : m_observer(observer), m_updates(updates), m_operations(std::move(operations)) {
    m_updates.addListener(this, [this] { schedulePrompt(); });
}

Task<> AutomaticPrompts::checkNotificationSetup() {
    bool offer = false;
    const auto finish = qScopeGuard([self = QPointer(this), &offer] {
        if (!self)
            return;
        self->m_offerSetup = offer;
        self->m_setupChecked = true;
        self->schedulePrompt();
    });
    // A platform that is slow, fails or knows nothing of notifications has none to offer.
    try {
        offer = co_await engine::withTimeout(m_operations.shouldOfferNotifications(),
                                             m_operations.probeLimit);
    } catch (const TimeoutError&) {
    } catch (const PlatformError&) {
    } catch (const MissingPluginError&) {
    }
}

void AutomaticPrompts::schedulePrompt() {
    if (m_promptScheduled || !canShowPrompt())
        return;
    m_promptScheduled = true;
    engine::afterNextFrame(this, [this] {
        m_promptScheduled = false;
        if (canShowPrompt())
            spawn(showPrompt());
    });
}

bool AutomaticPrompts::canShowPrompt() const {
    return m_setupChecked && !m_promptShowing && m_observer.canInterrupt()
           && (m_offerSetup || m_updates.canPromptAutomatically());
}

Task<> AutomaticPrompts::showPrompt() {
    m_promptShowing = true;
    const auto finish = qScopeGuard([self = QPointer(this)] {
        if (!self)
            return;
        self->m_promptShowing = false;
        self->schedulePrompt();
    });
    if (std::exchange(m_offerSetup, false))
        co_await m_operations.showNotificationSetup();
    else if (m_updates.claimAutomaticPrompt())
        co_await m_operations.showUpdateDetails();
}

} // namespace veltram
