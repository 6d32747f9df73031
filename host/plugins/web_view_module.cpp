#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <QByteArray>

#include <mutex>

/// A web view crashes without a shared OpenGL context. Qt would rather have it asked for before
/// the application object exists, and warns here, but that loads the graphics driver at every
/// start (about 100 ms). This is the one public call that creates the context afterwards.
extern "C" Q_DECL_EXPORT void veltramInitialiseWebEngine() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The browser's own log is read when its first page is made; only its fatal errors stay.
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--log-level"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --log-level=3");
        QtWebEngineQuick::initialize();
    });
}
