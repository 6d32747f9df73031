#include "tests/support/test_service.h"

#include "engine/runtime/async.h"
#include "platform/http/http_client.h"
#include "tests/support/await.h"

#include <QFile>
#include <QSslKey>

namespace veltram::test {
namespace {

QSslConfiguration serverConfiguration() {
    QFile file(VELTRAM_TEST_CERTIFICATE);
    if (!file.open(QFile::ReadOnly))
        throw std::runtime_error("The test certificate cannot be read");
    const QByteArray pem = file.readAll();
    QSslConfiguration configuration;
    configuration.setLocalCertificate(QSslCertificate(pem));
    configuration.setPrivateKey(QSslKey(pem, QSsl::Ec));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

/// The request in `received`, once all of it is there.
std::optional<ServiceCall> parseCall(QSslSocket* socket, const QByteArray& received) {
    const qsizetype headSize = received.indexOf("\r\n\r\n");
    if (headSize < 0)
        return std::nullopt;
    ServiceCall call(socket, received.left(headSize));
    const qsizetype bodyStart = headSize + 4;
    if (received.size() - bodyStart < call.header("Content-Length").toLongLong())
        return std::nullopt;
    call.body = received.mid(bodyStart);
    return call;
}

} // namespace

TestService::TestService(Options options) : m_options(options) {
    m_server.setSslConfiguration(serverConfiguration());
    m_server.setHandshakeTimeout(60'000); // the default is too short for a loaded machine
    if (!m_server.listen(QHostAddress::LocalHost, options.port))
        throw std::runtime_error("The test service cannot listen: "
                                 + m_server.errorString().toStdString());
    QObject::connect(&m_server, &QSslServer::pendingConnectionAvailable,
                     [this] { serve(static_cast<QSslSocket*>(m_server.nextPendingConnection())); });

    if (!options.trustHere)
        return;
    QSslConfiguration trusting = m_previousDefaults;
    trusting.setCaCertificates({m_server.sslConfiguration().localCertificate()});
    QSslConfiguration::setDefaultConfiguration(trusting);
}

TestService::~TestService() {
    if (m_options.trustHere)
        QSslConfiguration::setDefaultConfiguration(m_previousDefaults);
}

void TestService::dropConnections() {
    // Qt sends a GET again on a new connection when one ends without a response: that one is
    // refused too, until the client has given up.
    m_refusing = true;
    for (QSslSocket* socket : m_server.findChildren<QSslSocket*>())
        socket->abort();
    // What resumes when a request ends may send another, which breaks off in its turn.
    bool ended = false;
    for (int round = 0; round < 5 && !ended; ++round) {
        ended = waitUntil([] { return platform::httpExchangesUnderway() == 0; },
                          std::chrono::seconds(5));
        // An answer that arrived is still read on a worker: it resumes its awaiter here, while
        // the client is there, and not once the test has gone.
        engine::settleQueuedWork();
        ended = ended && platform::httpExchangesUnderway() == 0;
    }
    m_refusing = false;
    if (!ended)
        throw std::runtime_error("Requests were still under way after their connections dropped");
}

QString TestService::origin() const {
    return QString("https://127.0.0.1:%1").arg(m_server.serverPort());
}

void TestService::handle(const QByteArray& path, Handler handler) {
    m_handlers[path] = std::move(handler);
}

void TestService::answer(const QByteArray& path, const Json& answer, int status) {
    handle(path, [status, content = encodeJsonUtf8(answer)](const ServiceCall& call) {
        call.respond(status, "application/json", content);
    });
}

void TestService::hold(const QByteArray& path) {
    handle(path, [](const ServiceCall&) {});
}

ServiceCall TestService::awaitCall(std::size_t count) {
    if (!waitUntil([&] { return calls.size() >= count; }))
        throw std::runtime_error("The request did not arrive in time");
    return calls[count - 1];
}

void TestService::serve(QSslSocket* socket) {
    if (m_refusing) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QSslSocket::readyRead,
                     [this, socket, received = QByteArray()]() mutable {
                         received += socket->readAll();
                         if (const auto call = parseCall(socket, received)) {
                             received.clear();
                             dispatch(*call);
                         }
                     });
}

void TestService::dispatch(const ServiceCall& call) {
    if (m_options.keepCalls)
        calls.push_back(call);
    const auto found = m_handlers.find(call.path());
    if (found == m_handlers.end()) {
        if (m_rest)
            return m_rest(call);
        return call.respond(404, "application/json", R"({"error":"Не найдено"})");
    }
    // A copy, so that a handler may replace itself.
    const Handler handler = found->second;
    handler(call);
}

} // namespace veltram::test
