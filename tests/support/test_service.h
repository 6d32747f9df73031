#pragma once

#include "backend/api_request.h"
#include "tests/support/service_call.h"

#include <QSslConfiguration>
#include <QSslServer>

#include <functional>
#include <map>

namespace veltram::test {

/// An HTTPS server on a local port that stands in for the service. It runs on the event loop of
/// the test, and by default the process trusts its certificate for as long as it lives.
class TestService {
public:
    using Handler = std::function<void(const ServiceCall&)>;

    struct Options {
        /// 0 picks a free one.
        quint16 port = 0;
        /// Off when the clients are other processes, which trust the certificate themselves.
        bool trustHere = true;
        /// Off for a long-running service, which would otherwise keep every request.
        bool keepCalls = true;
    };

    TestService() : TestService(Options()) {}
    explicit TestService(Options options);
    ~TestService();

    QString origin() const;
    /// What points an AppBackend or its transport here.
    ApiEndpoint endpoint() const { return {.origin = origin()}; }

    /// Handles every request to the whole `path`, "/v1/" included, from now on.
    /// A path without a handler gets the service's 404.
    void handle(const QByteArray& path, Handler handler);
    void answer(const QByteArray& path, const Json& answer, int status = 200);
    /// Handles every request whose path has no handler of its own, instead of the 404.
    void handleRest(Handler handler) { m_rest = std::move(handler); }
    /// Leaves requests to `path` unanswered; the test answers them through `calls`.
    void hold(const QByteArray& path);

    /// Runs the event loop until `calls` has that many entries and gives the last of them.
    ServiceCall awaitCall(std::size_t count = 1);
    /// Breaks off every connection and runs the event loop until no request of this process is
    /// under way any more. A fixture calls it when the test ends, while the clients that wait on
    /// those requests are still there: a client must outlive its pending requests.
    void dropConnections();

    /// Every request so far, oldest first.
    std::vector<ServiceCall> calls;

private:
    void serve(QSslSocket* socket);
    void dispatch(const ServiceCall& call);

    Options m_options;
    QSslConfiguration m_previousDefaults = QSslConfiguration::defaultConfiguration();
    std::map<QByteArray, Handler> m_handlers;
    Handler m_rest;
    QSslServer m_server;
    bool m_refusing = false;
};

} // namespace veltram::test
