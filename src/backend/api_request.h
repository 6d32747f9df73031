#pragma once

#include "backend/service_origin.h"
#include "backend/storage_redirect.h"
#include "data/json.h"
#include "platform/http/http_request.h"

namespace veltram {

/// `text` percent-encoded as one segment of a service path, or none for a text that would leave
/// its place in the path (empty, "." or "..") or carries a control character.
inline std::optional<QString> pathSegment(const QString& text) {
    if (text.isEmpty() || text == u"." || text == u"..")
        return std::nullopt;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

struct ApiRequest {
    HttpMethod method = HttpMethod::get;
    /// Relative to /v1/, and percent-encoded where it carries an identifier.
    QString path;
    /// A JSON object; null sends no body.
    Json body;
    std::optional<QString> token;
    /// A body encoded already as UTF-8 JSON, sent byte for byte in place of `body`: a large one is
    /// encoded once, off the UI thread, and not again on it as it is sent.
    std::optional<QByteArray> encodedBody;
};

/// Where the service is and how long it may take.
struct ApiEndpoint {
    QString origin = serviceOrigin();
    platform::HttpTimeouts timeouts{.connect = std::chrono::seconds(10),
                                    .open = std::chrono::seconds(12),
                                    .head = std::chrono::seconds(30)};
    std::chrono::milliseconds chunkTimeout = std::chrono::seconds(30);
    /// Where the service redirects the downloads of private files to.
    ObjectStorage storage;
};

} // namespace veltram
