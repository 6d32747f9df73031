#include "host/program_icon.h"

#include <QBuffer>
#include <QDataStream>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace veltram::host {
namespace {

constexpr std::array iconSizes = {16, 24, 32, 48, 64, 128, 256};

/// Laid out on a grid of 16, so that the straight strokes are sharp in the smallest image.
QImage drawIcon(int size) {
    QPainterPath letter({5, 8});
    letter.lineTo(8.5, 8);
    letter.arcTo(6.5, 4, 4, 4, -90, 180);
    letter.lineTo(5, 4);
    letter.lineTo(5, 12);
    letter.lineTo(9.5, 12);
    letter.arcTo(7.5, 8, 4, 4, -90, 180);
    letter.closeSubpath();

    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 16.0, size / 16.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF9855));
    painter.drawRoundedRect(QRectF(0, 0, 16, 16), 3.5, 3.5);
    painter.strokePath(letter,
                       QPen(QColor(0x231307), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.end();
    return image;
}

} // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : iconSizes)
        icon.addPixmap(QPixmap::fromImage(drawIcon(size)));
    return icon;
}

QByteArray ProgramIconFile() {
    constexpr quint16 iconType = 1;
    constexpr quint16 planes = 1;
    constexpr quint16 bitsPerPixel = 32;
    constexpr qsizetype directorySize = 6 + 16 * iconSizes.size();

    QByteArray directory;
    QDataStream out(&directory, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << iconType << quint16(iconSizes.size());
    QByteArray images;
    for (const int size : iconSizes) {
        QBuffer png;
        drawIcon(size).save(&png, "PNG");
        const auto side = quint8(size); // the format writes 256 as 0
        out << side << side << quint16(0) << planes << bitsPerPixel << quint32(png.size())
            << quint32(directorySize + images.size());
        images += png.data();
    }
    return directory + images;
}

} // namespace veltram::host
