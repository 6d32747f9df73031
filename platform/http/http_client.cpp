#include "platform/http/http_client.h"

#include "engine/runtime/at_finish.h"
#include "platform/http/network_access.h"
#include "platform/program_module.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <set>

namespace veltram::platform {
namespace {

using Kind = HttpError::Kind;

/// The exchanges whose response has not ended, on any thread.
std::atomic<int> underway = 0;

/// What `prepareConnections` was given, until a request runs it.
struct ConnectionSetup {
    std::mutex mutex;
    std::function<void()> pending;
};

ConnectionSetup& connectionSetup() {
    static ConnectionSetup setup;
    return setup;
}

void runConnectionSetup() {
    ConnectionSetup& setup = connectionSetup();
    const std::lock_guard lock(setup.mutex);
    if (setup.pending)
        std::exchange(setup.pending, {})();
}

class Exchange;

/// Those of the UI thread whose response has not ended; they are given up when the program ends.
std::set<Exchange*>& openOnUiThread() {
    static std::set<Exchange*> exchanges;
    return exchanges;
}

/// Where `data/network.so` lies; the build's own until the application says otherwise.
struct NetworkModule {
    std::mutex mutex;
    QString path = QStringLiteral(VELTRAM_NETWORK_MODULE);
};

NetworkModule& networkModule() {
    static NetworkModule module;
    return module;
}

/// Loaded with the first request; null when the module cannot be loaded.
NetworkAccess* networkAccess() {
    static NetworkAccess* const access = [] {
        NetworkModule& module = networkModule();
        const std::lock_guard lock(module.mutex);
        // Its managers, replies and queued calls outlive any one request.
        QString error;
        auto* entry = reinterpret_cast<NetworkAccessEntry*>(
            moduleEntry(module.path, networkAccessEntryName, error));
        if (!entry) {
            qCritical("Не удалось загрузить сетевой модуль: %s", qUtf8Printable(error));
            return static_cast<NetworkAccess*>(nullptr);
        }
        return entry();
    }();
    return access;
}

NetworkAccess& loadedNetworkAccess() {
    NetworkAccess* access = networkAccess();
    if (!access)
        throw HttpError(Kind::other);
    return *access;
}

void checkRequest(const HttpRequest& request) {
    // The manager would also open files and resources.
    if (request.url.scheme() != "https" && request.url.scheme() != "http")
        throw HttpError(Kind::other);
    if (!request.url.isValid() || request.url.host().isEmpty())
        throw HttpError(Kind::other);
    for (const HttpHeader& header : request.headers) {
        if (!isValidHeaderValue(header.value))
            throw HttpError(Kind::other);
    }
}

/// One request and its response, on a connection of their own.
class Exchange final : public QObject, public HttpResponse {
public:
    explicit Exchange(const HttpRequest& request) : m_timeouts(request.timeouts) {
        m_reply = send(request);
        for (QTimer* timer : {&m_connectTimer, &m_openTimer, &m_responseTimer}) {
            timer->setSingleShot(true);
            timer->setTimerType(Qt::PreciseTimer);
            connect(timer, &QTimer::timeout, this, [this] { fail(Kind::timeout); });
        }
        m_openTimer.start(m_timeouts.open);
        ++underway;
        if (QCoreApplication* application = QCoreApplication::instance();
            application && application->thread() == QThread::currentThread()) {
            static const bool registered = (engine::atFinish(giveUpOpenExchanges), true);
            Q_UNUSED(registered);
            openOnUiThread().insert(this);
        }
    }

    ~Exchange() override { ended(); }

    Task<> head() {
        while (status() == 0)
            co_await progress();
        stopTimers();
    }

    int status() const override { return m_reply->status(); }

    QString mediaType() const override {
        const QString contentType = QString::fromLatin1(m_reply->header("Content-Type"));
        return contentType.section(';', 0, 0).trimmed().toLower();
    }

    QByteArray header(const QByteArray& name) const override { return m_reply->header(name); }

    Task<QByteArray> nextChunk(std::chrono::milliseconds timeout) override {
        m_responseTimer.start(timeout);
        while (m_reply->bytesAvailable() == 0 && !m_complete)
            co_await progress();
        m_responseTimer.stop();
        co_return m_reply->read(m_reply->bytesAvailable());
    }

private:
    std::unique_ptr<NetworkReply> send(const HttpRequest& request) {
        runConnectionSetup();
        checkRequest(request);
        // The events come through the event loop, while the exchange owns the reply.
        std::unique_ptr<NetworkReply> reply =
            loadedNetworkAccess().send(request, {.connecting = [this] { onConnecting(); },
                                                 .opened = [this] { onOpened(); },
                                                 .changed = [this] { wake(); },
                                                 .finished = [this] { onFinished(); }});
        if (!reply)
            throw HttpError(Kind::other); // a proxy that cannot be used
        return reply;
    }

    /// Waits for the reply to do something; fails once the exchange has broken down.
    Task<> progress() {
        if (m_cancelled)
            throw engine::CancelledError();
        if (m_failure)
            throw HttpError(*m_failure);
        m_progress = {};
        return m_progress.task();
    }

    void wake() { m_progress.complete(); }

    void onConnecting() {
        if (m_openTimer.isActive() && !m_connectTimer.isActive())
            m_connectTimer.start(m_timeouts.connect);
    }

    void onOpened() {
        if (!m_openTimer.isActive())
            return;
        stopTimers();
        m_responseTimer.start(m_timeouts.head);
    }

    void onFinished() {
        ended();
        if (const auto kind = m_reply->failure())
            return fail(*kind);
        m_complete = true;
        wake();
    }

    void fail(Kind kind) {
        m_failure = m_failure.value_or(kind);
        wake();
    }

    void ended() {
        if (std::exchange(m_ended, true))
            return;
        --underway;
        openOnUiThread().erase(this);
    }

    /// Whatever waits for the response fails with a CancelledError: the program is ending.
    static void giveUpOpenExchanges() {
        for (Exchange* exchange : std::set(openOnUiThread())) {
            exchange->ended();
            exchange->m_cancelled = true;
            exchange->stopTimers();
            exchange->m_reply->stop();
            exchange->m_progress.fail(engine::CancelledError());
        }
    }

    void stopTimers() {
        m_connectTimer.stop();
        m_openTimer.stop();
        m_responseTimer.stop();
    }

    HttpTimeouts m_timeouts;
    std::unique_ptr<NetworkReply> m_reply;
    QTimer m_connectTimer;
    QTimer m_openTimer;
    /// Limits the wait for the head, and after it the wait for each chunk.
    QTimer m_responseTimer;
    Completer<> m_progress;
    std::optional<Kind> m_failure;
    bool m_complete = false;
    bool m_ended = false;
    bool m_cancelled = false;
};

} // namespace

void useNetworkModule(const QString& path) {
    NetworkModule& module = networkModule();
    const std::lock_guard lock(module.mutex);
    module.path = path;
}

bool trustCertificates(const QString& path) {
    NetworkAccess* access = networkAccess();
    return access && access->trustCertificates(path);
}

void prepareConnections(std::function<void()> setup) {
    ConnectionSetup& pending = connectionSetup();
    const std::lock_guard lock(pending.mutex);
    pending.pending = std::move(setup);
}

int httpExchangesUnderway() {
    return underway;
}

Task<std::unique_ptr<HttpResponse>> sendHttpRequest(HttpRequest request) {
    auto exchange = std::make_unique<Exchange>(request);
    co_await exchange->head();
    co_return exchange;
}

} // namespace veltram::platform
