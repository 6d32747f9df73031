#include "platform/http/http_client.h"

#include "engine/runtime/at_finish.h"
#include "platform/http/environment_proxy.h"
#include "platform/http/one_shot_body.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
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

/// Qt stops reading from the socket while this much is waiting to be taken.
constexpr qint64 readBufferSize = 256 * 1024;

QNetworkRequest toNetworkRequest(const HttpRequest& request) {
    // The manager would also open files and resources.
    if (request.url.scheme() != "https" && request.url.scheme() != "http")
        throw HttpError(Kind::other);
    if (!request.url.isValid() || request.url.host().isEmpty())
        throw HttpError(Kind::other);

    QNetworkRequest result(request.url);
    result.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                        QNetworkRequest::ManualRedirectPolicy);
    // Otherwise a challenge could be answered with the credentials of the user's system account.
    result.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // HTTP/2 ignores the size of the read buffer and gains nothing on a single request.
    result.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    for (const auto& [name, value] : request.headers) {
        if (!isValidHeaderValue(value))
            throw HttpError(Kind::other);
        result.setRawHeader(name, value.toLatin1());
    }
    // Qt fills in these two when they are missing. The neutral values keep it from inflating
    // bodies and from telling the user's locale.
    result.setRawHeader("Accept-Encoding", "identity");
    result.setRawHeader("Accept-Language", "*");
    return result;
}

/// Why a finished reply broke down. Qt also reports a complete response with an error status as an
/// error, which is none here.
std::optional<Kind> failureKind(QNetworkReply::NetworkError error, int status) {
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        return Kind::tls;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return Kind::timeout;
    case QNetworkReply::ContentReSendError:
        // Qt rewinds the body after a dropped connection, and after a redirect it will not follow.
        return status != 0 ? std::nullopt : std::optional(Kind::socket);
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        return Kind::socket;
    case QNetworkReply::ProtocolFailure:
        return Kind::other;
    case QNetworkReply::NoError:
        return status != 0 ? std::nullopt : std::optional(Kind::other);
    default:
        return status >= 400 ? std::nullopt : std::optional(Kind::other);
    }
}

/// One request and its response, on a manager of their own.
class Exchange final : public QObject, public HttpResponse {
public:
    explicit Exchange(const HttpRequest& request) : m_timeouts(request.timeouts) {
        m_reply = send(request);
        m_reply->setReadBufferSize(readBufferSize);
        for (QTimer* timer : {&m_connectTimer, &m_openTimer, &m_responseTimer}) {
            timer->setSingleShot(true);
            timer->setTimerType(Qt::PreciseTimer);
            connect(timer, &QTimer::timeout, this, [this] { fail(Kind::timeout); });
        }
        connect(m_reply, &QNetworkReply::socketStartedConnecting, this, &Exchange::onConnecting);
        connect(m_reply, &QNetworkReply::encrypted, this, &Exchange::onOpened);
        connect(m_reply, &QNetworkReply::requestSent, this, &Exchange::onOpened);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, &Exchange::wake);
        connect(m_reply, &QNetworkReply::readyRead, this, &Exchange::wake);
        connect(m_reply, &QNetworkReply::finished, this, &Exchange::onFinished);
        m_openTimer.start(m_timeouts.open);
        ++underway;
        if (QCoreApplication* application = QCoreApplication::instance();
            application && application->thread() == QThread::currentThread()) {
            static const bool registered = (engine::atFinish(giveUpOpenExchanges), true);
            Q_UNUSED(registered);
            openOnUiThread().insert(this);
        }
    }

    ~Exchange() override {
        ended();
        if (!m_reply)
            return; // went with the application
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->manager()->deleteLater();
    }

    Task<> head() {
        while (status() == 0)
            co_await progress();
        stopTimers();
    }

    int status() const override {
        return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    QString mediaType() const override {
        const QString contentType = QString::fromLatin1(m_reply->rawHeader("Content-Type"));
        return contentType.section(';', 0, 0).trimmed().toLower();
    }

    QByteArray header(const QByteArray& name) const override { return m_reply->rawHeader(name); }

    Task<QByteArray> nextChunk(std::chrono::milliseconds timeout) override {
        m_responseTimer.start(timeout);
        while (m_reply->bytesAvailable() == 0 && !m_complete)
            co_await progress();
        m_responseTimer.stop();
        co_return m_reply->read(std::min(m_reply->bytesAvailable(), readBufferSize));
    }

private:
    static QNetworkReply* send(const HttpRequest& request) {
        runConnectionSetup();
        const QNetworkRequest networkRequest = toNetworkRequest(request);
        const QNetworkProxy proxy =
            environmentProxy(request.url, QProcessEnvironment::systemEnvironment());
        // Under the application, so that a manager whose exchange was never finished goes with
        // the application, its thread stopped, instead of running on into the process's exit.
        QCoreApplication* application = QCoreApplication::instance();
        const bool onItsThread = application && application->thread() == QThread::currentThread();
        auto* manager = new QNetworkAccessManager(onItsThread ? application : nullptr);
        manager->setProxy(proxy);
        if (request.method == HttpMethod::get)
            return manager->get(networkRequest);
        return manager->post(networkRequest, new OneShotBody(request.body, manager));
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
        if (const auto kind = failureKind(m_reply->error(), status()))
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
            if (exchange->m_reply) {
                exchange->m_reply->disconnect(exchange);
                exchange->m_reply->abort();
            }
            exchange->m_progress.fail(engine::CancelledError());
        }
    }

    void stopTimers() {
        m_connectTimer.stop();
        m_openTimer.stop();
        m_responseTimer.stop();
    }

    HttpTimeouts m_timeouts;
    QPointer<QNetworkReply> m_reply;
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
