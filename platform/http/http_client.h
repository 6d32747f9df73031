#pragma once

#include "engine/runtime/task.h"
#include "platform/http/http_error.h"
#include "platform/http/http_request.h"

#include <functional>
#include <memory>

namespace veltram::platform {

/// A response whose head has arrived. It owns the connection and drops it when it is destroyed.
class HttpResponse {
public:
    virtual ~HttpResponse() = default;

    virtual int status() const = 0;
    /// The content type in lower case and without parameters; empty when there is none.
    virtual QString mediaType() const = 0;
    /// The value of the first header of that name, in any case; empty when there is none.
    virtual QByteArray header(const QByteArray& name) const = 0;

    /// The next bytes of the body, or none at its end. Fails with an HttpError when they take
    /// longer than `timeout` or the body breaks off. The response must outlive the read.
    virtual Task<QByteArray> nextChunk(std::chrono::milliseconds timeout) = 0;
};

/// Sends one request on a connection of its own, through the proxy of the environment, and waits
/// for the head of the response. Fails with an HttpError.
///
/// Redirects are not followed, no cookie is kept and no challenge answered. A POST is sent at most
/// once. Two habits of Qt cannot be switched off: it repeats a GET whose connection ends without a
/// response, and it gathers the whole body of a 401 or 407 before it shows the head.
Task<std::unique_ptr<HttpResponse>> sendHttpRequest(HttpRequest request);

/// Runs `setup` once, just before the next request sent here, on the thread that sends it; a
/// request sent meanwhile on another thread waits for it. For what connections need and the
/// program's first frame does not: reading a certificate loads the TLS library and its own.
void prepareConnections(std::function<void()> setup);

/// Where `data/network.so` lies, which the first request loads; the build's own until this is
/// called. Call it before the first request.
void useNetworkModule(const QString& path);

/// Adds the certificates of a PEM file to those every connection trusts; false when the file holds
/// none or the network module cannot be loaded. It loads the module and the TLS library.
bool trustCertificates(const QString& path);

/// How many requests sent here wait for the end of their response, on every thread. What serves
/// them in a test waits for none to be left before it goes.
int httpExchangesUnderway();

} // namespace veltram::platform
