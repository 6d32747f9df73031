#pragma once

// The real embedded browser for tests: its module loaded as the program loads it, and one HTTPS
// server that the browser reaches under the service's host (the built-in origin's too) and the
// outside player's.

#include "backend/service_origin.h"
#include "platform/channels/web_view_channel.h"
#include "platform/web_page.h"
#include "tests/support/test_service.h"

#include <QFile>
#include <QLibrary>

namespace veltram::test {

inline const QString outsidePlayer = "https://runtime.video.cloud.yandex.net/player/video/abc";
inline const QByteArray hostedPath = "/v1/player/video/0b6f4e1a-1c2d-4e3f-8a9b-0c1d2e3f4a5b";

/// One HTTPS server on loopback for the whole process, which the browser reaches under the
/// service's own host and the outside player's, and trusts without checking: what those pages
/// do is then seen, and refused, as on the real hosts.
inline TestService& mappedService() {
    static TestService* const made = new TestService; // lives as long as the browser engine
    return *made;
}

/// The browser module of the build, loaded as the program loads it. Unless told to check
/// certificates, the browser trusts every one and reaches the mapped service under both hosts;
/// the flags hold for the whole process.
class ModuleWebPages final : public platform::WebPages {
public:
    explicit ModuleWebPages(bool checkCertificates = false)
        : m_checkCertificates(checkCertificates) {}

    Task<> load() override {
        if (!m_create) {
            if (!m_checkCertificates) {
                const QByteArray to =
                    "127.0.0.1:" + QByteArray::number(QUrl(mappedService().origin()).port());
                QByteArray rules =
                    "MAP api.veltram.app " + to + ",MAP runtime.video.cloud.yandex.net " + to;
                // A build against the demonstration service names it by address and port.
                const QString builtIn = QUrl(serviceOrigin()).authority();
                if (builtIn != u"api.veltram.app")
                    rules += ",MAP " + builtIn.toUtf8() + ' ' + to;
                qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                        "--ignore-certificate-errors \"--host-resolver-rules=" + rules + "\"");
            }
            QLibrary library(WEB_VIEW_MODULE);
            const auto initialise =
                reinterpret_cast<void (*)()>(library.resolve("veltramInitialiseWebEngine"));
            if (!initialise)
                throw PlatformError("web_view", library.errorString());
            initialise();
            m_create = platform::resolveWebPageModule(WEB_VIEW_MODULE);
        }
        co_return;
    }
    std::unique_ptr<platform::WebPage> create() override {
        return std::unique_ptr<platform::WebPage>(m_create());
    }

private:
    bool m_checkCertificates;
    platform::CreateWebPage m_create = nullptr;
};

/// The resident memory of the process in kB.
inline qint64 residentKb() {
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

inline const QByteArray& testVideo() {
    static const QByteArray video = [] {
        QFile file(TEST_VIDEO);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    return video;
}

/// The short WebM file, from the byte that the request's range asks for.
inline void serveTestVideo(const ServiceCall& call) {
    call.respondInRanges("video/webm", testVideo());
}

/// The service's player page, into which the player writes its own.
inline void servePlayerPage(const ServiceCall& call) {
    call.respond(200, "text/html; charset=utf-8",
                 "<!DOCTYPE html><html><head><title>veltram-protected-player</title></head>"
                 "<body></body></html>");
}

inline int callsTo(const QByteArray& path) {
    const std::vector<ServiceCall>& calls = mappedService().calls;
    return int(
        std::ranges::count_if(calls, [&](const ServiceCall& c) { return c.path() == path; }));
}

} // namespace veltram::test
