#include "host/plugins/plugins.h"

#include "engine/channels/method_channel.h"

#include <QCoreApplication>
#include <QLibrary>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace veltram::host {
namespace {

/// Chromium ends the whole process, without a word, when it starts as root with its sandbox on.
/// Leaving the sandbox off is the person's own choice, made in the environment.
bool browserWouldEndTheProgram() {
#ifdef Q_OS_UNIX
    return ::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
           && !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox");
#else
    return false;
#endif
}

engine::Value answer(const engine::MethodCall& call) {
    if (call.method != "load")
        throw MissingPluginError();
    if (browserWouldEndTheProgram())
        throw PlatformError("web_view",
                            "Встроенный браузер не запускается от имени администратора");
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
