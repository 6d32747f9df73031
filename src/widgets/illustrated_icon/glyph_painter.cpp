/*
 * Turns a Glyph into pixels on a painter. paintGlyph works out the size in device pixels, gets a
 * pixmap of that size from rendered(), and draws it aligned to the device. rendered() looks in
 * QPixmapCache first and runs GlyphPainter only on a miss. Names and draw functions come from one
 * table indexed by the enum. Alpha stays out of the pixmap and is applied as opacity in the last
 * step.
 */
#include "widgets/illustrated_icon/glyph_painter.h"

#include "widgets/illustrated_icon/glyph_desk.h"
#include "widgets/illustrated_icon/glyph_lab.h"
#include "widgets/illustrated_icon/glyph_navigation.h"
#include "widgets/illustrated_icon/glyph_reading.h"
#include "widgets/illustrated_icon/glyph_sport.h"
#include "widgets/illustrated_icon/ink.h"

#include <QPainter>
#include <QPixmapCache>
#include <QtMath>

namespace veltram {

using namespace art;

namespace {

// The draw functions are static members, so a plain function pointer holds them and no object is
// needed.
struct Routine {
    const char* name;
    void (*draw)(Ink&);
};

// In the order of `Glyph`.
constexpr Routine routines[] = {
    {"news", NavigationArt::news},
    {"book", NavigationArt::book},
    {"calculator", NavigationArt::calculator},
    {"dashboard", NavigationArt::dashboard},
    {"shop", NavigationArt::shop},
    {"profile", NavigationArt::profile},
    {"program", DeskArt::program},
    {"calendar", DeskArt::calendar},
    {"checklist", DeskArt::checklist},
    {"report", DeskArt::report},
    {"clock", DeskArt::clock},
    {"compass", NavigationArt::compass},
    {"sliders", DeskArt::sliders},
    {"swap", DeskArt::swap},
    {"link", DeskArt::link},
    {"metronome", DeskArt::metronome},
    {"people", NavigationArt::people},
    {"flag", DeskArt::flag},
    {"moon", DeskArt::moon},
    {"scale", DeskArt::scale},
    {"balance", DeskArt::balance},
    {"dumbbell", SportArt::dumbbell},
    {"nutrition", SportArt::nutrition},
    {"tape", SportArt::tape},
    {"chart", SportArt::chart},
    {"fire", SportArt::fire},
    {"heart", SportArt::heart},
    {"trophy", SportArt::trophy},
    {"body", SportArt::body},
    {"pin", SportArt::pin},
    {"stopwatch", SportArt::stopwatch},
    {"vials", LabArt::vials},
    {"elimination", LabArt::elimination},
    {"molecule", LabArt::molecule},
    {"dose", LabArt::dose},
    {"microscope", LabArt::microscope},
    {"tubes", LabArt::tubes},
    {"pill", LabArt::pill},
    {"jar", LabArt::jar},
    {"shield", LabArt::shield},
    {"female", LabArt::female},
    {"folder", ReadingArt::folder},
    {"note", ReadingArt::note},
    {"bookmark", ReadingArt::bookmark},
    {"key", ReadingArt::key},
    {"chat", ReadingArt::chat},
    {"send", ReadingArt::send},
    {"lamp", ReadingArt::lamp},
    {"mail", ReadingArt::mail},
    {"cloud", ReadingArt::cloud},
    {"devices", ReadingArt::devices},
    {"bolt", ReadingArt::bolt},
    {"bell", ReadingArt::bell},
    {"lock", ReadingArt::lock},
    {"personLock", ReadingArt::personLock},
};
// Checks the count only. Two swapped entries would still compile and give each glyph the other's
// picture and name.
static_assert(std::size(routines) == glyphCount);

// The enum value is the index, so the argument has to be one of the declared glyphs.
const Routine& routineOf(Glyph glyph) {
    return routines[static_cast<int>(glyph)];
}

/// The opaque glyph in a square of `side` pixels, with a margin for edges that reach past it.
QPixmap rendered(Glyph glyph, const QColor& color, int side) {
    // rgb() reports full alpha whatever the colour's own is, so colours that differ only in alpha
    // share one pixmap.
    const QString key =
        QString::asprintf("glyph:%d:%d:%x", static_cast<int>(glyph), side, color.rgb());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;

    // One grid unit, rounded up to whole pixels, on each side.
    const int margin = qCeil(side / gridSide);
    pixmap = QPixmap(side + 2 * margin, side + 2 * margin);
    pixmap.fill(Qt::transparent);
    QPainter canvas(&pixmap);
    canvas.translate(margin, margin);
    GlyphPainter(glyph, color).paint(canvas, QSizeF(side, side));
    // Painting has to end before the pixmap is shared with the cache and the caller.
    canvas.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace

QString toString(Glyph glyph) {
    return QStringLiteral("Glyph.") + routineOf(glyph).name;
}

GlyphPainter::GlyphPainter(Glyph glyph, const QColor& color)
    : m_glyph(glyph), m_color(withAlpha(color, 1)) {}

void GlyphPainter::paint(QPainter& canvas, const QSizeF& area) const {
    if (area.isEmpty())
        return;
    // The transforms below act on a point in reverse order: centre the grid on the origin, scale,
    // move to the middle of the area. In an area of 100 by 60 the glyph covers x 20 to 80.
    const qreal unit = std::min(area.width(), area.height()) / gridSide;
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.translate(area.width() / 2, area.height() / 2);
    canvas.scale(unit, unit);
    canvas.translate(-gridSide / 2, -gridSide / 2);
    Ink pad(canvas, m_color);
    routineOf(m_glyph).draw(pad);
    canvas.restore();
}

void paintGlyph(QPainter& painter, const QRectF& area, Glyph glyph, const QColor& color) {
    // Covers the screen's pixel ratio as well as any scaling the caller has set up.
    const QTransform toDevice = painter.deviceTransform();
    // The determinant is the factor for areas, so its root is the factor for lengths: a pixel
    // ratio of 2 gives 4, hence 2. Rotation leaves it alone, and abs() allows for mirroring.
    const qreal scale = std::sqrt(std::abs(toDevice.determinant()));
    // An area of 24 at scale 2 needs 48 pixels. An empty area or a collapsed transform gives 0 and
    // returns before the division by `scale` and the inversion below.
    const int side = qRound(std::min(area.width(), area.height()) * scale);
    if (side <= 0)
        return;

    const QPixmap pixmap = rendered(glyph, color, side);
    // Includes the margins, so it overhangs the glyph's square equally on all sides.
    QRectF target(QPointF(), QSizeF(pixmap.size()) / scale);
    target.moveCenter(area.center());
    // Between two device pixels the picture would blur.
    const QPointF corner = toDevice.map(target.topLeft());
    // Halves go up on both sides of zero: 2.5 becomes 3 and -2.5 becomes -2.
    const QPointF snapped(std::floor(corner.x() + 0.5), std::floor(corner.y() + 0.5));
    // drawPixmap takes logical coordinates, so the snapped corner is mapped back.
    target.moveTopLeft(toDevice.inverted().map(snapped));

    painter.save();
    // Multiplies with the caller's opacity: 0.5 and 0.5 give 0.25.
    painter.setOpacity(painter.opacity() * color.alphaF());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, pixmap, pixmap.rect());
    painter.restore();
}

} // namespace veltram
