#pragma once

#include "engine/channels/binary_messenger.h"

#include <memory>

namespace veltram::engine {

/// Native code that serves channels for the application.
class Plugin {
public:
    virtual ~Plugin() = default;
};

/// What the engine offers a plugin when it registers.
class PluginRegistrar {
public:
    virtual ~PluginRegistrar() = default;

    /// The program's end of the connection to the application.
    virtual BinaryMessenger& messenger() = 0;

    /// Keeps `plugin` until the engine stops; no call reaches its handlers after that.
    virtual void addPlugin(std::unique_ptr<Plugin> plugin) = 0;
};

} // namespace veltram::engine
