#include "app/main.h"
#include "engine/view/run_app.h"

using namespace veltram;

extern "C" Q_DECL_EXPORT engine::AppEntry veltramAppEntry;

engine::EmbeddedApp* veltramAppEntry(const engine::AppLaunch& launch) noexcept {
    return engine::launchApp(launch, veltram::main).release();
}
