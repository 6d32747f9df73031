#pragma once

#include "app/shell/app_dialog_observer.h"
#include "updates/app_updates.h"

namespace veltram {

/// Shows what the application offers by itself, the notification setup first and then an update:
/// one at a time, after a frame, in the foreground, and never over a dialog.
class AutomaticPrompts : public QObject {
public:
    struct Operations {
        std::function<Task<bool>()> shouldOfferNotifications;
        std::function<Task<>()> showNotificationSetup;
        std::function<Task<>()> showUpdateDetails;
        std::chrono::milliseconds probeLimit = std::chrono::seconds(3);
    };

    AutomaticPrompts(const AppDialogObserver& observer, AppUpdates& updates, Operations operations);

    /// No prompt is shown until this has answered, failed or run out of time.
    Task<> checkNotificationSetup();
    /// To be called whenever something that held a prompt back may have passed.
    void schedulePrompt();

private:
    bool canShowPrompt() const;
    Task<> showPrompt();

    const AppDialogObserver& m_observer;
    AppUpdates& m_updates;
    Operations m_operations;
    bool m_setupChecked = false;
    bool m_offerSetup = false;
    bool m_promptScheduled = false;
    bool m_promptShowing = false;
};

} // namespace veltram
