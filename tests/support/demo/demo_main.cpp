// The demonstration service: the test service with the sample content, on the loopback port of
// the origin this build was configured with (the demo preset's). `./run.sh --demo` starts it
// beside the application, with `--state <folder>` where the accounts and sessions are kept.

#include "backend/service_origin.h"
#include "tests/support/demo/demo_service.h"

#include <QCoreApplication>
#include <QUrl>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString state;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == u"--state" && i + 1 < arguments.size()) {
            state = arguments[++i];
        } else {
            std::fprintf(stderr, "Usage: veltram_demo_service [--state <folder>]\n");
            return 2;
        }
    }
    const QUrl origin(veltram::serviceOrigin());
    // The test certificate names 127.0.0.1 only, and the service is never to be reachable from
    // other machines.
    if (origin.host() != u"127.0.0.1") {
        std::fprintf(stderr,
                     "This build's service origin is %s; the demonstration service runs only for "
                     "a build whose origin is https://127.0.0.1:<port> (cmake --preset demo).\n",
                     qPrintable(origin.toString()));
        return 2;
    }
    try {
        veltram::test::DemoService service({
            .listen = {.port = quint16(origin.port(443)), .trustHere = false, .keepCalls = false},
            .announcedOrigin = veltram::serviceOrigin(),
            .stateFolder = state,
        });
        std::printf("The demonstration service answers at %s\n", qPrintable(origin.toString()));
        std::fflush(stdout);
        return app.exec();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
