/*
 * Shows a shop's cover as the first of three that is available: a built-in picture painted from a
 * table, a downloaded image, or the initials in a circle. The constructor settles the built-in
 * picture and starts load() only when there is none and the shop's address resolves. paintEvent()
 * tests the same members in that order at each repaint, so the initials show while the download
 * runs and remain if it brings nothing.
 */
#include "shops/shop_brand_mark.h"

#include "backend/media_loader.h"
#include "engine/runtime/task.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/color_scheme.h"
#include "engine/ui/text_style.h"
#include "engine/ui/theme.h"
#include "widgets/cover_images.h"
#include "widgets/illustrated_icon/glyph_painter.h"

#include <QPainter>
#include <QPainterPath>

namespace veltram {

using namespace engine;

namespace {

/// How a built-in picture is drawn: a name on a ground of two colours beside an emblem.
struct PictureArt {
    QString picture;
    QString name;
    // The gradient runs from this colour at the bottom left to `to` at the top right.
    QRgb from;
    QRgb to;
    Glyph emblem;
};

// The table is built at the first call rather than at program start, and the reference stays valid
// for later calls.
const std::vector<PictureArt>& pictureArt() {
    static const std::vector<PictureArt> art{
        {"assets/branding/atlet-market.webp", "АТЛЕТ·МАРКЕТ", 0xFF3A2614, 0xFFB8742A, Glyph::shop},
        {"assets/branding/protein-dom.webp", "ПРОТЕИН ДОМ", 0xFF14263A, 0xFF2F7FB8, Glyph::chart},
        {"assets/branding/sila-nutrition.webp", "СИЛА", 0xFF3A1414, 0xFFB83A2F, Glyph::lamp},
        {"assets/branding/zhelezny-klub.webp", "ЖЕЛЕЗНЫЙ КЛУБ", 0xFF1E1E22, 0xFF6B6F7A,
         Glyph::folder},
        {"assets/branding/vitamin-lavka.webp", "ВИТАМИН ЛАВКА", 0xFF14301E, 0xFF3FA35E,
         Glyph::checklist},
        {"assets/branding/formula-sporta.webp", "ФОРМУЛА СПОРТА", 0xFF2A1A38, 0xFF8A55C2,
         Glyph::book},
        {"assets/branding/laboratoria.webp", "ЛАБОРАТОРИЯ", 0xFF102E33, 0xFF2A9BA8, Glyph::note},
        {"assets/branding/start-fit.webp", "СТАРТ ФИТ", 0xFF332B10, 0xFFC9A227, Glyph::compass},
        {fallbackShopPicture(), "ПАРТНЁР", 0xFF201F21, 0xFF4A3324, Glyph::bookmark},
    };
    return art;
}

} // namespace

// Both refusals come before the painter is touched, so after false the caller can go on and draw
// something else with it.
bool paintShopPicture(QPainter& painter, const QRectF& area, const QString& picture) {
    const auto& all = pictureArt();
    const auto art = std::ranges::find(all, picture, &PictureArt::picture);
    if (art == all.end() || area.isEmpty())
        return false;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = std::min(area.height() * 0.18, 18.0);
    QLinearGradient ground(area.bottomLeft(), area.topRight());
    ground.setColorAt(0, QColor::fromRgba(art->from));
    ground.setColorAt(1, QColor::fromRgba(art->to));
    QPainterPath frame;
    frame.addRoundedRect(area, radius, radius);
    painter.fillPath(frame, ground);

    // The emblem in a light ring, the name beside it.
    const qreal side = std::min(area.height() * 0.62, area.width() * 0.3);
    // 0.19 is half of what 0.62 leaves of the height, so the ring's left margin equals its top
    // one: in a 240 by 100 box it is 62 wide and starts at 19. A narrow box limits it to 0.3 of
    // the width instead.
    const QRectF ring(area.left() + area.height() * 0.19, area.center().y() - side / 2, side, side);
    painter.setPen(QPen(QColor(255, 255, 255, 210), std::max(1.5, side * 0.05)));
    painter.setBrush(QColor(255, 255, 255, 28));
    painter.drawEllipse(ring);
    const qreal inset = side * 0.22;
    paintGlyph(painter, ring.adjusted(inset, inset, -inset, -inset), art->emblem,
               QColor(255, 255, 255, 235));

    const QRectF words(ring.right() + side * 0.25, area.top(),
                       area.right() - ring.right() - side * 0.4, area.height());
    QFont font = painter.font();
    font.setWeight(QFont::Black);
    font.setLetterSpacing(QFont::PercentageSpacing, 104);
    // At a height of 100 the name starts at 20 px. The floor of 6 matters in a tiny box, where
    // int() could otherwise cut the pixel size to 0.
    qreal size = std::max(6.0, area.height() * 0.2);
    font.setPixelSize(int(size));
    // Shrinks the name until it fits on two lines.
    for (; size > 6; size -= 1) {
        font.setPixelSize(int(size));
        const QFontMetricsF metrics(font);
        const QRectF needed =
            metrics.boundingRect(words, Qt::TextWordWrap | Qt::AlignVCenter, art->name);
        // Width is tested too, because word wrap does not split a word, and a long one can stick
        // out of `words` sideways.
        if (needed.width() <= words.width() && needed.height() <= words.height() * 0.8)
            break;
    }
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(words, Qt::TextWordWrap | Qt::AlignVCenter | Qt::AlignLeft, art->name);
    painter.restore();
    return true;
}

ShopBrandMark::ShopBrandMark(const Shop& shop, bool banner, AppBackend& backend)
    : m_backend(backend), m_banner(banner),
      m_initials(shopInitials(shop.title().value_or(QString()))) {
    setObjectName("shopBrandMark");
    // The card around it says the shop's name; the picture and the initials add nothing.
    engine::setAccessibilityHidden(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_picture = localShopCover(shop);
    if (m_picture)
        return;
    const QString& origin = backend.mediaOrigin();
    const auto address = coverUri(shop.image().value_or(QString()), origin);
    if (!address)
        return;
    // Only the fallback shop with the fallback address gets the painted picture; another shop with
    // that address, or this one with a different image, goes on to the download.
    const auto ownMedia = QUrl(origin).resolved(QUrl(fallbackShopCover()));
    if (shop.id() == fallbackShopId() && *address == ownMedia) {
        m_picture = fallbackShopPicture();
        return;
    }
    spawn(load(*address));
}

Task<> ShopBrandMark::load(QUrl url) {
    // The showcase is built again at every keystroke: a picture its client already has shows at
    // once, and one still on its way is downloaded and decoded once for every mark that waits.
    const Task<QImage> image = CoverImages::of(m_backend).image(std::move(url), false);
    QImage arrived = co_await guarded(this, image);
    if (arrived.isNull())
        co_return; // the initials stay
    // Stored only when not null, since paintEvent() and showsMonogram() take a null m_image to
    // mean that nothing has arrived.
    m_image = std::move(arrived);
    update();
}

void ShopBrandMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    if (m_picture) {
        // Drawn at its own proportions, as a picture would be.
        const QSizeF fitted = QSizeF(2.4, 1).scaled(area.size(), Qt::KeepAspectRatio);
        // In a 300 by 100 widget the 2.4 to 1 box is 240 by 100 and starts at x 30.
        const QRectF box(area.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted);
        // A name missing from the table falls through; no download was started for it, so the
        // initials are drawn.
        if (paintShopPicture(painter, box, *m_picture))
            return;
    }
    if (!m_image.isNull()) {
        const QSizeF fitted = QSizeF(m_image.size()).scaled(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(
            QRectF(area.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted), m_image);
        return;
    }
    paintMonogram(painter);
}

void ShopBrandMark::paintMonogram(QPainter& painter) const {
    const QColor primary = colorScheme().primary;
    // The circle is at most 68 px wide in a banner and 48 elsewhere, less when the widget's
    // shorter edge is smaller.
    const qreal side = std::min<qreal>(m_banner ? 68 : 48, std::min(width(), height()));
    const QRectF circle(QPointF(width() - side, height() - side) / 2, QSizeF(side, side));
    painter.setBrush(withOpacity(primary, 0.08));
    painter.setPen(QPen(withOpacity(primary, 0.45), 1));
    // The half-pixel inset keeps the 1 px outline inside the circle's square.
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    if (m_initials.isEmpty()) {
        const qreal icon = side * 0.5;
        paintGlyph(painter, QRectF(circle.center() - QPointF(icon, icon) / 2, QSizeF(icon, icon)),
                   Glyph::shop, primary);
        return;
    }
    QFont font = painter.font();
    font.setBold(true);
    // For a side of 48 the text starts at 19 px and may be 37.4 px wide.
    qreal size = side * 0.4;
    font.setPixelSize(int(size));
    // Shrunk until the initials fit inside the circle.
    while (size > 6 && QFontMetricsF(font).horizontalAdvance(m_initials) > side * 0.78) {
        size -= 1;
        font.setPixelSize(int(size));
    }
    painter.setFont(font);
    painter.setPen(primary);
    painter.drawText(circle, Qt::AlignCenter, m_initials);
}

} // namespace veltram
