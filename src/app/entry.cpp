#include "app/main.h"
#include "backend/service_origin.h"
#include "engine/ui/text_scaler.h"
#include "engine/view/run_app.h"
#include "platform/desktop/platform_services.h"
#include "platform/desktop/system_text_scale.h"
#include "platform/http/http_client.h"
#include "platform/service.h"
#include "widgets/save_file_dialog.h"
#include "widgets/system_alert_sound.h"

#include <QDir>
#include <QFileInfo>

using namespace veltram;

extern "C" Q_DECL_EXPORT engine::AppEntry veltramAppEntry;

engine::EmbeddedApp* veltramAppEntry(const engine::AppLaunch& launch) noexcept {
    // Qt's network library lies beside the application; the first request loads it.
    platform::useNetworkModule(
        QFileInfo(launch.project.libraryPath).absoluteDir().filePath("network.so"));
    // Reading the certificate loads the TLS library, which the first frame does not need.
    platform::prepareConnections([] {
        if (!trustBuildCertificate())
            qWarning("The certificate this build trusts besides the system's cannot be read");
    });
    platform::installPlatformServices(launch.messenger);
    platform::installService<platform::SaveFile>(std::make_shared<DesktopSaveFile>());
    platform::installService<platform::OpenFile>(std::make_shared<DesktopOpenFile>());
    platform::installService<platform::AlertSound>(std::make_shared<SystemAlertSound>());
    // Text follows the desktop's size from the first frame on, and whenever the user changes it.
    auto& textScale = platform::service<platform::SystemTextScale>();
    engine::textScaler().setFactor(textScale.factor());
    textScale.follow([](qreal factor) { engine::textScaler().setFactor(factor); });
    return engine::launchApp(launch, veltram::main).release();
}
