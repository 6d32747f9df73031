/*
 * Holds the session and the account state, and sends the requests that depend on them.
 * initialize() restores the stored token and reads the account; later requests go through
 * sendWithSession, which attaches the token and ends the session on the service's 401. Replacing a
 * session raises m_accountGeneration, and operations compare the value they began with to
 * recognise that they are stale. Public reads, feedback and usage events bypass the session
 * through send().
 */
#include "backend/app_backend.h"

#include "backend/media_loader.h"
#include "data/identifiers.h"
#include "engine/runtime/async.h"

namespace veltram {
namespace {

constexpr auto analyticsPath = "analytics/events";
constexpr auto feedbackPath = "news-feedback";

bool isAuthPath(const QString& path) {
    return path.startsWith("auth/");
}

// The order decides: a 503 from an auth/ path is "server", while a 403 from one is "auth" rather
// than "access". Status 0 also covers answers that were not the service's own error object, so
// these count as "network".
QString errorCategory(const QString& path, int status) {
    if (status == 0 || status == 408)
        return "network";
    if (status >= 500 || status == 429)
        return "server";
    if (isAuthPath(path) || status == 401)
        return "auth";
    if (status == 403)
        return "access";
    if (path.endsWith("/playback"))
        return "video";
    if (path == "news")
        return "news";
    if (path.startsWith("library") || path.startsWith("material/"))
        return "library";
    return "unknown";
}

} // namespace

AppBackend::AppBackend(Transport transport, QString origin)
    : m_transport(std::move(transport)), m_origin(std::move(origin)) {}

AppBackend::AppBackend(const ApiEndpoint& endpoint)
    : AppBackend(
        [endpoint](ApiRequest request) { return httpTransport(std::move(request), endpoint); },
        endpoint.origin) {
    // Set in the body because a delegating constructor cannot initialise members itself.
    m_endpoint = endpoint;
}

AppBackend& AppBackend::instance() {
    static auto* const backend = new AppBackend(ApiEndpoint());
    return *backend;
}

std::optional<QString> AppBackend::localSessionId() const {
    if (!m_token)
        return std::nullopt;
    return contentKey(*m_token);
}

void AppBackend::detachUsage(const UsageAnalytics* usage) {
    // A late detach by analytics already replaced must not drop its successor.
    if (m_usage == usage)
        m_usage.clear();
}

Task<> AppBackend::initialize() {
    if (!m_initialization) {
        // Created before startUp() is spawned, so a repeated call finds it and waits for the same
        // start.
        m_initialization.emplace();
        spawn(startUp());
    }
    return m_initialization->task();
}

Task<> AppBackend::startUp() {
    // A sign-in or sign-out that begins meanwhile wins over what was stored.
    const int generation = m_authGeneration;
    try {
        const auto stored = co_await m_sessionStore.read();
        if (generation == m_authGeneration && !m_token)
            m_token = stored;
    } catch (const CancelledError&) {
        // The program is ending: those who wait for the start hear it too.
        m_initialization->fail(std::current_exception());
        throw;
    } catch (const Error&) {
        if (generation == m_authGeneration)
            m_reason = "Не удалось прочитать сохранённый вход на устройстве";
    }
    // A failed refresh does not fail the start: the token stays unless the service refused it, and
    // runRefresh has already set the reason that marks access as unverified.
    if (generation == m_authGeneration)
        co_await engine::ignoringFailure(refreshAccount());
    // Set before the notification, so listeners already see ready() as true; those awaiting
    // initialize() are released after them.
    m_ready = true;
    notifyListeners();
    m_initialization->complete();
}

Task<> AppBackend::refreshAccount() {
    if (!m_token)
        co_return;
    if (!m_refresh || m_refresh->isDone())
        m_refresh = runRefresh();
    // A copy keeps the task available while waiting, because replaceSession() may reset m_refresh
    // meanwhile.
    const Task<> refresh = *m_refresh;
    co_await refresh;
}

Task<> AppBackend::runRefresh() {
    const int generation = m_accountGeneration;
    try {
        const Json answer = co_await request(HttpMethod::get, "me");
        if (generation == m_accountGeneration)
            readAccount(answer);
    } catch (const Error&) {
        const ApiException failure = toApiException(std::current_exception());
        // After a 401, request() has already forgotten the session and raised the generation, so
        // its reason to sign in again is not overwritten here.
        if (generation == m_accountGeneration) {
            m_reason = "Не удалось проверить доступ. " + failure.error();
            notifyListeners();
        }
        throw failure;
    }
}

void AppBackend::readAccount(const Json& answer) {
    const Json& account = jsonMember(answer, "account");
    const auto login = jsonText(jsonMember(account, "login"));
    // Checked before any member changes, so an answer without a login leaves the known account as
    // it was.
    if (!login)
        throw FormatError("В ответе сервера нет аккаунта");
    m_login = login;
    m_accountId = jsonText(jsonMember(account, "id"));
    // Together with a known login, an empty reason is what makes accountConfirmed() true.
    m_reason.reset();
    notifyListeners();
}

Task<QByteArray> AppBackend::loadPrivateCover(QUrl url) {
    const std::optional<QString> token = m_token;
    const int generation = m_accountGeneration;
    if (!accountConfirmed() || !token || !isOwnMedia(url, m_endpoint.origin))
        throw ApiException("Обложка недоступна");
    const QByteArray bytes =
        co_await downloadPrivateCover(url, *token, m_endpoint.origin, m_endpoint.storage);
    // Both checks are needed: a failed refresh withdraws the confirmation without raising the
    // generation, and a new sign-in raises it even if the account is confirmed again by now.
    if (!accountConfirmed() || generation != m_accountGeneration)
        throw ApiException("Доступ к обложке изменился");
    co_return bytes;
}

Task<Json> AppBackend::request(HttpMethod method, QString path, Json body) {
    return sendWithSession({.method = method, .path = std::move(path), .body = std::move(body)});
}

Task<Json> AppBackend::requestEncoded(HttpMethod method, QString path, QByteArray body) {
    return sendWithSession(
        {.method = method, .path = std::move(path), .encodedBody = std::move(body)});
}

// The path, generation, signed-in state and tracker are taken before the request is moved away, so
// the outcome is judged by the session that sent it.
Task<Json> AppBackend::sendWithSession(ApiRequest request) {
    const QString path = request.path;
    const int generation = m_accountGeneration;
    const bool withToken = signedIn();
    const Tracker tracker = errorTracker();
    request.token = m_token;

    Json answer;
    std::optional<ApiException> failure;
    try {
        Task<Json> sending = m_transport(std::move(request));
        // Awaited as its only holder, the task hands its answer over: megabytes of JSON are not
        // copied on the UI thread.
        answer = co_await std::move(sending);
    } catch (const ApiException& exception) {
        failure = exception;
    }

    const bool sameSession = generation == m_accountGeneration;
    if (!failure) {
        // An answer fetched with the old token must not reach the new account. A request begun
        // while signed out keeps its answer even if a sign-in happened meanwhile.
        if (withToken && !sameSession)
            throw ApiException("Аккаунт изменился — повторите попытку");
        co_return answer;
    }
    if (sameSession) {
        // Reported before the session is forgotten: that clears m_login, and report() would then
        // take any 401 from "me" for an expired stored session.
        report(tracker, path, *failure);
        // The caller gets the service's sentence even when the stored token cannot be deleted.
        if (withToken && failure->statusCode() == 401 && !isAuthPath(path)) {
            co_await engine::ignoringFailure(
                forgetSession("Сервер запросил повторный вход — войдите в аккаунт"));
        }
    }
    throw *failure;
}

Task<Json> AppBackend::readerRequest(HttpMethod method, QString path, Json data) {
    // Refused locally with the status 401, without a request or an error report.
    if (!signedIn())
        throw ApiException("Войдите в аккаунт", 401);
    co_return co_await request(method, path, std::move(data));
}

Task<Json> AppBackend::readPublic(QString path) {
    const Tracker tracker = errorTracker();
    try {
        co_return co_await send(HttpMethod::get, path, nullptr);
    } catch (const ApiException& failure) {
        report(tracker, path, failure);
        throw;
    }
}

Task<Json> AppBackend::newsFeedback(Json body) {
    return send(HttpMethod::post, feedbackPath, std::move(body));
}

Task<> AppBackend::sendUsageEvents(Json body) {
    const Json answer = co_await send(HttpMethod::post, analyticsPath, std::move(body));
    // An answer without "ok" set to true counts as a failure, even with a successful HTTP status.
    if (jsonMember(answer, "ok") != true)
        throw ApiException("Не удалось отправить статистику");
}

Task<Json> AppBackend::send(HttpMethod method, QString path, Json body,
                            std::optional<QString> token) const {
    return m_transport({method, std::move(path), std::move(body), std::move(token)});
}

Task<> AppBackend::replaceSession(std::optional<QString> token, std::optional<QString> reason) {
    // Raised first, so by the time the listeners run, every operation of the previous session is
    // stale. The members change during the call itself, and only the write to the store is left to
    // the returned task.
    ++m_accountGeneration;
    m_refresh.reset();
    m_token = std::move(token);
    m_login.reset();
    m_accountId.reset();
    m_reason = std::move(reason);
    // Queued before the listeners run: a change that one of them makes must be stored later.
    const Task<> stored = m_persistQueue.run(
        [store = m_sessionStore, token = m_token] { return store.write(token); });
    notifyListeners();
    return stored;
}

Task<> AppBackend::forgetSession(std::optional<QString> reason) {
    return replaceSession(std::nullopt, std::move(reason));
}

AppBackend::Tracker AppBackend::errorTracker() const {
    // A null tracker switches reporting off for the whole request.
    return m_usage && m_usage->extendedEnabled() ? m_usage : nullptr;
}

void AppBackend::report(const Tracker& tracker, const QString& path,
                        const ApiException& failure) const {
    // Skips analytics that were detached or replaced during the request. Failures of the two
    // excluded paths are not recorded, so a failed delivery of events does not itself add an error
    // event.
    if (!tracker || tracker != m_usage || path == analyticsPath || path == feedbackPath)
        return;
    // A stored session that has expired and an edit conflict are in the normal course of things.
    const int status = failure.statusCode();
    if (status == 401 && path == "me" && !m_login)
        return;
    if (status == 409 && (path == "coach" || path == "personal/sync"))
        return;
    tracker->recordError(errorCategory(path, status));
}

} // namespace veltram
