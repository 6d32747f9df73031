#pragma once

// The program's native plugins. Registering one only installs its channel: nothing is opened or
// loaded before the application calls it.

#include "engine/embedding/plugin_registrar.h"

namespace veltram::host {

/// Serves "veltram/web_view". Its method "load" loads and initialises QtWebEngine, and must have
/// succeeded before the first web view is created.
void RegisterWebViewPlugin(engine::PluginRegistrar& registrar);

void RegisterSecureStoragePlugin(engine::PluginRegistrar& registrar);
void RegisterSharePlugin(engine::PluginRegistrar& registrar);
void RegisterUrlOpenerPlugin(engine::PluginRegistrar& registrar);

} // namespace veltram::host
