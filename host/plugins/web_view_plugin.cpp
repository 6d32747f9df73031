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
    // Only a demonstration build names a certificate: that of its local service. When it cannot
    // be read, the service's pages fail as they would in any other build.
    if (const QByteArray certificate = VELTRAM_EXTRA_CA_CERTIFICATE; !certificate.isEmpty()) {
        if (const auto trust = reinterpret_cast<bool (*)(const char*, const char*)>(
                library.resolve("veltramTrustServiceCertificate")))
            trust(VELTRAM_SERVICE_ORIGIN, certificate.constData());
    }
    return {};
}

} // namespace

void RegisterWebViewPlugin(engine::PluginRegistrar& registrar) {
    engine::MethodChannel(registrar.messenger(), "veltram/web_view").setMethodCallHandler(answer);
}

} // namespace veltram::host
