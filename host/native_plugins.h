#pragma once

#include "engine/embedding/engine.h"

namespace veltram::host {

/// Gives the engine the web view, the encrypted storage, sharing and the URL opener.
void RegisterNativePlugins(engine::Engine& engine);

} // namespace veltram::host
