#pragma once

#include "platform/http/http_error.h"
#include "platform/http/http_request.h"

#include <functional>
#include <memory>
#include <optional>

namespace veltram::platform {

/// What a reply reports while it runs, on the thread that sent it.
struct NetworkReplyEvents {
    /// The socket began to connect.
    std::function<void()> connecting;
    /// The TLS handshake is done, or the request went out.
    std::function<void()> opened;
    /// The head or more of the body arrived.
    std::function<void()> changed;
    std::function<void()> finished;
};

/// One request and its response. Destroying it drops the connection.
class NetworkReply {
public:
    virtual ~NetworkReply() = default;

    /// 0 until the head has arrived.
    virtual int status() const = 0;
    virtual QByteArray header(const QByteArray& name) const = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray read(qint64 maxSize) = 0;
    /// Why the finished reply broke down; none when its response is complete.
    virtual std::optional<HttpError::Kind> failure() const = 0;
    /// Drops the connection and reports nothing more.
    virtual void stop() = 0;
};

/// Qt's network library behind the HTTP client. It lives in `data/network.so`, so that the
/// library and the TLS, Kerberos and proxy libraries it brings load with the first request
/// instead of at every start.
class NetworkAccess {
public:
    virtual ~NetworkAccess() = default;

    /// Sends a request whose URL and headers were checked, through the proxy of the environment;
    /// null when that proxy cannot be used.
    virtual std::unique_ptr<NetworkReply> send(const HttpRequest& request,
                                               NetworkReplyEvents events) = 0;
    /// Adds the certificates of a PEM file to those every connection trusts; false when the file
    /// holds none.
    virtual bool trustCertificates(const QString& path) = 0;
};

/// The one export of `data/network.so`.
extern "C" {
using NetworkAccessEntry = NetworkAccess*();
}
inline constexpr char networkAccessEntryName[] = "veltramNetworkAccess";

/// The implementation over Qt's network library, which `data/network.so` exports.
NetworkAccess& qtNetworkAccess();

} // namespace veltram::platform
