#pragma once

#include "engine/ui/navigator.h"

namespace veltram {

/// Knows what is on top of the root navigator. Every instance of the application has its own.
class AppDialogObserver : public engine::NavigatorObserver {
public:
    /// The name of the sync page's route.
    static constexpr QLatin1String personalSyncRoute{"personal-sync"};

    /// The top route is a dialog, a bottom sheet or a menu.
    bool dialogOpen() const { return m_dialogOpen; }
    /// The top route is the shell or the sync page.
    bool topIsHome() const { return m_topIsHome; }

    /// No open page could be holding records that an import would replace under it.
    bool safeForImport() const;
    /// The application is in the foreground with no dialog on top, so it may open something.
    bool canInterrupt() const;

    void didChangeTop(engine::Route& top, engine::Route* previous) override;

    // Set by the shell while it lives.
    std::function<bool()> sectionPageOpen;
    std::function<void()> routeChanged;

private:
    bool m_dialogOpen = false;
    bool m_topIsHome = true;
};

} // namespace veltram
