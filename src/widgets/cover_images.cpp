#include "widgets/cover_images.h"

#include "backend/media_loader.h"
#include "engine/runtime/async.h"

#include <QScopeGuard>

namespace veltram {

namespace {

Task<QImage> ready(QImage image) {
    co_return image;
}

qsizetype costOf(const QImage& image) {
    return std::max<qsizetype>(1, image.sizeInBytes() / 1024);
}

} // namespace

CoverImages::CoverImages(AppBackend& backend)
    : QObject(&backend), m_backend(backend), m_kept(byteLimit / 1024) {
    setObjectName("coverImages");
}

CoverImages& CoverImages::of(AppBackend& backend) {
    if (auto* images = backend.findChild<CoverImages*>("coverImages", Qt::FindDirectChildrenOnly))
        return *images;
    return *new CoverImages(backend);
}

Task<QImage> CoverImages::image(QUrl url, bool isPrivate) {
    // The session is part of a private picture's name: what came for another is not shown.
    const QString key = url.toString(QUrl::FullyEncoded) + u'\n'
                        + (isPrivate ? QString::number(m_backend.accountGeneration()) : "");
    if (const QImage* kept = m_kept.object(key))
        return ready(*kept);
    if (const auto loading = m_loading.find(key); loading != m_loading.end())
        return loading->second;
    Task<QImage> loading = download(key, std::move(url), isPrivate);
    if (!loading.isDone())
        m_loading.emplace(key, loading);
    return loading;
}

Task<QImage> CoverImages::download(QString key, QUrl url, bool isPrivate) {
    // However this ends, the next cover that asks starts anew or finds the kept picture.
    const QPointer<CoverImages> self(this);
    const auto done = qScopeGuard([self, key] {
        if (self)
            self->m_loading.erase(key);
    });
    QByteArray bytes;
    try {
        Task<QByteArray> downloading =
            isPrivate ? m_backend.loadPrivateCover(url) : downloadPublicCover(url);
        bytes = co_await guarded(this, downloading);
    } catch (const Error&) {
        // No message: a cover that cannot be had simply is not shown, and the next one tries again.
    }
    QImage image;
    if (!bytes.isEmpty()) {
        Task<QImage> decoding =
            engine::runInBackground([bytes = std::move(bytes)] { return QImage::fromData(bytes); });
        image = co_await guarded(this, decoding);
    }
    if (!image.isNull())
        m_kept.insert(key, new QImage(image), costOf(image));
    co_return image;
}

} // namespace veltram
