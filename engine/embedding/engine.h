#pragma once

#include "engine/channels/messenger_pair.h"
#include "engine/embedding/app_interface.h"
#include "engine/embedding/plugin_registrar.h"

#include <map>
#include <memory>

namespace veltram::engine {

/// The application library, loaded and running, with the plugins that serve it. The application's
/// code starts in the next turn of the event loop, so channels installed before that are in time.
class Engine {
public:
    /// Null when the project's library cannot be loaded; the reason goes to the console.
    static std::unique_ptr<Engine> start(const EngineProject& project);
    ~Engine();
    Q_DISABLE_COPY_MOVE(Engine)

    PluginRegistrar& registrarForPlugin(const QString& name);
    BinaryMessenger& messenger() { return *m_messengers.host; }

    /// Runs `callback` once after the next frame has been drawn, unless the engine stops first.
    void setNextFrameCallback(std::function<void()> callback);
    /// Runs `callback` when the application gives up before its first frame.
    void setStartFailureCallback(std::function<void()> callback);
    void reloadSystemFonts();

private:
    friend class ViewController;

    Engine(const EngineProject& project, AppEntry& entry);

    // Destroyed from the last to the first: the handlers go before the plugins they call.
    std::map<QString, std::unique_ptr<PluginRegistrar>> m_registrars;
    MessengerPair m_messengers;
    std::function<void()> m_startFailed = [] {};
    AppLaunch m_launch;
    std::unique_ptr<EmbeddedApp> m_app;
};

} // namespace veltram::engine
