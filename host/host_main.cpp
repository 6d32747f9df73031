#include "host/host_main.h"

#include "engine/runtime/async.h"
#include "host/first_frame_probe.h"
#include "host/host_window.h"
#include "host/proxy_environment.h"
#include "host/system.h"
#include "platform/app_paths.h"

#include <QApplication>

namespace veltram::host {
namespace {

int ShowApplication(int argc, char** argv) {
    engine::EngineProject project("data");
    project.entryArguments = CommandLineArguments(argc, argv);

    HostWindow window(std::move(project));
    if (!window.Create("Велтрам", {10, 10}, {1280, 720}))
        return EXIT_FAILURE;
    window.SetQuitOnClose(true);
    ProbeFirstFrame(*window.GetHandle());

    QApplication::exec();
    return window.StartFailed() ? EXIT_FAILURE : EXIT_SUCCESS;
}

} // namespace

int HostMain(int argc, char** argv) {
    PrepareConsole();
    const ComApartment apartment;
    ApplySystemProxy();

    // Qt sees the program's name alone. The arguments come from links, and Qt would obey
    // "-platformpluginpath" and the like and keep them from the application.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    const QApplication application(qtArgc, qtArgv);
    QApplication::setOrganizationName(platform::organisationName.toString());
    QApplication::setApplicationName(platform::applicationName.toString());
    QApplication::setApplicationVersion(VELTRAM_VERSION);

    const int exitCode = ShowApplication(argc, argv);
    // The loop has ended, but the application's last work is still on the workers or queued:
    // the ends of its background jobs and the resumption of whoever waited on a reply that the
    // stopped engine dropped. Those coroutines finish before the application goes, or their
    // frames would be left suspended.
    engine::finishQueuedWork();
    return exitCode;
}

} // namespace veltram::host
