#include "host/program_icon.h"

#include <QBuffer>
#include <QDataStream>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <map>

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

/// Draws each image when it is first asked for: a window system takes only the sizes it shows,
/// and the offscreen one none at all.
class ProgramIconEngine final : public QIconEngine {
public:
    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }

    QList<QSize> availableSizes(QIcon::Mode = QIcon::Normal, QIcon::State = QIcon::Off) override {
        QList<QSize> sizes;
        for (const int size : iconSizes)
            sizes.append({size, size});
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = fittingSize(size);
        return {side, side};
    }

    /// The largest image that fits, never enlarged, as an icon of pixmaps gives it. The window's
    /// icon has no other mode or state.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = fittingSize(size);
        QPixmap& drawn = m_drawn[side];
        if (drawn.isNull())
            drawn = QPixmap::fromImage(drawIcon(side));
        return drawn;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    /// The largest image that fits into `size`, or the smallest when none does.
    static int fittingSize(const QSize& size) {
        int fitting = iconSizes.front();
        for (const int side : iconSizes) {
            if (side <= std::min(size.width(), size.height()))
                fitting = side;
        }
        return fitting;
    }

    std::map<int, QPixmap> m_drawn;
};

} // namespace

QIcon ProgramIcon() {
    return QIcon(new ProgramIconEngine);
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
