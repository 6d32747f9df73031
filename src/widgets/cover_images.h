#pragma once

#include "backend/app_backend.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QUrl>

#include <map>

namespace veltram {

/// The decoded pictures of one client's covers, one per address and bound, shared by every cover
/// that shows it. A picture is downloaded once while any cover waits for it, decoded off the UI
/// thread (no larger than the bound asked for), and kept among the most recently used within
/// `byteLimit`. A private cover belongs to the session it was downloaded with: another session
/// downloads it again.
class CoverImages : public QObject {
    Q_OBJECT

public:
    /// What the kept pictures may take together, decoded.
    static constexpr qint64 byteLimit = 32 * 1024 * 1024;

    /// The pictures of `backend`, which go with it.
    static CoverImages& of(AppBackend& backend);

    /// The picture at `url`, none when it cannot be had; `isPrivate` downloads it with the
    /// session. A valid `bound`, in logical pixels, fits a larger picture into it at the screen's
    /// pixel ratio as it is decoded; it keeps its proportions and says its size in logical pixels.
    /// Never fails but with a CancelledError once the client is gone.
    Task<QImage> image(QUrl url, bool isPrivate, QSize bound = {});

private:
    explicit CoverImages(AppBackend& backend);

    Task<QImage> download(QString key, QUrl url, bool isPrivate, QSize bound, qreal pixelRatio);

    AppBackend& m_backend;
    /// Costs in KiB.
    QCache<QString, QImage> m_kept;
    std::map<QString, Task<QImage>> m_loading;
};

} // namespace veltram
