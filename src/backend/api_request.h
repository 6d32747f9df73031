#pragma once

#include "backend/service_origin.h"
#include "backend/storage_redirect.h"
#include "data/json.h"
#include "platform/http/http_request.h"

namespace veltram {

struct ApiRequest {
    HttpMethod method = HttpMethod::get;
    /// Relative to /v1/, and percent-encoded where it carries an identifier.
    QString path;
    /// A JSON object; null sends no body.
    Json body;
    std::optional<QString> token;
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
