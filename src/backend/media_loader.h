#pragma once

#include "backend/storage_redirect.h"
#include "engine/runtime/task.h"

#include <QByteArray>

#include <chrono>

namespace veltram {

/// What a cover may cost: each phase of its exchanges and its size.
struct CoverLimits {
    std::chrono::milliseconds phase = std::chrono::seconds(20);
    qint64 maxBytes = 5 * 1024 * 1024;
};

/// The address of a cover that the service gave: an absolute https address without user
/// information, or a path of the service's media resolved against `origin`; none otherwise.
std::optional<QUrl> coverUri(const QString& address, const QString& origin);

/// Whether the address is one of the service's own media files, which need the session.
bool isOwnMedia(const QUrl& url, const QString& origin);

/// Downloads a private cover with the session token. The service may answer with one redirect
/// to a signed address of its object storage, which is followed without the token. Fails with
/// the ApiException "Обложка недоступна" or "Слишком большая обложка", or an HttpError.
Task<QByteArray> downloadPrivateCover(QUrl url, QString token, QString origin,
                                      ObjectStorage storage = {}, CoverLimits limits = {});

/// Downloads a public cover, without the session and without following redirects, within the
/// same limits.
Task<QByteArray> downloadPublicCover(QUrl url, CoverLimits limits = {});

} // namespace veltram
