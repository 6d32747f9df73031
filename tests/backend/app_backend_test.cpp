/*
 * Drives a client over a scripted transport through its start, its account refreshes, its requests
 * and its error reports. A test scripts an answer, a failure or a held reply by path, calls the
 * client, then reads its state, the requests recorded and the error categories recorded. Held
 * replies make operations overlap, so the order of hold, call and completion is the substance of
 * those tests. The suite names are aliases of one fixture, so every test starts with a new,
 * signed-out client.
 */
#include "backend/reader_access.h"
#include "tests/backend/backend_test.h"

namespace veltram::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const ApiException expired("Сессия истекла", 401);

using StartUp = BackendTest;

TEST_F(StartUp, WithoutAStoredSessionSendsNothing) {
    EXPECT_FALSE(backend.ready());
    await(backend.initialize());
    EXPECT_TRUE(backend.ready());
    EXPECT_THAT(states, ElementsAre("signed out"));
    EXPECT_EQ(backend.reason(), std::nullopt);
    EXPECT_THAT(service.paths(), IsEmpty());
}

TEST_F(StartUp, RestoresTheSessionAndAsksForTheAccountOnce) {
    store->records[sessionKey] = "abc";
    const auto me = service.hold("me");
    const auto first = backend.initialize();
    // Called while the first start still waits for the held reply, this joins it: the three calls
    // to initialize in this test lead to one request for "me".
    const auto second = backend.initialize();
    drainEvents();
    // The token has been read but the service has not answered yet, so the start is neither done
    // nor ready.
    EXPECT_TRUE(backend.accessUnverified());
    EXPECT_FALSE(backend.ready() || first.isDone());

    me.complete(signInAnswer("anna"));
    await(second);
    await(backend.initialize());
    ASSERT_THAT(service.paths(), ElementsAre("me"));
    EXPECT_EQ(service.requests[0].token, "abc");
    EXPECT_EQ(backend.login(), "anna");
    EXPECT_EQ(backend.accountId(), "id-anna");
    // The local id is not the token itself: the stored "abc" gives this fixed text of 64
    // hexadecimal digits.
    EXPECT_EQ(backend.localSessionId(),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_THAT(states, ElementsAre("confirmed", "confirmed"));
}

TEST_F(StartUp, UnreadableStoreLeavesTheClientSignedOutWithAReason) {
    store->records[sessionKey] = "abc";
    store->failReads = true;
    await(backend.initialize());
    EXPECT_THAT(states, ElementsAre("signed out"));
    EXPECT_EQ(backend.reason(), "Не удалось прочитать сохранённый вход на устройстве");
    // A read that fails must not cost the user the stored sign-in. storedToken looks into the map
    // directly, so failReads does not affect it.
    EXPECT_EQ(storedToken(), "abc");
}

TEST_F(StartUp, AReadGivenUpEndsTheStartWithoutAReason) {
    store->records[sessionKey] = "abc";
    // Held in an optional so that the test can destroy the completer without ever completing it.
    std::optional<Completer<>> read = store->hold();
    const auto started = backend.initialize();
    drainEvents();
    store->stopHolding();
    // Dropping the completer ends the read as a cancellation. It passes through initialize as
    // such, whereas a failed read ends in the signed-out state with a reason.
    read.reset();
    EXPECT_TRUE(cancelled(started));
    EXPECT_FALSE(backend.ready());
    EXPECT_EQ(backend.reason(), std::nullopt);
    EXPECT_THAT(service.paths(), IsEmpty());
}

TEST_F(StartUp, SignInDuringTheReadWins) {
    for (const bool readFails : {false, true}) {
        // Each round needs its own client, because a sign-in in the first round would already have
        // settled the start for the second.
        FakeBackend client;
        store->failReads = readFails;
        const auto read = store->hold();
        const auto started = client.initialize();
        // Ends the holding for later store operations; the read already begun stays pending until
        // it is completed below.
        store->stopHolding();
        client.signIn("anna");
        // Gives the late read another token to find, so a start that applied it would show "old"
        // in place of "token-anna".
        store->records[sessionKey] = "old";
        read.complete();
        await(started);
        EXPECT_EQ(client.token(), "token-anna");
        EXPECT_TRUE(client.accountConfirmed());
        // The sign-in has already confirmed the account, so the start must not ask for it again.
        EXPECT_THAT(client.transport.paths(), IsEmpty());
    }
}

TEST_F(StartUp, SignOutDuringTheReadWins) {
    const auto read = store->hold();
    const auto started = backend.initialize();
    // Lifted before the logout, so that the read alone stays pending and the logout can be
    // awaited.
    store->stopHolding();
    await(backend.logout());
    store->records[sessionKey] = "old";
    read.complete();
    await(started);
    EXPECT_FALSE(backend.signedIn());
}

TEST_F(StartUp, ExpiredSessionIsForgottenWithoutAReport) {
    store->records[sessionKey] = "abc";
    service.fail("me", expired);
    await(backend.initialize());
    EXPECT_EQ(backend.localSessionId(), std::nullopt);
    EXPECT_EQ(storedToken(), std::nullopt);
    EXPECT_EQ(backend.reason(), "Сервер запросил повторный вход — войдите в аккаунт");
    // A 401 during the start is a normal end of an old session and is not reported, unlike a 401
    // to a later request, which is recorded as "auth".
    EXPECT_THAT(usage.errors, IsEmpty());
}

using Refresh = BackendTest;

TEST_F(Refresh, FailureKeepsTheTokenUntilALaterRefreshConfirmsIt) {
    backend.signIn("anna");
    // Drops the notifications of the sign-in, so that the list checked at the end holds those of
    // the refreshes alone.
    states.clear();
    service.fail("me", ApiException("Нет связи"));
    const auto first = backend.refreshAccount();
    // Joins the refresh under way: both tasks fail with the same sentence, and one request is
    // recorded.
    const auto second = backend.refreshAccount();
    EXPECT_EQ(apiFailureOf(first), "Нет связи");
    EXPECT_EQ(apiFailureOf(second), "Нет связи");
    EXPECT_THAT(service.paths(), ElementsAre("me"));
    EXPECT_EQ(backend.reason(), "Не удалось проверить доступ. Нет связи");

    // The id is a number here, not text. The refresh still succeeds and takes the new login, but
    // the client is left without an account id.
    service.answer("me", {{"account", {{"login", "anya"}, {"id", 7}}}});
    await(backend.refreshAccount());
    EXPECT_EQ(backend.login(), "anya");
    EXPECT_EQ(backend.accountId(), std::nullopt);
    EXPECT_THAT(states, ElementsAre("unconfirmed", "confirmed"));
}

TEST_F(Refresh, MalformedAccountIsAFailure) {
    const QString sentence = "Не удалось получить ответ сервера. Попробуйте позже";
    // In turn: no account, an account that is not an object, and a login that is not text. None of
    // them may overwrite the login already known.
    for (const QByteArray answer : {"{}", R"({"account":[]})", R"({"account":{"login":1}})"}) {
        backend.signIn("anna");
        service.answer("me", decodeJson(answer));
        EXPECT_EQ(apiFailureOf(backend.refreshAccount()), sentence);
        EXPECT_EQ(backend.reason(), "Не удалось проверить доступ. " + sentence);
        EXPECT_EQ(backend.login(), "anna");
    }
}

TEST_F(Refresh, OfAFormerSessionLeavesTheNewOneAlone) {
    backend.signIn("anna");
    const auto annas = service.hold("me");
    const auto stale = backend.refreshAccount();
    backend.signIn("boris");
    const auto boriss = service.hold("me");
    // The refresh of the former session is still pending, but this one must not join it, since its
    // answer will describe another account.
    const auto current = backend.refreshAccount();

    annas.complete(signInAnswer("anna"));
    EXPECT_EQ(apiFailureOf(stale), "Аккаунт изменился — повторите попытку");
    EXPECT_EQ(backend.login(), "boris");
    EXPECT_TRUE(backend.accountConfirmed());

    // The stale refresh has ended and the current one has not. This call must join the current
    // one, so the end of the former must not make the client forget what is under way.
    const auto shared = backend.refreshAccount();
    boriss.complete(signInAnswer("boris"));
    await(current);
    await(shared);
    EXPECT_THAT(service.paths(), ElementsAre("me"));
}

using Requests = BackendTest;

TEST_F(Requests, OnlyAccountRequestsCarryTheToken) {
    backend.signIn("anna");
    const Json ok = {{"ok", true}};
    // The material path is the id "a/b? я" escaped as one segment: "/" becomes %2F, "?" becomes
    // %3F, the space %20 and "я" %D1%8F. Without that escaping the read below would not meet this
    // answer.
    for (const auto* path :
         {"coach", "material/a%2Fb%3F%20%D1%8F", "news", "news-feedback", "analytics/events"})
        service.answer(path, ok);

    EXPECT_EQ(await(backend.readerRequest(HttpMethod::post, "coach", {{"n", 1}})), ok);
    EXPECT_EQ(await(backend.requestEncoded(HttpMethod::post, "coach", R"({ "n" : 4 })")), ok);
    EXPECT_EQ(await(readProtectedMaterial(backend, "a/b? я")), ok);
    EXPECT_EQ(await(backend.readPublic("news")), ok);
    EXPECT_EQ(await(backend.newsFeedback({{"n", 2}})), ok);
    await(backend.sendUsageEvents({{"n", 3}}));

    QStringList sent;
    for (const ApiRequest& request : service.requests) {
        const QString body = request.encodedBody ? QString::fromUtf8(*request.encodedBody)
                                                 : encodeJson(request.body);
        sent += QString("%1 %2 %3")
                    .arg(request.method == HttpMethod::get ? "GET" : "POST", body,
                         request.token.value_or("-"));
    }
    // The first three requests belong to the account. The last three go without a token although
    // anna is signed in. The body handed over as text keeps its spaces, while the others are
    // written compactly.
    EXPECT_THAT(sent, ElementsAre(R"(POST {"n":1} token-anna)", R"(POST { "n" : 4 } token-anna)",
                                  "GET null token-anna", "GET null -", R"(POST {"n":2} -)",
                                  R"(POST {"n":3} -)"));
}

TEST_F(Requests, ReaderRequestNeedsASession) {
    // The client raises this 401 itself, before anything is sent; the empty list of paths below
    // shows it.
    EXPECT_THAT([&] { await(readProtectedMaterial(backend, "1")); },
                testing::Throws<ApiException>(
                    testing::AllOf(testing::Property(&ApiException::error, "Войдите в аккаунт"),
                                   testing::Property(&ApiException::statusCode, 401))));
    EXPECT_THAT(service.paths(), IsEmpty());
}

TEST_F(Requests, AMaterialIdThatCannotStandAsOneSegmentIsNeverSent) {
    backend.signIn("anna");
    // An empty id would leave no segment, and "." or ".." would be resolved away as steps in the
    // path, so the request would reach another address.
    for (const QString& id : {QString(), QString("."), QString(".."), QString("a\nb")}) {
        EXPECT_EQ(apiFailureOf(readProtectedMaterial(backend, id)),
                  "Не удалось открыть материал: его адрес неверен")
            << id.toStdString();
    }
    EXPECT_THAT(service.paths(), IsEmpty());
    EXPECT_THAT(usage.errors, IsEmpty());
    // Three dots are an ordinary name. In "a/.." the slash is escaped, so the dots are part of a
    // longer segment and no longer a step upwards.
    EXPECT_EQ(materialPath("..."), "material/...");
    EXPECT_EQ(materialPath("a/.."), "material/a%2F..");
}

TEST_F(Requests, UsageEventsMustBeAcknowledged) {
    // Nothing but the boolean true acknowledges the events: neither 1 nor the text "true" will do.
    for (const QByteArray answer : {"{}", R"({"ok":false})", R"({"ok":1})", R"({"ok":"true"})"}) {
        service.answer("analytics/events", decodeJson(answer));
        EXPECT_EQ(apiFailureOf(backend.sendUsageEvents(Json::object())),
                  "Не удалось отправить статистику");
    }
}

TEST_F(Requests, OutcomesOfAFormerSessionNeitherReportNorSignOut) {
    const auto publicAnswer = service.hold("shops");
    const auto anonymous = backend.request(HttpMethod::get, "shops");
    backend.signIn("anna");
    const auto answer = service.hold("library");
    const auto refusal = service.hold("coach");
    const auto answered = backend.request(HttpMethod::get, "library");
    const auto refused = backend.request(HttpMethod::get, "coach");
    // Changes the account while three replies are pending: one to a request begun without a
    // session and two to requests of anna's session.
    backend.signIn("boris");

    publicAnswer.complete(Json::object());
    answer.complete(Json::object());
    refusal.fail(expired);
    // A request begun without a session belongs to no account, so its answer stays valid. The
    // answer to anna's request is withheld from boris, and her 401 must not end his session.
    EXPECT_EQ(await(anonymous), Json::object());
    EXPECT_EQ(apiFailureOf(answered), "Аккаунт изменился — повторите попытку");
    EXPECT_EQ(apiFailureOf(refused), expired.error());
    EXPECT_EQ(backend.token(), "token-boris");
    EXPECT_THAT(usage.errors, IsEmpty());
}

TEST_F(Requests, TheServices401EndsTheSession) {
    // The session must end in memory even if the stored record cannot be deleted; in that round
    // the record stays behind.
    for (const bool deletionFails : {false, true}) {
        backend.signIn("anna");
        // Taken after the sign-in, so that the step of one counted below is that of the expiry
        // alone.
        const int generation = backend.accountGeneration();
        states.clear();
        store->failRemovals = deletionFails;
        service.fail("coach", expired);

        EXPECT_EQ(apiFailureOf(backend.request(HttpMethod::post, "coach")), expired.error());
        EXPECT_THAT(states, ElementsAre("signed out"));
        EXPECT_EQ(backend.accountGeneration(), generation + 1);
        EXPECT_FALSE(backend.login() || backend.accountId());
        EXPECT_EQ(backend.reason(), "Сервер запросил повторный вход — войдите в аккаунт");
        EXPECT_EQ(storedToken().has_value(), deletionFails);
    }
    EXPECT_THAT(usage.errors, ElementsAre("auth", "auth"));
}

TEST_F(Requests, OtherRefusalsLeaveTheSessionAlone) {
    // Serves twice: for the request without a session here and for the public read made after the
    // sign-in.
    service.fail("coach", expired);
    EXPECT_EQ(apiFailureOf(backend.request(HttpMethod::get, "coach")), expired.error());
    EXPECT_THAT(states, IsEmpty());

    backend.signIn("anna");
    service.fail("auth/password", expired);
    service.fail("library", ApiException("Нет доступа", 403));
    EXPECT_EQ(apiFailureOf(backend.readPublic("coach")), expired.error());
    EXPECT_EQ(apiFailureOf(backend.request(HttpMethod::post, "auth/password")), expired.error());
    EXPECT_EQ(apiFailureOf(backend.request(HttpMethod::get, "library")), "Нет доступа");
    EXPECT_TRUE(backend.accountConfirmed());
}

using ErrorReports = BackendTest;

TEST_F(ErrorReports, GetTheFirstCategoryThatFits) {
    // Rows that fit two categories show the order: "auth/x" gives "network" for 0, "server" for
    // 500 and "auth" for 403. An empty category means that nothing is recorded, as for a 409 from
    // "coach" or "personal/sync" and for failures of the analytics and feedback paths.
    const std::tuple<QString, int, QString> cases[] = {
        {"auth/x", 0, "network"},
        {"news", 408, "network"},
        {"auth/x", 500, "server"},
        {"news", 429, "server"},
        {"auth/x", 403, "auth"},
        {"me", 401, "auth"},
        {"material/1/playback", 403, "access"},
        {"material/1/playback", 404, "video"},
        {"news", 409, "news"},
        {"news/after/1", 404, "unknown"},
        {"library/search", 400, "library"},
        {"material/1", 404, "library"},
        {"coach", 400, "unknown"},
        {"coach", 409, ""},
        {"personal/sync", 409, ""},
        {"analytics/events", 500, ""},
        {"news-feedback", 500, ""},
    };
    for (const auto& [path, status, category] : cases) {
        // Repeated in each round because the 401 row ends the session. The list is cleared
        // afterwards, so it holds the reports of one request.
        backend.signIn("anna");
        usage.errors.clear();
        service.fail(path, ApiException("Отказ", status));
        EXPECT_EQ(apiFailureOf(backend.request(HttpMethod::get, path)), "Отказ");
        EXPECT_EQ(usage.errors.join(' '), category) << path << ' ' << status;
    }
}

TEST_F(ErrorReports, GoOnlyToAnalyticsThatHadConsentAtTheStartAndAreStillAttached) {
    usage.consent = false;
    const auto withoutConsent = backend.readPublic("news");
    // Consent given while the request is under way comes too late for it, since the consent at its
    // start decides.
    usage.consent = true;
    apiFailureOf(withoutConsent);

    RecordingAnalytics next;
    const auto beforeReplacement = backend.readPublic("news");
    backend.setUsage(&next);
    // Detaching analytics that have already been replaced must leave the present ones attached;
    // the "library" failure still reaches them.
    backend.detachUsage(&usage);
    apiFailureOf(beforeReplacement);
    apiFailureOf(backend.readPublic("library"));

    // The client holds a pointer to this local object, which is destroyed before the fixture's
    // client, so it is detached first.
    backend.detachUsage(&next);
    apiFailureOf(backend.readPublic("news"));
    EXPECT_THAT(usage.errors, IsEmpty());
    EXPECT_THAT(next.errors, ElementsAre("library"));
}

TEST_F(ErrorReports, LeaveOutFailuresThatAreNotTheServices) {
    backend.signIn("anna");
    // Fails with something other than an ApiException. The error must reach the caller with its
    // type unchanged and leave no report.
    service.hold("coach").fail(StateError("Сбой"));
    EXPECT_EQ(failureOf<StateError>(backend.request(HttpMethod::get, "coach")), "Сбой");
    EXPECT_THAT(usage.errors, IsEmpty());
}

} // namespace
} // namespace veltram::test
