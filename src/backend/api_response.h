#pragma once

#include "backend/api_exception.h"
#include "data/json.h"
#include "platform/http/http_client.h"

namespace veltram {

/// The largest body, in bytes, that an answer to `path` may have.
qsizetype apiBodyLimit(const QString& path);

/// Reads an answer of the service as a JSON object and drops its connection. Fails with an
/// ApiException, or with the HttpError of a body that stalls or breaks off.
Task<Json> readApiResponse(std::unique_ptr<platform::HttpResponse> response, qsizetype limit,
                           std::chrono::milliseconds chunkTimeout);

/// `readApiResponse` with the media type and the status given.
Task<Json> readApiBody(std::unique_ptr<platform::HttpResponse> response, qsizetype limit,
                       QString mediaType, int status, std::chrono::milliseconds chunkTimeout);

} // namespace veltram
