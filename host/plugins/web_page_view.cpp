// The embedded browser's pages, in the one module that links QtWebEngine.

#include "platform/web_page.h"

#include <QApplication>
#include <QBackingStore>
#include <QFile>
#include <QOpenGLContext>
#include <QPointer>
#include <QQuickWindow>
#include <QSslCertificate>
#include <QStandardPaths>
#include <QWebChannel>
#include <QWebEngineCertificateError>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>
#include <qpa/qplatformbackingstore.h>

namespace veltram::host {
namespace {

/// The only object a page can reach: it passes each call on as a name and a list of arguments,
/// and the page's owner checks both.
class HostBridge : public QObject {
    Q_OBJECT

public:
    std::function<void(const QString&, const QVariantList&)> onCall;

public slots:
    void call(const QString& name, const QVariantList& arguments) {
        if (onCall)
            onCall(name, arguments);
    }
};

/// One profile for the process: off the record, so nothing of a page outlives it, and no cache.
QWebEngineProfile& sharedProfile() {
    static QWebEngineProfile* const shared = [] {
        auto* made = new QWebEngineProfile; // without a name it is off the record
        made->setHttpCacheType(QWebEngineProfile::NoCache);
        made->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        made->setHttpAcceptLanguage("ru-RU");
        made->setCachePath(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                           + "/Video");
        return made;
    }();
    return *shared;
}

/// The one server certificate taken despite an error, and only from this origin: what a
/// demonstration build's local service presents. Nothing unless the program names one.
struct TrustedCertificate {
    QUrl origin;
    QByteArray der;
};

TrustedCertificate& trustedCertificate() {
    static TrustedCertificate trusted;
    return trusted;
}

bool isTrusted(const QWebEngineCertificateError& error) {
    const TrustedCertificate& trusted = trustedCertificate();
    const QUrl url = error.url();
    const QList<QSslCertificate> chain = error.certificateChain();
    return !trusted.der.isEmpty() && url.scheme() == "https" && url.userInfo().isEmpty()
           && url.host() == trusted.origin.host() && url.port(443) == trusted.origin.port(443)
           && !chain.isEmpty() && chain.front().toDer() == trusted.der;
}

QString bridgeScript() {
    QFile file(":/qtwebchannel/qwebchannel.js");
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll()) + R"(
(function(){
  if (typeof qt === 'undefined' || !qt.webChannelTransport) return;
  new QWebChannel(qt.webChannelTransport, function(channel) {
    var bridge = channel.objects.veltramBridge;
    var host = Object.freeze({callHandler: function(name) {
      bridge.call(String(name), Array.prototype.slice.call(arguments, 1));
    }});
    Object.defineProperty(window, 'veltramHost', {value: host, configurable: false});
    window.dispatchEvent(new Event('veltramhostready'));
  });
})();)";
}

class PolicyPage : public QWebEnginePage {
public:
    explicit PolicyPage(QObject* parent) : QWebEnginePage(&sharedProfile(), parent) {
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl& origin, Feature feature) {
                    setFeaturePermission(origin, feature, PermissionDeniedByUser);
                });
        connect(this, &QWebEnginePage::certificateError, this,
                [](QWebEngineCertificateError error) {
                    if (isTrusted(error))
                        error.acceptCertificate();
                    else
                        error.rejectCertificate();
                });
        connect(this, &QWebEnginePage::fullScreenRequested, this,
                [](QWebEngineFullScreenRequest request) { request.accept(); });
    }

    std::function<bool(const QUrl&)> navigation;
    QUrl refused;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (!isMainFrame)
            return true;
        const bool allowed = navigation && navigation(url);
        if (!allowed)
            refused = url;
        return allowed;
    }

    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    // A page reaches no local file, not even one the user would pick.
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override {
        return {};
    }
    // What pages write to their console is theirs, and stays out of the program's log.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
};

/// Whether OpenGL can draw into `window`'s system window as it was made, for raster painting.
/// Only GLX on X11 draws into any window of a matching visual; EGL and Wayland want a surface
/// of their own, made with the window.
bool drawsWithOpenGl(QWindow& window) {
#if QT_CONFIG(xcb_glx_plugin)
    if (QGuiApplication::platformName() != u"xcb")
        return false;
    QOpenGLContext context;
    context.setFormat(window.format());
    context.setShareContext(QOpenGLContext::globalShareContext());
    if (!context.create() || !context.nativeInterface<QNativeInterface::QGLXContext>())
        return false;
    window.setSurfaceType(QSurface::OpenGLSurface); // what the context asks of a surface
    if (context.makeCurrent(&window)) {
        context.doneCurrent();
        return true;
    }
    window.setSurfaceType(QSurface::RasterSurface);
#else
    Q_UNUSED(window);
#endif
    return false;
}

/// A view draws into a texture, which Qt composes with its window's widgets through OpenGL. When
/// the first view joins a window already on screen, Qt makes the window again for that unless it
/// is one for OpenGL already: a new system window, which flashes and may lose its place, its state
/// and the focus. Each window on screen is readied before a view is made, where OpenGL can draw
/// into its system window as it is: it is marked as an OpenGL surface and given the means to
/// compose, and goes on painting as before until a view joins it. A window where OpenGL cannot
/// draw is left to be made again.
void readyWindowsForViews() {
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return;
    const QPlatformBackingStoreRhiConfig composing(QPlatformBackingStoreRhiConfig::OpenGL);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QWindow* window = widget->windowHandle();
        QBackingStore* store = widget->backingStore();
        const Qt::WindowType type = widget->windowType();
        if (!widget->isVisible() || (type != Qt::Window && type != Qt::Dialog) || !window
            || !window->handle() || window->surfaceType() != QSurface::RasterSurface || !store
            || !store->handle() || store->handle()->rhi() || !drawsWithOpenGl(*window))
            continue;
        store->handle()->setRhiConfig(composing);
        if (!store->handle()->rhi())
            window->setSurfaceType(QSurface::RasterSurface);
    }
}

class EngineWebPage final : public platform::WebPage {
public:
    EngineWebPage() : m_view(new QWebEngineView) {
        m_page = new PolicyPage(m_view);
        QWebEngineSettings& settings = *m_page->settings();
        settings.setAttribute(QWebEngineSettings::JavascriptEnabled, true);
        settings.setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
        settings.setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        settings.setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        settings.setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings.setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
        settings.setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        settings.setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
        settings.setAttribute(QWebEngineSettings::PluginsEnabled, false);

        m_bridge = new HostBridge;
        m_bridge->setParent(m_page);
        auto* channel = new QWebChannel(m_page);
        channel->registerObject("veltramBridge", m_bridge);
        m_page->setWebChannel(channel, QWebEngineScript::MainWorld);
        QWebEngineScript script;
        script.setName("veltram-bridge");
        script.setSourceCode(bridgeScript());
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(false);
        m_page->scripts().insert(script);

        m_connections = {
            QObject::connect(m_page, &QWebEnginePage::loadingChanged, m_page,
                             [this](const QWebEngineLoadingInfo& info) { loadingChanged(info); }),
            QObject::connect(m_page, &QWebEnginePage::titleChanged, m_page,
                             [this](const QString& t) {
                                 if (m_callbacks.title)
                                     m_callbacks.title(t);
                             }),
        };
        m_view->setPage(m_page);
    }

    // The owner may drop the page from one of the page's own signals, so the view goes once
    // the event loop is back, and hears nothing from the page meanwhile.
    ~EngineWebPage() override {
        for (const QMetaObject::Connection& connection : m_connections)
            QObject::disconnect(connection);
        if (m_bridge)
            m_bridge->onCall = {};
        if (m_page) {
            m_page->navigation = {};
            m_page->triggerAction(QWebEnginePage::Stop);
        }
        if (m_view) {
            m_view->hide();
            m_view->deleteLater();
        }
    }

    QWidget* widget() override { return m_view; }

    void setCallbacks(Callbacks callbacks) override {
        m_callbacks = std::move(callbacks);
        if (m_page) {
            m_page->navigation = m_callbacks.navigation;
            m_bridge->onCall = m_callbacks.handler;
        }
    }

    void setHtml(const QString& html) override {
        if (m_page)
            m_page->setHtml(html, QUrl("about:blank"));
    }

    void load(const QUrl& url, const QByteArray& authorization) override {
        if (!m_page)
            return;
        QWebEngineHttpRequest request(url);
        if (!authorization.isEmpty())
            request.setHeader("Authorization", authorization);
        m_page->load(request);
    }

    void runScript(const QString& script, std::function<void(const QVariant&)> done) override {
        if (!m_page) {
            if (done)
                done({});
            return;
        }
        m_page->runJavaScript(script, QWebEngineScript::MainWorld,
                              [done = std::move(done)](const QVariant& value) {
                                  if (done)
                                      done(value);
                              });
    }

    void stop() override {
        if (m_page)
            m_page->triggerAction(QWebEnginePage::Stop);
    }

private:
    void loadingChanged(const QWebEngineLoadingInfo& info) {
        if (!m_callbacks.loaded)
            return;
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            m_callbacks.loaded(info.url(), true);
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            // A navigation the owner refused ends as a failed load of its address; that is no
            // failure of the page shown.
            if (m_page && info.url() == m_page->refused)
                return;
            m_callbacks.loaded(info.url(), false);
            break;
        default:
            break;
        }
    }

    QPointer<QWebEngineView> m_view;
    QPointer<PolicyPage> m_page;
    QPointer<HostBridge> m_bridge;
    Callbacks m_callbacks;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace
} // namespace veltram::host

/// Lets pages of the https `origin` be served with exactly the first certificate of the PEM file
/// at `path` although the system does not trust it. False, and nothing trusted, when the origin
/// is not https or the file holds no certificate.
extern "C" Q_DECL_EXPORT bool veltramTrustServiceCertificate(const char* origin, const char* path) {
    veltram::host::TrustedCertificate& trusted = veltram::host::trustedCertificate();
    trusted = {};
    const QUrl url(QString::fromUtf8(origin), QUrl::StrictMode);
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(QString::fromUtf8(path));
    if (!url.isValid() || url.scheme() != "https" || url.host().isEmpty() || certificates.isEmpty())
        return false;
    trusted = {url, certificates.front().toDer()};
    return true;
}

extern "C" Q_DECL_EXPORT veltram::platform::WebPage* veltramCreateWebPage() {
    veltram::host::readyWindowsForViews();
    return new veltram::host::EngineWebPage;
}

#include "web_page_view.moc"
