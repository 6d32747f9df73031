#include "app/main.h"
#include "engine/view/run_app.h"
#include "platform/desktop/platform_services.h"

using namespace veltram;

extern "C" Q_DECL_EXPORT engine::AppEntry veltramAppEntry;

engine::EmbeddedApp* veltramAppEntry(const engine::AppLaunch& launch) noexcept {
    platform::installPlatformServices(launch.messenger);
    return engine::launchApp(launch, veltram::main).release();
}
