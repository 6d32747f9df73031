#include "platform/http/environment_proxy.h"
#include "platform/http/network_access.h"
#include "platform/http/one_shot_body.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QThread>

namespace veltram::platform {
namespace {

using Kind = HttpError::Kind;

/// Qt stops reading from the socket while this much is waiting to be taken.
constexpr qint64 readBufferSize = 256 * 1024;

QNetworkRequest toNetworkRequest(const HttpRequest& request) {
    QNetworkRequest result(request.url);
    result.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                        QNetworkRequest::ManualRedirectPolicy);
    // Otherwise a challenge could be answered with the credentials of the user's system account.
    result.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // HTTP/2 ignores the size of the read buffer and gains nothing on a single request.
    result.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    for (const auto& [name, value] : request.headers)
        result.setRawHeader(name, value.toLatin1());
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

/// A reply on a manager of its own.
class QtNetworkReply final : public QObject, public NetworkReply {
public:
    QtNetworkReply(QNetworkReply* reply, NetworkReplyEvents events)
        : m_reply(reply), m_events(std::move(events)) {
        reply->setReadBufferSize(readBufferSize);
        connect(reply, &QNetworkReply::socketStartedConnecting, this,
                [this] { m_events.connecting(); });
        connect(reply, &QNetworkReply::encrypted, this, [this] { m_events.opened(); });
        connect(reply, &QNetworkReply::requestSent, this, [this] { m_events.opened(); });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] { m_events.changed(); });
        connect(reply, &QNetworkReply::readyRead, this, [this] { m_events.changed(); });
        connect(reply, &QNetworkReply::finished, this, [this] { m_events.finished(); });
    }

    ~QtNetworkReply() override { stop(); }

    int status() const override {
        return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    }

    QByteArray header(const QByteArray& name) const override {
        return m_reply ? m_reply->rawHeader(name) : QByteArray();
    }

    qint64 bytesAvailable() const override { return m_reply ? m_reply->bytesAvailable() : 0; }

    QByteArray read(qint64 maxSize) override {
        return m_reply ? m_reply->read(std::min(maxSize, readBufferSize)) : QByteArray();
    }

    std::optional<Kind> failure() const override {
        return m_reply ? failureKind(m_reply->error(), status()) : std::optional(Kind::other);
    }

    /// The reply goes with its manager, which ends the exchange as `abort` would. Qt fails a
    /// refused status, or a redirected POST whose body it cannot send again, on its network
    /// thread before the reply finishes here; aborting a reply whose failure is on its way would
    /// fail it a second time.
    void stop() override {
        if (!m_reply)
            return; // went with the application, or stopped before
        m_reply->disconnect(this);
        m_reply->manager()->deleteLater();
        m_reply = nullptr;
    }

private:
    QPointer<QNetworkReply> m_reply;
    NetworkReplyEvents m_events;
};

class QtNetworkAccess final : public NetworkAccess {
public:
    std::unique_ptr<NetworkReply> send(const HttpRequest& request,
                                       NetworkReplyEvents events) override {
        QNetworkProxy proxy;
        try {
            proxy = environmentProxy(request.url, QProcessEnvironment::systemEnvironment());
        } catch (const HttpError&) {
            return nullptr;
        }
        // Under the application, so that a manager whose exchange was never finished goes with
        // the application, its thread stopped, instead of running on into the process's exit.
        QCoreApplication* application = QCoreApplication::instance();
        const bool onItsThread = application && application->thread() == QThread::currentThread();
        auto* manager = new QNetworkAccessManager(onItsThread ? application : nullptr);
        manager->setProxy(proxy);
        const QNetworkRequest networkRequest = toNetworkRequest(request);
        QNetworkReply* reply =
            request.method == HttpMethod::get
                ? manager->get(networkRequest)
                : manager->post(networkRequest, new OneShotBody(request.body, manager));
        return std::make_unique<QtNetworkReply>(reply, std::move(events));
    }

    bool trustCertificates(const QString& path) override {
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(path);
        if (certificates.isEmpty())
            return false;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(certificates);
        QSslConfiguration::setDefaultConfiguration(configuration);
        return true;
    }
};

} // namespace

NetworkAccess& qtNetworkAccess() {
    static QtNetworkAccess access;
    return access;
}

} // namespace veltram::platform
