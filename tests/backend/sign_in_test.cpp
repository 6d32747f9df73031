/*
 * Runs sign-in and sign-out against a scripted service and a store that can fail or wait, then
 * checks that the backend's session, the stored token and the requests sent agree. Overlaps are
 * staged by holding a service answer or a store write, starting something else, and then
 * completing the held step. The order of those steps is therefore what such a test is about. A
 * token that arrives for an attempt that has lost must not stay stored, and its session must be
 * ended at the service.
 */
#include "tests/backend/backend_test.h"

namespace veltram::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class SignIn : public BackendTest {
protected:
    // The padding is deliberate: login, phone and code are expected to arrive cleaned, while the
    // password keeps its spaces.
    Task<std::optional<QString>> begin(AuthAction action = AuthAction::login) {
        return backend.authenticate(action, " anna ", " pw ", "8 (900) 123-45-67", " code ");
    }

    /// Begins a sign-in and leaves it waiting for the store, which the completer lets go on.
    std::pair<Task<std::optional<QString>>, Completer<>> beginAndStallInStore() {
        service.answer("auth/login", signInAnswer("anna"));
        // Taken before the sign-in starts, so that its write is the one caught.
        const auto write = store->hold();
        const auto signIn = begin();
        drainEvents();
        // Later store operations must run freely while the caught write still waits, or a second
        // attempt would stall too.
        store->stopHolding();
        return {signIn, write};
    }

    /// The tokens whose sessions the service was told to end.
    QStringList endedSessions() const {
        QStringList tokens;
        for (const ApiRequest& request : service.requests) {
            // A logout sent without a token is listed as an empty string, so it still shows up in
            // the comparison.
            if (request.path == "logout")
                tokens += request.token.value_or(QString());
        }
        return tokens;
    }
};

TEST_F(SignIn, EachActionSendsItsRequestAndStartsTheSession) {
    // The last column is the code the caller gets back. Each answer carries "next", yet login and
    // registration must return none.
    const std::tuple<AuthAction, QString, QString, std::optional<QString>> cases[] = {
        {AuthAction::login, "auth/login", "", std::nullopt},
        {AuthAction::registration, "auth/register-phone", R"(,"phone":"+79001234567")",
         std::nullopt},
        {AuthAction::recover, "auth/recover", R"(,"recoveryCode":"code")", "next"},
    };
    for (const auto& [action, path, extraMember, code] : cases) {
        backend.signIn("boris");
        states.clear();
        Json answer = signInAnswer("anna");
        answer["recoveryCode"] = "next";
        service.answer(path, answer);

        EXPECT_EQ(await(begin(action)), code);
        ASSERT_THAT(service.paths(), ElementsAre(path));
        const ApiRequest& sent = service.requests[0];
        EXPECT_EQ(sent.method, HttpMethod::post);
        // No token goes along, although boris is signed in at that moment.
        EXPECT_EQ(sent.token, std::nullopt);
        // Comparing the whole text also catches an unexpected member. Registration gives
        // {"login":"anna","password":" pw ","phone":"+79001234567"}, with the leading 8 turned
        // into +7.
        EXPECT_EQ(encodeJson(sent.body),
                  R"({"login":"anna","password":" pw ")" + extraMember + '}');
        EXPECT_THAT(states, ElementsAre("unconfirmed", "confirmed"));
        EXPECT_EQ(backend.accountId(), "id-anna");
        EXPECT_EQ(storedToken(), "token-anna");
    }
}

// A missing code is accepted here, whereas a code of the wrong type makes the answer incomplete.
TEST_F(SignIn, RecoveryNeedNotIssueACode) {
    service.answer("auth/recover", signInAnswer("anna"));
    EXPECT_EQ(await(begin(AuthAction::recover)), std::nullopt);
}

TEST_F(SignIn, RegistrationWithAnUnusablePhoneDoesNotBegin) {
    EXPECT_EQ(apiFailureOf(backend.authenticate(AuthAction::registration, "anna", "pw", "900", {})),
              "Укажите номер с кодом страны, например +7 900 123-45-67");
    EXPECT_THAT(service.paths(), IsEmpty());
    // The phone is refused before anything is sent, and such an attempt does not advance the
    // generation.
    EXPECT_EQ(backend.authGeneration(), 0);
}

TEST_F(SignIn, RefusalIsReportedAndLeavesTheSessionAsItWas) {
    const QString unavailable =
        "Регистрация по номеру телефона пока недоступна на сервере. Попробуйте позже";
    // The sentence depends on action and status together: 401 means "unavailable" for registration
    // but keeps the service's own text for login. The category changes to "server" at 503.
    const std::tuple<AuthAction, int, QString, QString> cases[] = {
        {AuthAction::login, 401, "Отказ", "auth"},
        {AuthAction::recover, 404, "Отказ", "auth"},
        {AuthAction::registration, 401, unavailable, "auth"},
        {AuthAction::registration, 404, unavailable, "auth"},
        {AuthAction::registration, 405, unavailable, "auth"},
        {AuthAction::registration, 409, "Отказ", "auth"},
        {AuthAction::registration, 503, "Отказ", "server"},
    };
    backend.signIn("boris");
    for (const auto& [action, status, sentence, category] : cases) {
        usage.errors.clear();
        // All three paths fail alike, so the status reaches the caller whichever path the action
        // uses.
        for (const auto* path : {"auth/login", "auth/recover", "auth/register-phone"})
            service.fail(path, ApiException("Отказ", status));
        EXPECT_EQ(apiFailureOf(begin(action)), sentence) << status;
        EXPECT_THAT(usage.errors, ElementsAre(category));
    }
    EXPECT_EQ(backend.login(), "boris");
    EXPECT_EQ(storedToken(), "token-boris");
}

TEST_F(SignIn, IncompleteAnswerLeavesTheSessionAsItWas) {
    backend.signIn("boris");
    // Each change is a merge patch: null removes a member, other values replace it, and the nested
    // login alters just that part of the account. A token must be a non-empty string without line
    // breaks or non-ASCII letters.
    for (const QByteArray change :
         {R"({"token":null})", R"({"token":""})", R"({"token":5})",
          R"({"token":"a\r\nX-Admin: 1"})", R"({"token":"ключ"})", R"({"account":null})",
          R"({"account":"anna"})", R"({"account":{"login":5}})", R"({"recoveryCode":5})"}) {
        Json answer = signInAnswer("anna");
        answer.merge_patch(decodeJson(change));
        service.answer("auth/recover", answer);
        EXPECT_EQ(apiFailureOf(begin(AuthAction::recover)),
                  "Сервер вернул неполные данные аккаунта. Повторите попытку позже")
            << change.constData();
    }
    EXPECT_EQ(backend.login(), "boris");
    EXPECT_EQ(storedToken(), "token-boris");
}

TEST_F(SignIn, TokenThatCannotBeStoredIsGivenUp) {
    backend.signIn("boris");
    service.answer("auth/login", signInAnswer("anna"));
    store->failWrites = true;
    EXPECT_EQ(apiFailureOf(begin()), "Не удалось безопасно сохранить вход на устройстве");
    // The earlier session is not restored: neither boris's token nor the new one remains, and the
    // new one is ended at the service.
    EXPECT_FALSE(backend.signedIn());
    EXPECT_EQ(storedToken(), std::nullopt);
    EXPECT_THAT(endedSessions(), ElementsAre("token-anna"));
}

TEST_F(SignIn, AnswerAfterASignOutIsCancelledAndItsSessionEnded) {
    const auto answer = service.hold("auth/login");
    const auto signIn = begin();
    // Nobody is signed in yet, so this sends no request itself, but it still cancels the attempt
    // under way.
    await(backend.logout());
    answer.complete(signInAnswer("anna"));
    EXPECT_EQ(apiFailureOf(signIn), "Вход отменён");
    EXPECT_THAT(states, ElementsAre("signed out"));
    EXPECT_EQ(storedToken(), std::nullopt);
    EXPECT_THAT(endedSessions(), ElementsAre("token-anna"));
}

TEST_F(SignIn, RefusalOfAnOvertakenAttemptIsNotReported) {
    const auto answer = service.hold("auth/login");
    const auto signIn = begin();
    backend.signIn("boris");
    answer.fail(ApiException("Отказ", 401));
    // The caller gets the service's refusal rather than "Вход отменён"; being overtaken just keeps
    // it out of the usage errors.
    EXPECT_EQ(apiFailureOf(signIn), "Отказ");
    EXPECT_THAT(usage.errors, IsEmpty());
}

TEST_F(SignIn, SignOutWhileTheTokenIsBeingStoredWins) {
    const auto [signIn, write] = beginAndStallInStore();
    service.answer("logout", Json::object());
    const auto signOut = backend.logout();
    // Lets the sign-out go as far as it can while the write is pending. Without this the two might
    // not overlap.
    drainEvents();
    write.complete();
    EXPECT_EQ(apiFailureOf(signIn), "Вход отменён");
    await(signOut);
    EXPECT_FALSE(backend.signedIn());
    EXPECT_EQ(storedToken(), std::nullopt);
    // Exactly one logout is expected, though both the sign-out and the cancelled sign-in have
    // reason to end this token.
    EXPECT_THAT(endedSessions(), ElementsAre("token-anna"));
}

TEST_F(SignIn, NewerSignInWhileTheTokenIsBeingStoredWins) {
    const auto [older, write] = beginAndStallInStore();
    // The request still says anna, but the session takes its login from the answer, which is how
    // the two attempts are told apart.
    service.answer("auth/login", signInAnswer("boris"));
    const auto newer = begin();
    drainEvents();
    write.complete();
    EXPECT_EQ(apiFailureOf(older), "Вход отменён");
    await(newer);
    EXPECT_EQ(backend.login(), "boris");
    EXPECT_EQ(storedToken(), "token-boris");
    EXPECT_THAT(endedSessions(), ElementsAre("token-anna"));
}

TEST_F(SignIn, CancelledSessionDoesNotOutliveANewerAttemptThatFails) {
    const auto [older, write] = beginAndStallInStore();
    service.fail("auth/login", ApiException("Отказ", 401));
    // The refusal arrives while the older write is still held. The older attempt stays cancelled
    // even though the newer one failed, so nobody ends up signed in.
    EXPECT_EQ(apiFailureOf(begin()), "Отказ");
    write.complete();
    EXPECT_EQ(apiFailureOf(older), "Вход отменён");
    EXPECT_FALSE(backend.signedIn());
    EXPECT_EQ(storedToken(), std::nullopt);
    EXPECT_THAT(endedSessions(), ElementsAre("token-anna"));
}

using SignOut = BackendTest;

TEST_F(SignOut, AlwaysSignsTheDeviceOutAndSaysWhatFailed) {
    const std::tuple<bool, bool, QString> cases[] = {
        {true, true, "(no failure)"},
        {true, false, "Вход удалён с устройства. Сервер не подтвердил выход"},
        {false, true,
         "Сеанс завершён на сервере. Не удалось очистить сохранённый вход на устройстве"},
        {false, false, "Не удалось подтвердить выход или очистить сохранённый вход на устройстве"},
    };
    for (const auto& [deleted, confirmed, sentence] : cases) {
        backend.signIn("anna");
        store->failRemovals = !deleted;
        if (confirmed)
            service.answer("logout", Json::object());
        else
            service.fail("logout", ApiException("Нет связи"));

        const auto signOut = backend.logout();
        // Checked before the task is awaited: the device counts as signed out without waiting for
        // the service or the store.
        EXPECT_EQ(states.last(), "signed out");
        EXPECT_EQ(apiFailureOf(signOut), sentence);
        EXPECT_EQ(backend.reason(), std::nullopt);
        // A failed removal leaves the token in the store, although the backend already reports
        // being signed out.
        EXPECT_EQ(storedToken().has_value(), !deleted);
        ASSERT_THAT(service.paths(), ElementsAre("logout"));
        EXPECT_EQ(service.requests[0].method, HttpMethod::post);
        EXPECT_EQ(service.requests[0].token, "token-anna");
        EXPECT_TRUE(service.requests[0].body.is_null());
    }
    EXPECT_THAT(usage.errors, IsEmpty());
}

TEST_F(SignOut, AConfirmationGivenUpIsNoFailure) {
    backend.signIn("anna");
    const Completer<Json> confirmation = service.hold("logout");
    const auto signOut = backend.logout();
    // The request has to be on its way before it can be given up.
    drainEvents();
    ASSERT_THAT(service.paths(), ElementsAre("logout"));
    // As the transport gives the request up when the program ends.
    confirmation.fail(CancelledError());
    // The caller sees a cancellation, not the sentence about an unconfirmed logout, and the stored
    // token is gone all the same.
    EXPECT_TRUE(cancelled(signOut));
    EXPECT_EQ(states.last(), "signed out");
    EXPECT_EQ(storedToken(), std::nullopt);
    EXPECT_THAT(usage.errors, IsEmpty());
}

TEST_F(SignOut, WhileSignedOutSendsNothing) {
    await(backend.logout());
    EXPECT_THAT(service.paths(), IsEmpty());
}

} // namespace
} // namespace veltram::test
