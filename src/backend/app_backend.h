#pragma once

#include "analytics/usage_analytics.h"
#include "backend/api_exception.h"
#include "backend/api_request.h"
#include "backend/secure_session_store.h"
#include "engine/runtime/notifier.h"
#include "engine/runtime/serial_queue.h"

#include <QPointer>

namespace veltram {

enum class AuthAction { login, registration, recover };

/// The client of the service and the state of the account; notifies whenever that state changes.
/// Paths are relative to the service's /v1/, and requests fail with an ApiException.
/// A client must outlive its pending operations, which the one of the process does.
class AppBackend : public engine::ChangeNotifier {
public:
    using Transport = std::function<Task<Json>(ApiRequest)>;

    /// `origin` is where `transport` sends: it names the records kept for the service.
    explicit AppBackend(Transport transport, QString origin = serviceOrigin());
    /// Sends its requests through `httpTransport`.
    explicit AppBackend(const ApiEndpoint& endpoint);

    /// The client of the process: made at first use and never destroyed.
    static AppBackend& instance();

    /// One exchange with the service, on a connection of its own.
    static Task<Json> httpTransport(ApiRequest request, ApiEndpoint endpoint);

    /// Scheme and host of the service, without a closing slash.
    const QString& origin() const { return m_origin; }
    const std::optional<QString>& token() const { return m_token; }
    /// Known once the account was read.
    const std::optional<QString>& login() const { return m_login; }
    const std::optional<QString>& accountId() const { return m_accountId; }
    /// Why the account is not confirmed, or why the session ended.
    const std::optional<QString>& reason() const { return m_reason; }
    /// `initialize` has finished.
    bool ready() const { return m_ready; }
    /// `initialize` has begun and not yet finished: the stored session is being restored.
    bool restoring() const { return m_initialization.has_value() && !m_ready; }

    bool signedIn() const { return m_token.has_value(); }
    bool accessUnverified() const { return signedIn() && (!m_login || m_reason); }
    bool accountConfirmed() const { return signedIn() && !accessUnverified(); }
    /// Recognises the session later without revealing its token.
    std::optional<QString> localSessionId() const;

    /// Grows whenever the session is replaced or forgotten: what began before is stale.
    int accountGeneration() const { return m_accountGeneration; }
    /// Grows at the start of every sign-in and sign-out: the newest one wins.
    int authGeneration() const { return m_authGeneration; }

    /// The analytics that failed requests are reported to; not owned.
    UsageAnalytics* usage() const { return m_usage; }
    void setUsage(UsageAnalytics* usage) { m_usage = usage; }
    void detachUsage(const UsageAnalytics* usage);

    /// Restores the stored session and asks the service whose it is. Runs once and never fails.
    /// No token is held and the network is left alone until it is called, so call it after the
    /// first frame.
    Task<> initialize();
    /// Reads the account again; callers share a refresh that is under way.
    Task<> refreshAccount();

    /// Sends the token when signed in, and then refuses an answer that outlived its session.
    /// The service's own 401 ends the session.
    Task<Json> request(HttpMethod method, QString path, Json body = nullptr);
    /// A `request` whose body is UTF-8 JSON encoded already: the bytes travel as they are.
    Task<Json> requestEncoded(HttpMethod method, QString path, QByteArray body);
    /// A `request` that is only made while signed in.
    Task<Json> readerRequest(HttpMethod method, QString path, Json data = nullptr);
    /// These three never send the token.
    Task<Json> readPublic(QString path);
    Task<Json> newsFeedback(Json body);
    Task<> sendUsageEvents(Json body);

    /// The bytes of a private cover of the service, downloaded with the session. Fails with the
    /// ApiException "Обложка недоступна" unless the account is confirmed and the address is the
    /// service's own media, and with "Доступ к обложке изменился" when the account changed
    /// meanwhile.
    Task<QByteArray> loadPrivateCover(QUrl url);
    /// The service origin that covers are judged against.
    const QString& mediaOrigin() const { return m_endpoint.origin; }

    /// Starts a new session. Only a registration uses `phone`, and only a recovery uses
    /// `recoveryCode` and gives the next code.
    Task<std::optional<QString>> authenticate(AuthAction action, QString login, QString password,
                                              QString phone, QString recoveryCode);
    /// Signs the device out even when it fails.
    Task<> logout();

private:
    using Tracker = QPointer<UsageAnalytics>;

    Task<Json> send(HttpMethod method, QString path, Json body,
                    std::optional<QString> token = std::nullopt) const;
    /// What `request` and `requestEncoded` do with the request they made.
    Task<Json> sendWithSession(ApiRequest request);

    Task<> startUp();
    Task<> runRefresh();
    void readAccount(const Json& answer);

    Task<Json> sendCredentials(AuthAction action, Json body, int attempt);
    Task<> startSession(QString token, int attempt);
    /// Takes effect at once; the task is the write of the stored token.
    Task<> replaceSession(std::optional<QString> token, std::optional<QString> reason);
    Task<> forgetSession(std::optional<QString> reason = std::nullopt);
    Task<Json> endServerSession(QString token) const;

    /// The attached analytics, while the user lets it record errors.
    Tracker errorTracker() const;
    void report(const Tracker& tracker, const QString& path, const ApiException& failure) const;

    Transport m_transport;
    /// Where private files come from; the transport may lead elsewhere in tests.
    ApiEndpoint m_endpoint;
    QString m_origin;
    SecureSessionStore m_sessionStore;
    engine::SerialQueue m_persistQueue;
    Tracker m_usage;

    std::optional<QString> m_token;
    std::optional<QString> m_login;
    std::optional<QString> m_accountId;
    std::optional<QString> m_reason;
    bool m_ready = false;
    int m_accountGeneration = 0;
    int m_authGeneration = 0;

    std::optional<Completer<>> m_initialization;
    /// The latest refresh of the current session.
    std::optional<Task<>> m_refresh;
};

} // namespace veltram
