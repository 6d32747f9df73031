#include "host/native_plugins.h"

#include "host/plugins/plugins.h"

namespace veltram::host {

void RegisterNativePlugins(engine::Engine& engine) {
    RegisterWebViewPlugin(engine.registrarForPlugin("web_view"));
    RegisterSecureStoragePlugin(engine.registrarForPlugin("secure_storage"));
    RegisterSharePlugin(engine.registrarForPlugin("share"));
    RegisterUrlOpenerPlugin(engine.registrarForPlugin("url_opener"));
}

} // namespace veltram::host
