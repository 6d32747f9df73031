#include "backend/api_response.h"
#include "backend/app_backend.h"

namespace veltram {
namespace {

/// Judged as the service reads the path: once its dot segments are resolved, and only with an
/// id that stands as one segment.
bool isPlaybackUrl(const QUrl& url) {
    const QStringList segments =
        url.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyEncoded).mid(1).split('/');
    return segments.size() == 4 && segments[0] == "v1" && segments[1] == "material"
           && pathSegment(QUrl::fromPercentEncoding(segments[2].toLatin1()))
           && segments[3] == "playback";
}

platform::HttpRequest toHttpRequest(const ApiRequest& request, const ApiEndpoint& endpoint) {
    platform::HttpRequest http{
        .method = request.method,
        .url = QUrl(endpoint.origin + "/v1/" + request.path),
        .headers = {{"Content-Type", "application/json; charset=utf-8"},
                    {"accept", "application/json"}},
        .timeouts = endpoint.timeouts,
    };
    if (request.token) {
        http.headers.push_back({"Authorization", "Bearer " + *request.token});
        if (request.method == HttpMethod::get && isPlaybackUrl(http.url))
            http.headers.push_back({"X-Reader-Playback", VELTRAM_PLAYBACK_KEY});
    }
    if (request.encodedBody)
        http.body = *request.encodedBody;
    else if (!request.body.is_null())
        http.body = encodeJsonUtf8(request.body);
    return http;
}

} // namespace

Task<Json> AppBackend::httpTransport(ApiRequest request, ApiEndpoint endpoint) {
    try {
        const platform::HttpRequest http = toHttpRequest(request, endpoint);
        auto response = co_await platform::sendHttpRequest(http);
        co_return co_await readApiResponse(std::move(response), apiBodyLimit(request.path),
                                           endpoint.chunkTimeout);
    } catch (const CancelledError&) {
        throw; // given up as the program ends: nobody is left to be told
    } catch (...) {
        // Every other failure of the exchange reaches the caller as one of its sentences.
        throw toApiException(std::current_exception());
    }
}

} // namespace veltram
