#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <vector>

namespace veltram::platform {

enum class HttpMethod { get, post };

struct HttpHeader {
    QByteArray name;
    QString value;
};

struct HttpTimeouts {
    /// From the first attempt to connect to the end of the TLS handshake.
    std::chrono::milliseconds connect;
    /// From the start of the call, the name lookup included, to the same moment.
    std::chrono::milliseconds open;
    /// From then on, the upload included, to the head of the response.
    std::chrono::milliseconds head;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::get;
    QUrl url;
    /// Sent in this order.
    std::vector<HttpHeader> headers;
    /// A GET has none.
    QByteArray body;
    HttpTimeouts timeouts;
};

/// Printable ASCII only. Qt writes a value as it stands, so a line break would begin a new header.
bool isValidHeaderValue(const QString& value);

} // namespace veltram::platform

namespace veltram {
using platform::HttpMethod;
} // namespace veltram
