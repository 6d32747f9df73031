#include "host/plugins/plugins.h"

#include "engine/channels/method_channel.h"

#include <QCoreApplication>
#include <QLibrary>

namespace veltram::host {
namespace {

engine::Value answer(const engine::MethodCall& call) {
    if (call.method != "load")
        throw MissingPluginError();
    // The module stays loaded when this object goes: the browser engine cannot be unloaded.
    QLibrary library(QCoreApplication::applicationDirPath() + "/data/web_view.so");
    const QFunctionPointer initialise = library.resolve("veltramInitialiseWebEngine");
    if (!initialise)
        throw PlatformError("web_view", "Не удалось загрузить встроенный браузер");
    initialise();
    return {};
}

} // namespace

void RegisterWebViewPlugin(engine::PluginRegistrar& registrar) {
    engine::MethodChannel(registrar.messenger(), "veltram/web_view").setMethodCallHandler(answer);
}

} // namespace veltram::host
