/*
 * Paints a technique picture the first time it is asked for and answers later requests from a
 * size-limited cache. The key made from the request's inputs decides whether two requests share a
 * picture.
 */
#include "illustrations/art_cache.h"

#include <QCache>
#include <QPainter>

namespace veltram::art {

namespace {

// A new input that changes the drawing has to be added here, or a wrong picture would be returned.
// The bars keep the lists apart: primary 1, 2 gives "1,2,||", while primary 1 with assisting 2
// gives "1,|2,|".
QString keyOf(const ExerciseGuide& guide, bool atEnd, const MuscleProfile& muscles, QSize pixels,
              qreal devicePixelRatio) {
    QString key = QString("%1|%2|%3|%4|%5|%6|%7x%8@%9|")
                      .arg(int(guide.pose))
                      .arg(int(guide.gear))
                      .arg(int(guide.setup))
                      .arg(int(guide.grip))
                      .arg(guide.perSide)
                      .arg(atEnd)
                      .arg(pixels.width())
                      .arg(pixels.height())
                      .arg(devicePixelRatio);
    for (const MuscleGroup group : muscles.primary)
        key += QString::number(int(group)) + u',';
    key += u'|';
    for (const MuscleGroup group : muscles.assisting)
        key += QString::number(int(group)) + u',';
    key += u'|';
    for (const MuscleFocus focus : muscles.primaryFocus)
        key += QString::number(int(focus)) + u',';
    return key;
}

QCache<QString, QImage>& kept() {
    // Counted in kilobytes: about 40 MB of pictures.
    static QCache<QString, QImage> cache(40 * 1024);
    return cache;
}

} // namespace

QImage exerciseArtImage(const ExerciseGuide& guide, bool atEnd, const MuscleProfile& muscles,
                        QSize pixels, qreal devicePixelRatio) {
    if (pixels.isEmpty())
        return {};
    const QString key = keyOf(guide, atEnd, muscles, pixels, devicePixelRatio);
    if (const QImage* found = kept().object(key))
        return *found;
    auto* image = new QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    image->setDevicePixelRatio(devicePixelRatio);
    image->fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is copied.
        QPainter painter(image);
        painter.setRenderHint(QPainter::Antialiasing);
        PainterCanvas canvas(painter);
        // The painter works in logical units: 200 pixels at ratio 2 are drawn as 100.
        paintExerciseArt(canvas, QSizeF(pixels) / devicePixelRatio, guide, atEnd, muscles);
    }
    // Copied before insert(), which takes ownership and deletes the image at once if it costs more
    // than the whole cache. The copy shares its pixels.
    const QImage copy = *image;
    // Small pictures still cost 1: 10 × 10 pixels are 400 bytes, which would round down to 0.
    kept().insert(key, image, std::max<qsizetype>(1, image->sizeInBytes() / 1024));
    return copy;
}

int exerciseArtImagesKept() {
    return int(kept().count());
}

} // namespace veltram::art
