// The demonstration service: the test service with the sample content, on the loopback port of
// the origin this build was configured with (the demo preset's). `./run.sh --demo` starts it
// beside the application.

#include "backend/service_origin.h"
#include "tests/support/demo/demo_service.h"

#include <QCoreApplication>
#include <QUrl>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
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
        });
        std::printf("The demonstration service answers at %s\n", qPrintable(origin.toString()));
        std::fflush(stdout);
        return app.exec();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
