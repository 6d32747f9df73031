/*
 * Turns credentials into a stored session and ends sessions again. authenticate() numbers its
 * attempt through m_authGeneration, sends the credentials, checks the answer and hands the token
 * to startSession(), which stores it. A later attempt or a logout() raises the number, so an older
 * attempt notices after its next await that it was overtaken and withdraws its session.
 */
#include "backend/account_validation.h"
#include "backend/app_backend.h"
#include "data/text.h"
#include "engine/runtime/async.h"

namespace veltram {
namespace {

QString pathOf(AuthAction action) {
    if (action == AuthAction::registration)
        return "auth/register-phone";
    return action == AuthAction::recover ? "auth/recover" : "auth/login";
}

/// The token of a complete answer. It goes into a header, so it must be fit for one.
QString issuedToken(const Json& answer) {
    const QString token = jsonText(jsonMember(answer, "token")).value_or(QString());
    const Json& recoveryCode = jsonMember(answer, "recoveryCode");
    // All that sign-in relies on is checked before the token is stored, so an incomplete answer
    // leaves the current session untouched. The recovery code may be null, but no other type than
    // a string.
    if (token.isEmpty() || !platform::isValidHeaderValue(token)
        || !jsonMember(jsonMember(answer, "account"), "login").is_string()
        || !(recoveryCode.is_null() || recoveryCode.is_string())) {
        throw ApiException("Сервер вернул неполные данные аккаунта. Повторите попытку позже");
    }
    return token;
}

ApiException cancelled() {
    return ApiException("Вход отменён");
}

/// Whether `task` finished. A cancellation is no answer and passes on.
template <typename T>
Task<bool> succeeds(Task<T> task) {
    try {
        co_await task;
        co_return true;
    } catch (const Error&) {
        co_return false;
    }
}

} // namespace

Task<std::optional<QString>> AppBackend::authenticate(AuthAction action, QString login,
                                                      QString password, QString phone,
                                                      QString recoveryCode) {
    Json body = {{"login", trim(login)}, {"password", password}};
    if (action == AuthAction::registration) {
        // A phone that fails here throws before m_authGeneration moves, so a rejected form does
        // not cancel an attempt already under way. The validation also has to precede the
        // dereference of the normalized phone.
        if (const auto problem = validateAccountPhone(phone))
            throw ApiException(*problem);
        body["phone"] = *normalizedAccountPhone(phone);
    } else if (action == AuthAction::recover) {
        body["recoveryCode"] = trim(recoveryCode);
    }

    const int attempt = ++m_authGeneration;
    const Json answer = co_await sendCredentials(action, std::move(body), attempt);
    co_await startSession(issuedToken(answer), attempt);
    readAccount(answer);
    if (action != AuthAction::recover)
        co_return std::nullopt;
    co_return jsonText(jsonMember(answer, "recoveryCode"));
}

Task<Json> AppBackend::sendCredentials(AuthAction action, Json body, int attempt) {
    const Tracker tracker = errorTracker();
    const QString path = pathOf(action);
    try {
        // Awaited inside the try, so that a failed request lands in the catch below.
        co_return co_await send(HttpMethod::post, path, std::move(body));
    } catch (const ApiException& failure) {
        // An overtaken attempt still throws, but its failure is not reported.
        if (attempt == m_authGeneration)
            report(tracker, path, failure);
        const int status = failure.statusCode();
        // For registration these statuses are told as an unavailable feature; a 401 on login is
        // rethrown unchanged.
        if (action == AuthAction::registration
            && (status == 401 || status == 404 || status == 405)) {
            throw ApiException(
                "Регистрация по номеру телефона пока недоступна на сервере. Попробуйте позже");
        }
        throw;
    }
}

/// A sign-in that fails here leaves its session behind neither on the device nor on the server.
Task<> AppBackend::startSession(QString token, int attempt) {
    // Overtaken while the request ran: the new token is not stored, and its server session is
    // ended in the background.
    if (attempt != m_authGeneration) {
        spawn(engine::ignoringFailure(endServerSession(token)));
        throw cancelled();
    }

    // The account generation expected once replaceSession() has run. Any further change during the
    // wait makes the numbers differ, and the session then no longer counts as held by this
    // attempt.
    const int session = m_accountGeneration + 1;
    const bool stored = co_await succeeds(replaceSession(token, std::nullopt));
    const bool held = session == m_accountGeneration;
    if (stored && held && attempt == m_authGeneration)
        co_return;

    // Without a token the session was signed out or refused meanwhile, which ends it on the server.
    const bool ended = !signedIn();
    // Clearing is limited to a session this attempt still holds; otherwise it could wipe one that
    // a later change put there.
    if (held)
        co_await engine::ignoringFailure(forgetSession());
    if (!stored) {
        co_await engine::ignoringFailure(endServerSession(token));
        throw ApiException("Не удалось безопасно сохранить вход на устройстве");
    }
    if (!ended)
        spawn(engine::ignoringFailure(endServerSession(token)));
    throw cancelled();
}

Task<> AppBackend::logout() {
    // Copied before forgetSession() runs, because the server call below still needs it.
    const std::optional<QString> token = m_token;
    // Overtakes any sign-in still waiting for its answer.
    ++m_authGeneration;
    const bool deleted = co_await succeeds(forgetSession());
    bool confirmed = true;
    if (token)
        confirmed = co_await succeeds(endServerSession(*token));

    // Both failed, one failed or none: the three checks tell these apart. Without a token there is
    // nothing to confirm, so only the deletion can fail.
    if (!confirmed && !deleted)
        throw ApiException(
            "Не удалось подтвердить выход или очистить сохранённый вход на устройстве");
    if (!confirmed)
        throw ApiException("Вход удалён с устройства. Сервер не подтвердил выход");
    if (!deleted)
        throw ApiException(
            "Сеанс завершён на сервере. Не удалось очистить сохранённый вход на устройстве");
}

Task<Json> AppBackend::endServerSession(QString token) const {
    // The token is passed explicitly, so a session can be ended that is no longer the current one.
    return send(HttpMethod::post, "logout", nullptr, std::move(token));
}

} // namespace veltram
