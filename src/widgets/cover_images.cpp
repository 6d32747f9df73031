#include "widgets/cover_images.h"

#include "backend/media_loader.h"
#include "engine/runtime/async.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QScopeGuard>

namespace veltram {

namespace {

Task<QImage> ready(QImage image) {
    co_return image;
}

qsizetype costOf(const QImage& image) {
    return std::max<qsizetype>(1, image.sizeInBytes() / 1024);
}

/// The picture of `bytes`, fitted into `bound` device pixels while it is read when it is larger:
/// a picture is decoded once at the size it is shown, not at the size it was sent.
QImage decode(const QByteArray& bytes, QSize bound, qreal pixelRatio) {
    if (!bound.isValid())
        return QImage::fromData(bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    const bool larger =
        size.isValid() && (size.width() > bound.width() || size.height() > bound.height());
    if (larger)
        reader.setScaledSize(size.scaled(bound, Qt::KeepAspectRatio).expandedTo({1, 1}));
    QImage image = reader.read();
    if (larger && !image.isNull())
        image.setDevicePixelRatio(pixelRatio);
    return image;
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

Task<QImage> CoverImages::image(QUrl url, bool isPrivate, QSize bound) {
    // The bound in the pixels of the screen, where it is known: decoded for the sharpest screen.
    const auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const qreal pixelRatio = gui ? gui->devicePixelRatio() : 1.0;
    const QSize pixels =
        bound.isValid() ? (QSizeF(bound) * pixelRatio).toSize().expandedTo({1, 1}) : QSize();
    // The session is part of a private picture's name: what came for another is not shown.
    const QString key =
        url.toString(QUrl::FullyEncoded) + u'\n'
        + (isPrivate ? QString::number(m_backend.accountGeneration()) : "")
        + (pixels.isValid() ? QStringLiteral("\n%1x%2").arg(pixels.width()).arg(pixels.height())
                            : QString());
    if (const QImage* kept = m_kept.object(key))
        return ready(*kept);
    if (const auto loading = m_loading.find(key); loading != m_loading.end())
        return loading->second;
    Task<QImage> loading = download(key, std::move(url), isPrivate, pixels, pixelRatio);
    if (!loading.isDone())
        m_loading.emplace(key, loading);
    return loading;
}

Task<QImage> CoverImages::download(QString key, QUrl url, bool isPrivate, QSize bound,
                                   qreal pixelRatio) {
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
            engine::runInBackground([bytes = std::move(bytes), bound, pixelRatio] {
                return decode(bytes, bound, pixelRatio);
            });
        image = co_await guarded(this, decoding);
    }
    if (!image.isNull())
        m_kept.insert(key, new QImage(image), costOf(image));
    co_return image;
}

} // namespace veltram
