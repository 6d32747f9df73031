/*
 * Lays out and paints a tappable card that pairs a small drawn picture with a title. The layout
 * places both children afresh on a pass from the width it is given, switching between side by side
 * and stacked when the title would get too little room. The picture needs no image file: it is
 * painted from shares of its own rectangle, so it follows whatever size the layout gives it. A tap
 * anywhere on the card runs the action handed to the constructor.
 */
#include "library/library_intro.h"

#include "engine/ui/box.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace veltram {
namespace {

using namespace engine;

constexpr int margin = 10;
constexpr int titleGap = 12;
constexpr int titleAboveGap = 8;
constexpr qreal thumbnailShare = 0.31;
constexpr int thumbnailMin = 70;
constexpr int thumbnailMax = 132;

/// The thumbnail and the title, beside or above it.
class IntroLayout : public Box {
public:
    IntroLayout() {
        m_thumbnail = new LibraryIntroThumbnail;
        m_thumbnail->setObjectName("libraryIntroThumbnail");
        m_title = new Text("О библиотеке", textTheme().titleMedium);
        m_title->setObjectName("libraryIntroTitle");
        adopt(m_thumbnail);
        adopt(m_title);
        setContentsMargins(margin, margin, margin, margin);
    }

protected:
    int naturalWidth() const override { return 288; }

    // The pass is the room inside the margins; the card's width decides the thumbnail's.
    int arrange(const LayoutPass& pass) const override {
        // The pass width excludes the margins, so they are added back before the share is taken:
        // an inner width of 268 means a card of 288 and a thumbnail of round(0.31 * 288) = 89 by
        // 50. The outer min matters only when the room is below the 70 pixel minimum, where it
        // keeps the thumbnail from running out of the card.
        const int inner = pass.width();
        const int card = inner + 2 * margin;
        const int thumb =
            std::min(inner, std::clamp(static_cast<int>(std::lround(thumbnailShare * card)),
                                       thumbnailMin, thumbnailMax));
        const int thumbHeight = static_cast<int>(std::lround(thumb * 9.0 / 16));
        // The 32 pixels are both margins plus the title gap, so the left side is the title's width
        // before the clamp at zero. At a scaled size of 16 the limit is 112: a card of 214 leaves
        // exactly 112 and stays side by side, a card of 213 leaves 111 and stacks. Larger text
        // raises the limit.
        const bool above = card - thumb - 32 < 7 * textScaler().scale(16);
        if (above) {
            const int titleHeight = m_title->heightForWidth(inner);
            pass.place(m_title, {0, 0, inner, titleHeight});
            const int top = titleHeight + titleAboveGap;
            pass.place(m_thumbnail, {0, top, thumb, thumbHeight});
            return top + thumbHeight;
        }
        const int titleWidth = std::max(0, inner - thumb - titleGap);
        const int titleHeight = m_title->heightForWidth(titleWidth);
        const int height = std::max(thumbHeight, titleHeight);
        // The taller child sets the height and the other is centred against it.
        pass.place(m_thumbnail, {0, (height - thumbHeight) / 2, thumb, thumbHeight});
        pass.place(m_title,
                   {thumb + titleGap, (height - titleHeight) / 2, titleWidth, titleHeight});
        return height;
    }

private:
    LibraryIntroThumbnail* m_thumbnail;
    Text* m_title;
};

} // namespace

void LibraryIntroThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = rect();
    QPainterPath rounded;
    rounded.addRoundedRect(frame, 8, 8);
    painter.setClipPath(rounded);

    // A shelf of book spines in the evening light of a reading room.
    QLinearGradient sky(frame.topLeft(), frame.bottomRight());
    sky.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
    sky.setColorAt(1, QColor(0x0f, 0x1c, 0x2e));
    painter.fillRect(frame, sky);
    const QColor spines[] = {QColor(0xc8, 0x6b, 0x3c), QColor(0xe0, 0xb0, 0x4f),
                             QColor(0x4f, 0x8a, 0x7b), QColor(0x9a, 0x4a, 0x5c),
                             QColor(0x6c, 0x7f, 0xb5)};
    const qreal shelf = frame.height() * 0.78;
    qreal x = frame.width() * 0.06;
    // Width repeats every 3 spines, height every 4 and colour every 5, so the row looks irregular
    // yet is the same on each repaint. Starting at 6 % of the width, the twelfth spine begins at
    // 89.2 % and ends at 97.2 %. With a zero width the condition fails at once, so the loop ends.
    for (int i = 0; x < frame.width() * 0.94; ++i) {
        const qreal w = frame.width() * (0.05 + 0.015 * (i % 3));
        const qreal h = frame.height() * (0.42 + 0.08 * ((i * 7) % 4));
        painter.fillRect(QRectF(x, shelf - h, w, h), spines[i % 5]);
        x += w + frame.width() * 0.012;
    }
    painter.fillRect(QRectF(0, shelf, frame.width(), frame.height() * 0.05),
                     QColor(0x8a, 0x6a, 0x4a));
    painter.setClipping(false);

    const qreal radius = std::min(frame.width(), frame.height()) * 0.22;
    const QPointF centre = frame.center();
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1.2));
    painter.setBrush(QColor(0, 0, 0, 140));
    painter.drawEllipse(centre, radius, radius);
    QPainterPath arrow;
    // The arrow reaches further right than left of the centre, which brings the triangle's
    // centroid close to the middle of the circle.
    arrow.moveTo(centre + QPointF(-radius * 0.32, -radius * 0.45));
    arrow.lineTo(centre + QPointF(radius * 0.5, 0));
    arrow.lineTo(centre + QPointF(-radius * 0.32, radius * 0.45));
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
}

LibraryIntro::LibraryIntro(engine::Action onWatch) : Tappable(std::move(onWatch), new IntroLayout) {
    setObjectName("libraryIntro");
    setAccessibleName("О библиотеке");
    setSurface({.color = colorScheme().surface,
                .radius = 14,
                .border = {.color = colorScheme().outlineVariant}});
}

} // namespace veltram
