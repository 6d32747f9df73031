/*
 * Checks cover addresses and downloads covers within time and size limits. coverUri() makes an
 * address absolute, isOwnMedia() decides whether it may receive the session token, and both
 * download functions end in readCover(), which enforces status and size.
 */
#include "backend/media_loader.h"

#include "backend/api_exception.h"
#include "engine/runtime/text_checks.h"
#include "platform/http/http_client.h"

namespace veltram {
namespace {

using platform::HttpResponse;

ApiException unavailable() {
    return ApiException("Обложка недоступна");
}

platform::HttpRequest coverRequest(const QUrl& url, const CoverLimits& limits) {
    return {.method = HttpMethod::get,
            .url = url,
            .timeouts = {.connect = limits.phase, .open = limits.phase, .head = limits.phase}};
}

/// The body of an answer that must be 200, within the size limit by its declared length and
/// by what arrives. The connection goes with the response, whatever the outcome.
Task<QByteArray> readCover(std::unique_ptr<HttpResponse> response, CoverLimits limits) {
    // Any redirect that reaches this point fails here too, which limits a private cover to one
    // hop.
    if (response->status() != 200)
        throw unavailable();
    const QByteArray declared = response->header("Content-Length").trimmed();
    // A declared length over the limit is refused before any of the body is read. Without the
    // header, the count in the loop is the sole limit.
    if (!declared.isEmpty()) {
        bool valid = false;
        const qint64 length = declared.toLongLong(&valid);
        if (!valid || length < 0 || length > limits.maxBytes)
            throw unavailable();
    }
    QByteArray bytes;
    while (true) {
        // The time limit applies to one chunk at a time, not to the whole body; an empty chunk
        // marks the end.
        const QByteArray chunk = co_await response->nextChunk(limits.phase);
        if (chunk.isEmpty())
            break;
        // Tested before appending, so the buffer does not grow past the limit. With the default,
        // 5242880 bytes pass and one more fails.
        if (bytes.size() + chunk.size() > limits.maxBytes)
            throw ApiException("Слишком большая обложка");
        bytes += chunk;
    }
    co_return bytes;
}

QUrl originUrl(const QString& origin) {
    return QUrl(origin, QUrl::StrictMode);
}

} // namespace

std::optional<QUrl> coverUri(const QString& address, const QString& origin) {
    QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    // Resolved before the checks below, so they judge the origin's scheme and host as well.
    // Another relative path keeps its empty scheme and yields nothing.
    if (address.startsWith("/v1/media/"))
        url = originUrl(origin).resolved(url);
    if (url.scheme() != "https" || url.host().isEmpty() || !url.userInfo().isEmpty())
        return std::nullopt;
    return url;
}

bool isOwnMedia(const QUrl& url, const QString& origin) {
    static const engine::WholeTextPattern mediaPath("/v1/media/[a-f0-9-]+\\.(?:png|jpg|webp|gif)");
    const QUrl service = originUrl(origin);
    // port(443) fills in a missing port, so an address that spells out 443 equals one that leaves
    // it off. The path is matched in encoded form, where a percent sign fails the pattern.
    return url.isValid() && url.scheme() == "https" && service.scheme() == "https"
           && url.host() == service.host() && url.port(443) == service.port(443)
           && url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment()
           && mediaPath.matches(url.path(QUrl::FullyEncoded));
}

Task<QByteArray> downloadPrivateCover(QUrl url, QString token, QString origin,
                                      ObjectStorage storage, CoverLimits limits) {
    // This has to come before the request is built, since the token is attached to it next.
    if (!isOwnMedia(url, origin))
        throw unavailable();
    platform::HttpRequest request = coverRequest(url, limits);
    request.headers.push_back({"authorization", "Bearer " + token});
    std::unique_ptr<HttpResponse> response = co_await platform::sendHttpRequest(request);
    if (response->status() == 307) {
        const QByteArray location = response->header("Location");
        // The redirect must point to a file of the same name: for "/v1/media/3f-a0.png" that is
        // "3f-a0.png".
        const QString name = url.path().section('/', -1);
        const std::optional<QUrl> target = signedStorageRedirect(
            location.isEmpty() ? std::nullopt : std::optional(QString::fromLatin1(location)),
            "cover", name, storage);
        if (!target)
            throw unavailable();
        // The first answer's connection is dropped rather than drained: nothing else uses it.
        response.reset();
        // A fresh request, so the authorization header does not travel to the storage.
        const platform::HttpRequest signedRequest = coverRequest(*target, limits);
        response = co_await platform::sendHttpRequest(signedRequest);
    }
    co_return co_await readCover(std::move(response), limits);
}

Task<QByteArray> downloadPublicCover(QUrl url, CoverLimits limits) {
    const platform::HttpRequest request = coverRequest(url, limits);
    std::unique_ptr<HttpResponse> response = co_await platform::sendHttpRequest(request);
    co_return co_await readCover(std::move(response), limits);
}

} // namespace veltram
