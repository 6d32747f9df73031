#pragma once

// All that the program and data/app.so know of each other. Each has its own copy of the static
// libraries, so no exception and no Task may cross.

#include "engine/channels/binary_messenger.h"
#include "engine/embedding/engine_project.h"

#include <functional>

class QWidget;

namespace veltram::engine {

/// What the program hands to the library's entry. It outlives the application.
struct AppLaunch {
    EngineProject project;
    /// The application's end of the connection to the program.
    BinaryMessenger& messenger;
    /// Tells the program that there will never be a first frame.
    std::function<void()> startFailed;
};

/// The running application. Destroying it takes down its view and every widget in it.
class EmbeddedApp {
public:
    virtual ~EmbeddedApp() = default;

    /// Stays the application's property, whatever parent it is given.
    virtual QWidget* view() = 0;
    virtual void setNextFrameCallback(std::function<void()> callback) = 0;
    virtual void reloadSystemFonts() = 0;
    /// Offers an event of the top-level window; true when the window must not handle it.
    virtual bool handleWindowEvent(const QWidget& window, const QEvent& event) = 0;
};

/// The one symbol that the library exports. The caller owns the result.
using AppEntry = EmbeddedApp*(const AppLaunch& launch) noexcept;
inline constexpr char appEntryName[] = "veltramAppEntry";

} // namespace veltram::engine
