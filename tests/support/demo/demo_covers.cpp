#include "tests/support/demo/demo_covers.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace veltram::test {
namespace {

const QColor accent(0xFF, 0x9A, 0x52);
const QColor pale(0xF3, 0xE6, 0xDA);

void dumbbell(QPainter& painter) {
    painter.setBrush(pale);
    painter.drawRoundedRect(QRectF(-150, -8, 300, 16), 8, 8);
    painter.setBrush(accent);
    for (const qreal side : {-1.0, 1.0}) {
        painter.drawRoundedRect(QRectF(side * 115 - 18, -70, 36, 140), 10, 10);
        painter.drawRoundedRect(QRectF(side * 160 - 14, -48, 28, 96), 10, 10);
    }
}

void plate(QPainter& painter) {
    painter.setBrush(pale);
    painter.drawEllipse(QPointF(0, 0), 100, 100);
    painter.setBrush(accent);
    painter.drawEllipse(QPointF(0, 0), 70, 70);
    painter.setBrush(pale);
    painter.drawRoundedRect(QRectF(-170, -90, 14, 180), 7, 7);
    for (const int tine : {-1, 0, 1})
        painter.drawRoundedRect(QRectF(-163 + tine * 14 - 4, -100, 8, 50), 4, 4);
    painter.drawRoundedRect(QRectF(148, -100, 22, 190), 11, 11);
}

void moon(QPainter& painter) {
    QPainterPath crescent;
    crescent.addEllipse(QPointF(0, 0), 95, 95);
    QPainterPath bite;
    bite.addEllipse(QPointF(45, -35), 85, 85);
    painter.setBrush(pale);
    painter.drawPath(crescent.subtracted(bite));
    painter.setBrush(accent);
    for (const QPointF star : {QPointF(120, -60), QPointF(160, 20), QPointF(95, 70)})
        painter.drawEllipse(star, 9, 9);
}

void tubes(QPainter& painter) {
    for (int place = 0; place < 3; ++place) {
        const qreal x = -110 + place * 110;
        painter.setBrush(pale);
        painter.drawRoundedRect(QRectF(x - 24, -110, 48, 210), 24, 24);
        painter.setBrush(place == 1 ? accent : accent.darker(130));
        painter.drawRoundedRect(QRectF(x - 24, -10 - place * 25, 48, 110 + place * 25), 24, 24);
    }
}

void capsule(QPainter& painter) {
    painter.rotate(-30);
    painter.setBrush(pale);
    painter.drawRoundedRect(QRectF(-150, -48, 300, 96), 48, 48);
    painter.setBrush(accent);
    painter.drawRoundedRect(QRectF(0, -48, 150, 96), 48, 48);
    painter.drawRect(QRectF(0, -48, 60, 96));
}

} // namespace

QByteArray drawDemoCover(const QString& motif, const QString& seed) {
    const QByteArray hash = QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Sha256);
    QImage image(640, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 360, 640, 0);
    ground.setColorAt(0, QColor(0x20, 0x1F, 0x21));
    ground.setColorAt(1, QColor(0x4A, 0x33, 0x24).lighter(100 + quint8(hash[0]) % 30));
    painter.fillRect(image.rect(), ground);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 12));
    painter.drawEllipse(QPointF(120 + quint8(hash[1]) % 400, 60 + quint8(hash[2]) % 240), 170, 170);

    painter.translate(320 + (quint8(hash[3]) % 80) - 40, 180);
    if (motif == u"training")
        dumbbell(painter);
    else if (motif == u"nutrition")
        plate(painter);
    else if (motif == u"recovery")
        moon(painter);
    else if (motif == u"labs")
        tubes(painter);
    else
        capsule(painter);
    painter.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace veltram::test
