/*
 * Exercises the HTTP client end to end against a local test service, a TCP server that never
 * answers and a small hand-made proxy. Tests register a handler for /x, send the fixture's request
 * and compare the body, or the kind of HttpError that failureKindOf extracts. The calls that the
 * service records show whether a request went out and how often. Tests about the life of a
 * response call sendHttpRequest themselves and read or drop the result by hand. Environment
 * variables and Qt's message handler belong to the whole process, so the tests that set them undo
 * it through scope guards.
 */
#include "platform/http/http_client.h"

#include "tests/support/test_service.h"
#include "tests/support/testing.h"

#include <QFile>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>

namespace veltram::platform {
namespace {

using namespace std::chrono_literals;
using namespace test;
using Kind = HttpError::Kind;

/// A limit that no test reaches, and one for the wait that a test means to run out.
constexpr std::chrono::milliseconds patient = 10min;
// A test shortens only the limit it is about and leaves the others patient, so a timeout can come
// from nowhere else.
constexpr std::chrono::milliseconds impatient = 50ms;

// Holds the response by value, so it lives as long as this coroutine does. An empty chunk marks
// the end of the body; the timeout applies to each wait for a chunk, not to the body as a whole.
Task<QByteArray> readBody(std::shared_ptr<HttpResponse> response,
                          std::chrono::milliseconds chunkTimeout = patient) {
    QByteArray body;
    while (true) {
        const QByteArray chunk = co_await response->nextChunk(chunkTimeout);
        if (chunk.isEmpty())
            co_return body;
        body += chunk;
    }
}

// The request is taken by value, so the coroutine owns its copy and the caller's one may change
// meanwhile.
Task<QByteArray> fetch(HttpRequest request) {
    auto response = co_await sendHttpRequest(request);
    co_return co_await readBody(std::move(response));
}

// Gives nothing when the task succeeds, so comparing with an expected kind then fails the test.
// Exceptions of other types pass through.
template <typename T>
std::optional<Kind> failureKindOf(const Task<T>& task) {
    try {
        await(task);
    } catch (const HttpError& error) {
        return error.kind();
    }
    return std::nullopt;
}

/// Joins the client to the port that its CONNECT request names, and notes that request.
void tunnel(QTcpSocket* client, QByteArrayList& requests) {
    // The client is the parent, so the outgoing socket goes with it.
    auto* server = new QTcpSocket(client);
    // The client hears of success only once the target is connected, as it starts talking to the
    // target right after this answer.
    QObject::connect(server, &QTcpSocket::connected, client,
                     [client] { client->write("HTTP/1.1 200 OK\r\n\r\n"); });
    QObject::connect(server, &QTcpSocket::readyRead, client,
                     [client, server] { client->write(server->readAll()); });
    QObject::connect(client, &QTcpSocket::readyRead, server, [client, server, &requests] {
        // The outgoing socket opens with connectToHost, so until then the bytes belong to the
        // CONNECT request. They are only peeked at, and stay in the buffer until the blank line
        // that ends the request has come; a request that arrives in pieces is thus noted once and
        // whole.
        if (server->isOpen()) {
            server->write(client->readAll());
        } else if (client->peek(client->bytesAvailable()).endsWith("\r\n\r\n")) {
            requests += client->readAll();
            const QUrl target("//" + requests.last().split(' ').value(1));
            server->connectToHost(target.host(), target.port());
        }
    });
}

class HttpClient : public testing::Test {
protected:
    /// Points the request at a plain TCP server that accepts connections and says nothing.
    void useSilentServer() {
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(plainServer.listen(QHostAddress::LocalHost));
        request.url.setPort(plainServer.serverPort());
    }

    // Must be declared before the request, whose initialiser asks it for its origin.
    TestService service;
    QTcpServer plainServer;
    HttpRequest request{.url = service.origin() + "/x",
                        .headers = {{"Content-Type", "text/plain"}},
                        .timeouts = {patient, patient, patient}};
};

TEST_F(HttpClient, CarriesLargeBodiesBothWays) {
    service.handle("/x", [](const ServiceCall& call) { call.respond(200, {}, call.body); });
    request.method = HttpMethod::post;
    // Running numbers instead of one repeated byte make a lost, doubled or swapped block visible.
    for (int i = 0; request.body.size() < 3'000'000; ++i)
        request.body += QByteArray::number(i);
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes.
    EXPECT_TRUE(await(fetch(request)) == request.body);
}

TEST_F(HttpClient, PreparesConnectionsOnceJustBeforeTheFirstRequest) {
    service.handle("/x", [](const ServiceCall& call) { call.respond(200, {}, "a"); });
    std::vector<size_t> callsAtSetup;
    prepareConnections([&] { callsAtSetup.push_back(service.calls.size()); });
    EXPECT_TRUE(callsAtSetup.empty());
    EXPECT_EQ(await(fetch(request)), "a");
    EXPECT_EQ(await(fetch(request)), "a");
    // One entry means that the second request did not prepare again; its value 0 means that the
    // service had seen no call by then.
    EXPECT_THAT(callsAtSetup, testing::ElementsAre(0));
}

TEST_F(HttpClient, ReadsABodyThatEndsWithTheConnection) {
    const QByteArray content(3'000'000, 'a');
    service.handle("/x", [&](const ServiceCall& call) {
        // With neither a length nor chunked encoding, the closing of the connection is the regular
        // end of the body.
        call.sendRaw("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + content);
        call.close();
    });
    EXPECT_EQ(await(fetch(request)).size(), content.size());
}

TEST_F(HttpClient, HandsOverEveryStatusWithItsBodyAndDoesNotAskAgain) {
    // Each header invites an HTTP library to act by itself: follow a redirect, keep a cookie,
    // answer a challenge, try again or unpack. The gzip case sends plain text, so an attempt to
    // unpack it would not give "as sent".
    const std::pair<int, QByteArray> cases[] = {
        {307, "Location: /y"},
        {400, "Set-Cookie: a=b"},
        {401, "X-Challenge: none"},
        {401, R"(WWW-Authenticate: Bearer realm="x")"},
        {401, R"(WWW-Authenticate: Basic realm="x")"},
        {401, "WWW-Authenticate: NTLM"},
        {401, "WWW-Authenticate: Negotiate"},
        {407, R"(Proxy-Authenticate: Basic realm="x")"},
        {503, "Retry-After: 0"},
        {200, "Content-Encoding: gzip"},
    };
    for (const HttpMethod method : {HttpMethod::get, HttpMethod::post}) {
        for (const auto& [status, header] : cases) {
            SCOPED_TRACE(header.constData());
            service.calls.clear();
            service.handle("/x", [&, status = status, &header = header](const ServiceCall& call) {
                call.respond(status, "Text/Plain ; charset=UTF-8", "as sent", {header});
            });
            request.method = method;
            auto response = await(sendHttpRequest(request));
            EXPECT_EQ(response->status(), status);
            // "Text/Plain ; charset=UTF-8" is reduced to the type itself, in lower case and
            // without the parameter and the space before it.
            EXPECT_EQ(response->mediaType(), "text/plain");
            EXPECT_EQ(await(readBody(std::move(response))), "as sent");
            ASSERT_EQ(service.calls.size(), 1u);
            // The cookie set by the 400 case must not come back in the cases after it, nor in the
            // second round with POST.
            EXPECT_EQ(service.calls[0].header("Cookie"), "");
        }
    }
}

TEST_F(HttpClient, NeverRepeatsAPostWhoseConnectionIsDropped) {
    service.handle("/x", [](const ServiceCall& call) { call.close(); });
    request.method = HttpMethod::post;
    // The service has already received the request when it hangs up and might have acted on it, so
    // a repeat could do the work twice. That holds without a body too.
    for (const QByteArray body : {"{}", ""}) {
        service.calls.clear();
        request.body = body;
        EXPECT_EQ(failureKindOf(fetch(request)), Kind::socket);
        EXPECT_EQ(service.calls.size(), 1u);
    }
}

TEST_F(HttpClient, ResponseThatBreaksOffIsAFailure) {
    // In turn: no answer, another protocol, a head cut short, 2 of 9 promised bytes with a good
    // and with a bad status, and a chunked body without its closing zero chunk.
    const QByteArray responses[] = {
        "",
        "SSH-2.0-OpenSSH\r\n\r\n",
        "HTTP/1.1 200 OK\r\nContent-Le",
        "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n{}",
        "HTTP/1.1 500 No\r\nContent-Length: 9\r\n\r\n{}",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n",
    };
    for (const QByteArray& bytes : responses) {
        service.handle("/x", [&](const ServiceCall& call) {
            call.sendRaw(bytes);
            call.close();
        });
        EXPECT_EQ(failureKindOf(fetch(request)), Kind::socket) << bytes.constData();
    }
}

TEST_F(HttpClient, RefusedConnectionIsASocketFailure) {
    useSilentServer();
    // Listening first finds a free port, and closing leaves nobody behind it.
    plainServer.close();
    EXPECT_EQ(failureKindOf(fetch(request)), Kind::socket);
}

TEST_F(HttpClient, SendsNothingToAPeerItCannotVerify) {
    HttpRequest otherName = request;
    // Leads to the same service under a name that its origin does not use.
    otherName.url.setHost("localhost");
    EXPECT_EQ(failureKindOf(fetch(otherName)), Kind::tls);

    QSslConfiguration system = QSslConfiguration::defaultConfiguration();
    // Leaves only the authorities of the system in the default configuration, so the test
    // certificate loses its trust.
    system.setCaCertificates(QSslConfiguration::systemCaCertificates());
    QSslConfiguration::setDefaultConfiguration(system);
    EXPECT_EQ(failureKindOf(fetch(request)), Kind::tls);
    EXPECT_TRUE(service.calls.empty());
}

TEST_F(HttpClient, RefusesWhatCannotBeSentSafely) {
    // A line break would let the value start a header of its own, as X-Admin here; the Cyrillic
    // letter has no Latin-1 form.
    for (const QString value : {"a\r\nX-Admin: 1", "a\nb", "я"}) {
        request.headers = {{"Authorization", value}};
        EXPECT_EQ(failureKindOf(fetch(request)), Kind::other);
    }
    // With the headers gone, only the URL can be the reason for a refusal.
    request.headers.clear();
    for (const QString url : {"file://localhost/etc/passwd", "https:///x", "https://a b/x"}) {
        request.url = url;
        EXPECT_EQ(failureKindOf(fetch(request)), Kind::other) << url;
    }
    EXPECT_TRUE(service.calls.empty());
}

TEST_F(HttpClient, WithoutItsNetworkModuleNothingIsSentOrTrusted) {
    const QTemporaryDir folder;
    // The folder is new and empty, so there is no module at this path.
    useNetworkModule(folder.filePath("network.so"));
    EXPECT_EQ(failureKindOf(fetch(request)), Kind::other);
    // The second attempt shows that a failed load does not let later requests through.
    EXPECT_EQ(failureKindOf(fetch(request)), Kind::other);
    EXPECT_FALSE(trustCertificates(QStringLiteral(TEST_CERTIFICATE)));
    EXPECT_TRUE(service.calls.empty());
}

TEST_F(HttpClient, TrustsTheCertificatesOfAFileThatHoldsSome) {
    const QTemporaryDir folder;
    QFile empty(folder.filePath("empty.pem"));
    ASSERT_TRUE(empty.open(QFile::WriteOnly));
    empty.close();
    EXPECT_FALSE(trustCertificates(empty.fileName()));
    EXPECT_TRUE(trustCertificates(QStringLiteral(TEST_CERTIFICATE)));
}

TEST_F(HttpClient, ConnectingAndOpeningEachHaveATimeout) {
    useSilentServer();
    // The server accepts the connection but never replies, so either stage can run out of time.
    request.timeouts = {impatient, patient, patient};
    EXPECT_EQ(failureKindOf(fetch(request)), Kind::timeout);
    request.timeouts = {patient, impatient, patient};
    EXPECT_EQ(failureKindOf(fetch(request)), Kind::timeout);
}

TEST_F(HttpClient, HeadHasATimeout) {
    service.hold("/x");
    request.timeouts.head = impatient;
    EXPECT_EQ(failureKindOf(fetch(request)), Kind::timeout);
}

TEST_F(HttpClient, EachChunkHasATimeoutOfItsOwn) {
    service.handle("/x", [](const ServiceCall& call) { call.beginChunked(200, {}); });
    const std::shared_ptr response = await(sendHttpRequest(request));
    // The call is there already, as the response could not have arrived without it.
    service.calls[0].sendChunk("first");
    EXPECT_EQ(await(response->nextChunk(patient)), "first");
    EXPECT_EQ(failureKindOf(response->nextChunk(impatient)), Kind::timeout);
}

TEST_F(HttpClient, HoldsBackASenderWhileNobodyReadsAndThenDropsIt) {
    constexpr qint64 size = 32 * 1024 * 1024;
    service.handle("/x", [](const ServiceCall& call) {
        call.beginChunked(200, {});
        call.sendChunk(QByteArray(size, 'a'));
    });
    auto response = await(sendHttpRequest(request));
    const ServiceCall call = service.calls[0];
    // The buffers of the system take a few megabytes.
    EXPECT_FALSE(waitUntil([&] { return call.unsentBytes() < size / 2; }, 500ms));
    // Dropping the response has to close its connection, or the sender would stay blocked.
    response.reset();
    EXPECT_TRUE(waitUntil([&] { return !call.isConnected(); }));
}

/// Counts Qt's complaint that a reply was failed twice.
int repliesFailedTwice = 0;

// Qt takes a plain function as handler, hence the counter outside of any object. Other messages go
// on to Qt's usual output.
void countRepliesFailedTwice(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    if (message.contains("must only be called once"))
        ++repliesFailedTwice;
    else
        qt_message_output(type, context, message);
}

TEST_F(HttpClient, ADroppedResponseThatQtHasFailedIsNotFailedAgain) {
    // Qt fails a refused status, and a redirected POST whose body it cannot send again, before it
    // ends the reply; a caller that is done with the status drops the response in between.
    const std::pair<HttpMethod, int> cases[] = {
        {HttpMethod::post, 307},
        {HttpMethod::get, 404},
        {HttpMethod::post, 402},
        {HttpMethod::get, 416},
    };
    // The counter outlives the test and would carry over when tests are repeated in one process.
    repliesFailedTwice = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countRepliesFailedTwice);
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    for (const auto& [method, status] : cases) {
        SCOPED_TRACE(status);
        service.handle("/x", [status = status](const ServiceCall& call) {
            call.respond(status, "text/plain", "as sent", {"Location: /y"});
        });
        request.method = method;
        request.body = method == HttpMethod::post ? "{}" : "";
        // The order of Qt's failure and of the caller's turn varies: a few rounds meet both.
        for (int round = 0; round < 10; ++round) {
            auto response = await(sendHttpRequest(request));
            EXPECT_EQ(response->status(), status);
            response.reset();
            // Keeps a round from inheriting a connection from the one before.
            service.dropConnections();
        }
    }
    EXPECT_EQ(repliesFailedTwice, 0);
}

TEST_F(HttpClient, TunnelsThroughTheProxyOfTheEnvironment) {
    // Declared before the proxy so that it outlives the sockets whose handlers add to it.
    QByteArrayList tunnels;
    QTcpServer proxy;
    ASSERT_TRUE(proxy.listen(QHostAddress::LocalHost));
    QObject::connect(&proxy, &QTcpServer::newConnection,
                     [&] { tunnel(proxy.nextPendingConnection(), tunnels); });
    const auto restore = qScopeGuard([] {
        qunsetenv("https_proxy");
        qunsetenv("no_proxy");
    });
    qputenv("https_proxy", "127.0.0.1:" + QByteArray::number(proxy.serverPort()));
    service.answer("/x", Json::object());
    request.method = HttpMethod::post;
    request.headers = {{"Authorization", "secret"}};

    EXPECT_EQ(await(fetch(request)), "{}");
    ASSERT_EQ(tunnels.size(), 1);
    // The header belongs to the service and travels inside the tunnel; the proxy must not see it.
    EXPECT_FALSE(tunnels[0].contains("secret"));

    qputenv("no_proxy", "localhost,127.0.0.1,::1");
    EXPECT_EQ(await(fetch(request)), "{}");
    // Still one tunnel: the second request went directly although https_proxy is still set, so
    // no_proxy wins and is read after the first request too.
    EXPECT_EQ(tunnels.size(), 1);
}

} // namespace
} // namespace veltram::platform
