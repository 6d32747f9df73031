/*
 * Runs the HTTP transport against a local test server and checks what goes over the wire and how
 * each answer or breakdown is turned into JSON or a sentence for the user. Most tests install a
 * handler, send one request through outcomeOf and compare a single line of text. The last tests
 * put a whole client on top of the transport, to check cancellation, the life of a session and the
 * sending of usage events. Where a client is used, a fake secure store is created before it and so
 * outlives it.
 */
#include "analytics/usage_analytics.h"
#include "backend/app_backend.h"
#include "engine/runtime/async.h"
#include "tests/backend/backend_test.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/test_service.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

const QByteArray json = "application/json";
const QString redirected = "Сервер изменил адрес запроса. Попробуйте позже";
const QString tooLarge = "Ответ сервера слишком большой";
const QString tooSlow = "Сервер отвечает слишком долго. Попробуйте ещё раз";
const QString noAnswer = "Не удалось получить ответ сервера. Попробуйте позже";

QString unexpected(int status) {
    return QString("Получен неожиданный ответ сервера (HTTP %1). Повторите попытку позже")
        .arg(status);
}

QString restricted(int status) {
    return QString("Доступ к серверу ограничен (HTTP %1). "
                   "Попробуйте другую сеть, например мобильный интернет вместо Wi-Fi")
        .arg(status);
}

QString unavailable(int status) {
    return QString("Сервер временно недоступен (HTTP %1). Попробуйте позже").arg(status);
}

class HttpTransport : public testing::Test {
protected:
    /// The answer as text, or the failure's sentence followed by its status and code, if any.
    QString outcomeOf(const ApiRequest& request) const {
        try {
            return encodeJson(await(AppBackend::httpTransport(request, endpoint)));
        } catch (const ApiException& failure) {
            QString text = failure.error();
            // Zero means that the failure carries no status. Sentences the transport words itself
            // come out bare even if they mention a status, while an error worded by the service
            // gives, for example, " я |400|bad".
            if (failure.statusCode() != 0)
                text += '|' + QString::number(failure.statusCode());
            if (failure.code())
                text += '|' + *failure.code();
            return text;
        }
    }

    QString outcomeOf(int status, const QByteArray& type, const QByteArray& body,
                      const QByteArray& path = "x") {
        // The handler stays installed after this function returns, so it captures its values by
        // copy.
        service.handle("/v1/" + path,
                       [=](const ServiceCall& call) { call.respond(status, type, body); });
        return outcomeOf({.path = path});
    }

    TestService service;
    // Initialised from the service, which therefore has to be declared first. Each test has its
    // own copy and may change the timeout or the origin.
    ApiEndpoint endpoint = service.endpoint();
};

TEST_F(HttpTransport, SendsTheBodyAndExactlyTheseHeaders) {
    // The path has no handler, and the outcome is ignored: the call as recorded by the server is
    // what matters.
    outcomeOf({HttpMethod::post, "a/b%2Fc?d=%20", {{"я", 1.0}, {"a", 2}}, "abc"});
    const ServiceCall& call = service.calls.at(0);
    EXPECT_EQ(call.method, "POST");
    EXPECT_EQ(call.target, "/v1/a/b%2Fc?d=%20");
    // The keys keep their order and 1.0 keeps its fraction. The text is 16 bytes long, because "я"
    // takes two, which is the Content-Length expected below.
    EXPECT_EQ(call.body, R"({"я":1.0,"a":2})");
    // Qt sends everything after the token whether asked to or not.
    EXPECT_THAT(call.headers,
                ElementsAre("Host: " + QUrl(service.origin()).authority().toUtf8(),
                            "Content-Type: application/json; charset=utf-8",
                            "accept: application/json", "Authorization: Bearer abc",
                            "Accept-Encoding: identity", "Accept-Language: *", "Content-Length: 16",
                            "Connection: Keep-Alive", "User-Agent: Mozilla/5.0"));
}

TEST_F(HttpTransport, SendsABodyEncodedAlreadyAsItIsInPlaceOfTheJson) {
    const QByteArray encoded = R"({ "я" : 1.0,"a":2 })";
    // The encoded body wins both when there is no JSON body and when there is a different one.
    for (const Json& body : {Json(), Json{{"other", true}}}) {
        outcomeOf({.method = HttpMethod::post, .path = "x", .body = body, .encodedBody = encoded});
        const ServiceCall& call = service.calls.back();
        EXPECT_EQ(call.body, encoded);
        // Counted in bytes, not characters, and including the spaces that were kept.
        EXPECT_EQ(call.header("Content-Length"), QByteArray::number(encoded.size()));
        EXPECT_EQ(call.header("Content-Type"), "application/json; charset=utf-8");
    }
}

TEST_F(HttpTransport, RequestWithoutBodyOrTokenStillNamesTheContentType) {
    for (const HttpMethod method : {HttpMethod::get, HttpMethod::post}) {
        outcomeOf({method, "x"});
        const ServiceCall& call = service.calls.back();
        EXPECT_EQ(call.method, method == HttpMethod::get ? "GET" : "POST");
        EXPECT_EQ(call.body, "");
        EXPECT_EQ(call.header("Content-Type"), "application/json; charset=utf-8");
        EXPECT_EQ(call.header("Authorization"), "");
    }
}

TEST_F(HttpTransport, OnlyASignedInPlaybackRequestCarriesThePlaybackHeader) {
    // The header needs a GET, a token and a path of exactly "material", one id and "playback". An
    // escaped slash does not divide segments, so "a%2Fb" is one id, while "1%2Fplayback" leaves
    // the path one segment short.
    const std::pair<ApiRequest, bool> cases[] = {
        {{HttpMethod::get, "material/1/playback", nullptr, "abc"}, true},
        {{HttpMethod::get, "material/a%2Fb/playback", nullptr, "abc"}, true},
        {{HttpMethod::get, "material/1/playback"}, false},
        {{HttpMethod::post, "material/1/playback", nullptr, "abc"}, false},
        {{HttpMethod::get, "material/1", nullptr, "abc"}, false},
        {{HttpMethod::get, "material/1%2Fplayback", nullptr, "abc"}, false},
        {{HttpMethod::get, "material/1/playback/2", nullptr, "abc"}, false},
        {{HttpMethod::get, "news/1/playback", nullptr, "abc"}, false},
        // The path as the service reads it, dot segments resolved.
        {{HttpMethod::get, "material/../playback", nullptr, "abc"}, false},
        {{HttpMethod::get, "material/./playback", nullptr, "abc"}, false},
        {{HttpMethod::get, "material//playback", nullptr, "abc"}, false},
        {{HttpMethod::get, "material/%2E%2E/playback", nullptr, "abc"}, false},
        {{HttpMethod::get, "material/%2e/playback", nullptr, "abc"}, false},
        {{HttpMethod::get, "news/../material/1/playback", nullptr, "abc"}, true},
        {{HttpMethod::get, "material/1/x/../playback", nullptr, "abc"}, true},
    };
    for (const auto& [request, sent] : cases) {
        outcomeOf(request);
        // Checks whether the header is there, not what it says.
        EXPECT_EQ(!service.calls.back().header("X-Reader-Playback").isEmpty(), sent)
            << request.path;
    }
}

TEST_F(HttpTransport, AcceptsOnlyAJsonObjectWithASuccessStatus) {
    // Recognised as the notice of a stopped gateway just with status 403, type text/plain and this
    // exact wording. Blank space around it is ignored, but the whole body may have at most 256
    // bytes: padded to 256 it is recognised, padded to 257 it is not.
    const QByteArray notice = "API Gateway d5-x1 is stopped and cannot be used";
    const QString stopped = "Сервер приложения временно остановлен. Попробуйте позже";
    // Success takes a 2xx status, the type application/json in any letter case and an object as
    // the body; an "error" key changes nothing there. From 400 up, a text in "error" that is not
    // blank is passed on untrimmed with its status, and "code" is added if it is text, so the 7 is
    // dropped. Otherwise the status selects a sentence of the transport's own. A redirect is
    // refused whatever its body says.
    const std::tuple<int, QByteArray, QByteArray, QString> cases[] = {
        {200, json, R"({"b":"я", "a":1})", R"({"b":"я","a":1})"},
        {299, "Application/JSON; charset=utf-8", R"({"error":"x"})", R"({"error":"x"})"},
        {204, "", "", unexpected(204)},
        {200, json, "", unexpected(200)},
        {200, json, "[]", unexpected(200)},
        {200, json, "{", unexpected(200)},
        {200, json, "{\"a\":\"\xff\"}", unexpected(200)},
        {200, json, QByteArray(100'000, '['), unexpected(200)},
        {200, "application/problem+json", "{}", unexpected(200)},
        {200, "text/plain", notice, unexpected(200)},
        {300, json, "{}", redirected},
        {399, json, R"({"error":"x"})", redirected},
        {400, json, R"({"error":" я ","code":"bad"})", " я |400|bad"},
        {401, json, R"({"error":"Войдите","code":7})", "Войдите|401"},
        {403, json, R"({"error":"Нельзя"})", "Нельзя|403"},
        {503, json, R"({"error":"Позже"})", "Позже|503"},
        {401, "text/html", "<p>", restricted(401)},
        {403, json, "{}", restricted(403)},
        {404, json, R"({"error":5})", unexpected(404)},
        {429, "text/plain", "slow", "Слишком много запросов. Попробуйте через несколько минут"},
        {499, json, "null", unexpected(499)},
        {500, json, R"({"error":" \n"})", unavailable(500)},
        {502, "text/html", "<p>", unavailable(502)},
        {403, "text/plain", ('\n' + notice).leftJustified(256), stopped},
        {403, "text/plain", notice.leftJustified(257), restricted(403)},
        {403, "text/plain", notice + '.', restricted(403)},
        {403, "text/plain", notice.toLower(), restricted(403)},
        {403, "text/plain", "\xff\n" + notice, restricted(403)},
        {403, "text/html", notice, restricted(403)},
    };
    // The label is cut to 60 bytes because one of the bodies is 100,000 brackets long.
    for (const auto& [status, type, body, outcome] : cases)
        EXPECT_EQ(outcomeOf(status, type, body), outcome) << body.left(60).constData();
}

TEST_F(HttpTransport, DoesNotWaitForABodyItRefusesAndDropsTheConnection) {
    // Each beginning is enough to decide: the status, the type, one byte more than the 256 a
    // notice may have, or one byte more than the 4 MiB (4,194,304) allowed for an answer.
    const std::tuple<int, QByteArray, QByteArray, QString> cases[] = {
        {302, json, "{", redirected},
        {200, "text/html", "<", unexpected(200)},
        {403, "text/plain", QByteArray(257, ' '), restricted(403)},
        {200, json, QByteArray(4'194'305, ' '), tooLarge},
    };
    for (const auto& [status, type, beginning, outcome] : cases) {
        // References suffice for the captures: the rows outlive the loop, and the call is answered
        // within its own round.
        service.handle("/v1/x", [&, status = status, &type = type,
                                 &beginning = beginning](const ServiceCall& call) {
            call.beginChunked(status, type);
            // No empty chunk follows, so the answer never ends. A transport that waited for the
            // rest would run into its timeout and give another sentence.
            call.sendChunk(beginning);
        });
        EXPECT_EQ(outcomeOf({.path = "x"}), outcome);
        // The server notices the closed connection a little later than the client has its outcome,
        // hence the wait.
        EXPECT_TRUE(waitUntil([&] { return !service.calls.back().isConnected(); }));
    }
}

TEST_F(HttpTransport, BodyMayFillTheLimitOfItsPathExactly) {
    // The synchronisation path may receive 8 MiB and 1 KiB (8,388,608 + 1,024). The path below it
    // has the ordinary 4 MiB, so the larger limit goes with the whole path and not with its
    // beginning.
    const std::pair<QByteArray, qsizetype> limits[] = {{"personal/sync", 8'389'632},
                                                       {"personal/sync/x", 4'194'304}};
    for (const auto& [path, limit] : limits) {
        // Pads with spaces on the left, which JSON permits, so the length is the sole difference
        // between the two answers.
        EXPECT_EQ(outcomeOf(200, json, QByteArray("{}").rightJustified(limit), path), "{}");
        EXPECT_EQ(outcomeOf(200, json, QByteArray("{}").rightJustified(limit + 1), path), tooLarge);
    }
}

TEST_F(HttpTransport, JoinsChunksThatSplitACharacter) {
    service.handle("/v1/x", [](const ServiceCall& call) {
        call.beginChunked(200, json);
        // The two bytes of "я", D1 and 8F, arrive in different chunks. Decoding chunk by chunk
        // would spoil the character; the empty chunk ends the body.
        for (const QByteArray chunk : {"{\"a\":\"\xd1", "\x8f\"}", ""})
            call.sendChunk(chunk);
    });
    EXPECT_EQ(outcomeOf({.path = "x"}), R"({"a":"я"})");
}

TEST_F(HttpTransport, EachKindOfBreakdownHasItsSentence) {
    // Starts an answer and falls silent, so that the time allowed between chunks runs out.
    service.handle("/v1/stalls", [](const ServiceCall& call) {
        call.beginChunked(200, json);
        call.sendChunk("{");
    });
    service.handle("/v1/drops", [](const ServiceCall& call) { call.close(); });

    EXPECT_EQ(outcomeOf({.path = "drops"}),
              "Нет связи с сервером. Проверьте подключение к интернету или попробуйте другую сеть");
    // A line break cannot be part of a header value, so this token yields a failure in place of a
    // request with an extra header.
    EXPECT_EQ(outcomeOf({.path = "x", .token = "a\r\nX-Admin: 1"}), noAnswer);
    // JSON has no way to write NaN, so this body cannot be encoded as given.
    EXPECT_EQ(outcomeOf({HttpMethod::post, "x", {{"n", qQNaN()}}}), noAnswer);
    // Shortened just before the stalled answer, so that the calls above keep the normal time.
    endpoint.chunkTimeout = 50ms;
    EXPECT_EQ(outcomeOf({.path = "stalls"}), tooSlow);
    // The same server under another host name. It is the secure connection that now fails, and the
    // sentence must say so and not speak of a lost network.
    endpoint.origin.replace("127.0.0.1", "localhost");
    EXPECT_EQ(outcomeOf({.path = "x"}),
              "Не удалось установить защищённое соединение. "
              "Проверьте дату и время устройства или попробуйте другую сеть");
}

TEST_F(HttpTransport, CallsRunSideBySide) {
    service.hold("/v1/slow");
    const auto slow = AppBackend::httpTransport({.path = "slow"}, endpoint);
    // Makes sure the slow call has reached the server before the second one starts; the second
    // must then finish while the first is still open.
    const ServiceCall waiting = service.awaitCall();
    EXPECT_EQ(outcomeOf(200, json, "{}"), "{}");
    waiting.respond(200, json, R"({"n":1})");
    EXPECT_EQ(encodeJson(await(slow)), R"({"n":1})");
}

TEST_F(HttpTransport, ARequestGivenUpAtTheEndReachesItsAwaiterAsACancellation) {
    const ScopedFakeSecureStore store;
    service.hold("/v1/news");
    service.hold("/v1/library");
    RecordingAnalytics usage;
    AppBackend backend(endpoint);
    backend.setUsage(&usage);
    const Task<Json> direct = AppBackend::httpTransport({.path = "news"}, endpoint);
    const Task<Json> reading = backend.readPublic("news");
    const Task<Json> asking = backend.request(HttpMethod::get, "library");
    // All three requests have to be under way at the server, or there would be nothing to give up.
    service.awaitCall(3);
    // What the program does once its loop has ended: the client gives up what is under way.
    engine::finishQueuedWork();
    EXPECT_TRUE(cancelled(direct));
    EXPECT_TRUE(cancelled(reading));
    EXPECT_TRUE(cancelled(asking));
    // A cancellation is neither a failure of the service nor news for the user, so it leaves no
    // report and no reason.
    EXPECT_THAT(usage.errors, testing::IsEmpty());
    EXPECT_EQ(backend.reason(), std::nullopt);
}

TEST_F(HttpTransport, CarriesASessionFromSignInThroughARestartToItsExpiry) {
    const ScopedFakeSecureStore store;
    service.answer("/v1/auth/login", signInAnswer("anna"));
    AppBackend firstRun(endpoint);
    await(firstRun.authenticate(AuthAction::login, "anna", "pw", {}, {}));

    service.handle("/v1/me",
                   [](const ServiceCall& call) { call.respond(502, "text/html", "<p>"); });
    // A second client on the same store plays the restart: it can know the token from the store
    // alone.
    AppBackend backend(endpoint);
    // The start ends normally despite the 502. The session is kept and the reason tells the user
    // that access could not be checked.
    await(backend.initialize());
    EXPECT_EQ(service.calls.back().header("Authorization"), "Bearer token-anna");
    EXPECT_EQ(backend.reason(), "Не удалось проверить доступ. " + unavailable(502));

    // A captive portal's 401 is not the service's.
    service.handle("/v1/me",
                   [](const ServiceCall& call) { call.respond(401, "text/html", "<p>"); });
    EXPECT_EQ(failureOf<ApiException>(backend.refreshAccount()), restricted(401));
    EXPECT_TRUE(backend.signedIn());

    // The same status, now with an error the service worded itself, does end the session and
    // empties the store.
    service.answer("/v1/me", {{"error", "Сессия истекла"}}, 401);
    EXPECT_EQ(failureOf<ApiException>(backend.refreshAccount()), "Сессия истекла");
    EXPECT_FALSE(backend.signedIn());
    EXPECT_TRUE(store->records.empty());
}

TEST_F(HttpTransport, UsageBatchesReachTheServiceWithConsentAndNeverWithout) {
    const ScopedFakeSecureStore store;
    service.answer("/v1/analytics/events", {{"ok", true}});
    AppBackend backend(endpoint);
    // The flush is run directly, so no timer has to elapse.
    UsageAnalytics usage([&](Json body) { return backend.sendUsageEvents(std::move(body)); },
                         [](std::chrono::milliseconds, std::function<void()>) {
                             // Drops the callback it is given, so no flush happens except those
                             // the test asks for.
                             return std::function<void()>([] {});
                         });
    usage.openScreen(UsageScreen::library);
    usage.foreground();
    await(usage.initialize());
    await(usage.flush());
    // Lets queued work run before the absence of calls is taken as proof.
    drainEvents();
    EXPECT_TRUE(service.calls.empty());

    ASSERT_TRUE(await(usage.setEnabled(true)));
    await(usage.flush());
    ASSERT_EQ(service.calls.size(), 1u);
    const ServiceCall& call = service.calls.at(0);
    EXPECT_EQ(call.path(), "/v1/analytics/events");
    EXPECT_EQ(call.header("Authorization"), "");
    QStringList names;
    const Json sent = decodeJson(call.body);
    for (const Json& event : sent["events"])
        names += *jsonText(event["name"]);
    // The batch holds what happened before consent was given, and the screen comes last although
    // it was opened before the session was.
    EXPECT_EQ(names, QStringList({"first_open", "session_open", "screen_open"}));

    ASSERT_TRUE(await(usage.setEnabled(false)));
    usage.openScreen(UsageScreen::news);
    await(usage.flush());
    drainEvents();
    // The count is still that of the first batch, so the screen opened after consent was withdrawn
    // has not been sent.
    EXPECT_EQ(service.calls.size(), 1u);
}

} // namespace
} // namespace veltram::test
