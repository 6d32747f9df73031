/*
 * Draws the standard icons as vector strokes, so one description serves at whatever size and
 * colour is asked for. `strokesOf` turns an icon into a path on a square grid, and `paintIcon`
 * fits that grid into a box and strokes it. Both users go through `paintIcon`: the `Icon` widget
 * at each repaint, and `iconImage`, which renders pixmaps once. The widget therefore follows
 * changes of the ambient `IconTheme`, while an image keeps the colours it was made with. No path
 * is cached; each painting builds its own.
 */
#include "engine/ui/icons.h"

#include "engine/ui/theme.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

#include <algorithm>

namespace veltram::engine {
namespace {

// The side of the grid that all the coordinates below refer to, with y growing downwards.
// `Icon::side` also uses it as the size when nothing else sets one.
constexpr qreal gridSide = 24;
// In grid units, so it scales with the icon: 2 wide in a box of 24, 4 in a box of 48.
constexpr qreal strokeWidth = 2;

/// Strokes on the grid. They make one path, so a translucent colour stays even where they cross.
struct Strokes {
    // Each call starts a separate piece of the path and does not close it. An outline is closed by
    // repeating its first point at the end.
    Strokes& line(std::initializer_list<QPointF> points) {
        path.addPolygon(QPolygonF(QList<QPointF>(points)));
        return *this;
    }

    /// Angles in degrees, anticlockwise from three o'clock.
    Strokes& arc(QPointF center, qreal radius, qreal start = 0, qreal sweep = 360) {
        // The square around the circle: centre (12, 12) with radius 9 gives 3 to 21 on both axes,
        // and the stroke reaches 1 further on each side.
        const QRectF bounds(center - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
        // Without this move, `arcTo` would draw a line from the end of the previous piece to the
        // start of the arc.
        path.arcMoveTo(bounds, start);
        path.arcTo(bounds, start, sweep);
        return *this;
    }

    // A line only 0.2 long: the round caps of the pen in `paintIcon` make it a spot about as wide
    // as a stroke.
    Strokes& dot(QPointF center) {
        return line({center - QPointF(0, 0.1), center + QPointF(0, 0.1)});
    }

    // Turns what has been collected so far about the middle of the grid; pieces added afterwards
    // stay unturned. Positive degrees turn clockwise on the screen, the opposite of `arc`.
    Strokes& turned(qreal degrees) {
        constexpr qreal middle = gridSide / 2;
        // The steps apply to a point from the last to the first. For 90 degrees, the arrow tip
        // (19, 12) moves to (7, 0), turns to (0, 7) and ends at (12, 19), pointing down.
        path = QTransform()
                   .translate(middle, middle)
                   .rotate(degrees)
                   .translate(-middle, -middle)
                   .map(path);
        return *this;
    }

    QPainterPath path;
    /// The closed outlines are filled as well as stroked.
    bool filled = false;
};

// Returned by value, so a case can take another icon's strokes and add to them or turn them
// without affecting that icon. Such a case must build on one that draws itself directly; two that
// referred to each other would recurse without end.
Strokes strokesOf(Icons icon) {
    switch (icon) {
    case Icons::addCircle:
        return strokesOf(Icons::removeCircle).line({{12, 7.5}, {12, 16.5}});
    case Icons::arrowBack:
        return strokesOf(Icons::arrowForward).turned(180);
    case Icons::arrowDown:
        return strokesOf(Icons::arrowForward).turned(90);
    case Icons::arrowForward:
        return Strokes().line({{5, 12}, {18.5, 12}}).line({{12.5, 5.5}, {19, 12}, {12.5, 18.5}});
    case Icons::arrowUp:
        return strokesOf(Icons::arrowForward).turned(-90);
    case Icons::bookmark:
        return Strokes().line({{7, 20}, {7, 4}, {17, 4}, {17, 20}, {12, 16}, {7, 20}});
    case Icons::bookmarkAdd:
        // The right edge of the ribbon starts only at y 13, which leaves the upper corner to the
        // plus, spanning 14 to 22 across and 3 to 11 down.
        return Strokes()
            .line({{6, 20}, {6, 4}, {13, 4}})
            .line({{14, 20}, {10, 17}, {6, 20}})
            .line({{14, 13}, {14, 20}})
            .line({{18, 3}, {18, 11}})
            .line({{14, 7}, {22, 7}});
    case Icons::calendar:
        return Strokes()
            .line({{4, 6}, {20, 6}, {20, 20}, {4, 20}, {4, 6}})
            .line({{4, 10.5}, {20, 10.5}})
            .line({{8, 3.5}, {8, 7.5}})
            .line({{16, 3.5}, {16, 7.5}})
            .dot({12, 15});
    case Icons::check:
        return Strokes().line({{4.8, 12.6}, {9.4, 17.2}, {19.2, 7.2}});
    case Icons::checkCircle:
        return Strokes().arc({12, 12}, 9).line({{7.8, 12.3}, {10.6, 15.1}, {16.4, 9.3}});
    case Icons::chevronDown:
        return strokesOf(Icons::chevronRight).turned(90);
    case Icons::chevronLeft:
        return strokesOf(Icons::chevronRight).turned(180);
    case Icons::chevronRight:
        return Strokes().line({{9.5, 6.5}, {15, 12}, {9.5, 17.5}});
    case Icons::chevronUp:
        return strokesOf(Icons::chevronRight).turned(-90);
    case Icons::clock:
        return Strokes().arc({12, 12}, 9).line({{12, 7}, {12, 12}, {15.5, 14}});
    case Icons::close:
        return Strokes().line({{6, 6}, {18, 18}}).line({{18, 6}, {6, 18}});
    case Icons::edit:
        return Strokes()
            .line({{5, 16}, {15, 6}, {18, 9}, {8, 19}, {5, 19}, {5, 16}})
            .line({{4, 21.5}, {20, 21.5}});
    case Icons::cloudDone:
        // A negative sweep runs clockwise. The right arc goes from 60 to -90 degrees and ends at
        // (16.5, 18), the left one ends at (7.5, 18), and the base line joins these two points.
        return Strokes()
            .arc({7.5, 14.5}, 3.5, 90, 180)
            .arc({12.5, 10.5}, 5, 165, -150)
            .arc({16.5, 14.5}, 3.5, 60, -150)
            .line({{7.5, 18}, {16.5, 18}});
    case Icons::cloudOff:
        return strokesOf(Icons::cloudDone).line({{3, 3}, {21, 21}});
    case Icons::cloudUpload:
        return strokesOf(Icons::cloudDone)
            .line({{12, 16}, {12, 11}})
            .line({{9.8, 13.2}, {12, 11}, {14.2, 13.2}});
    case Icons::copy:
        return Strokes()
            .line({{9, 8}, {19, 8}, {19, 21}, {9, 21}, {9, 8}})
            .line({{5, 16}, {5, 4}, {15, 4}});
    case Icons::deleteOutline:
        return Strokes()
            .line({{6.5, 8}, {7.5, 20}, {16.5, 20}, {17.5, 8}})
            .line({{4.5, 6}, {19.5, 6}})
            .line({{9.5, 6}, {9.5, 4}, {14.5, 4}, {14.5, 6}})
            .line({{10, 10.5}, {10, 17}})
            .line({{14, 10.5}, {14, 17}});
    case Icons::difference:
        return Strokes()
            .line({{4, 4}, {14, 4}, {14, 14}, {4, 14}, {4, 4}})
            .line({{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}});
    case Icons::download:
        return Strokes()
            .line({{12, 4}, {12, 15}})
            .line({{7.5, 10.5}, {12, 15}, {16.5, 10.5}})
            .line({{5, 19.5}, {19, 19.5}});
    case Icons::dropDown:
        // The triangle is not filled: it is so small that its strokes nearly cover the inside, and
        // the last segment, down the middle, covers the gap they leave.
        return Strokes().line(
            {{12, 10.5}, {15.5, 10.5}, {12, 14}, {8.5, 10.5}, {12, 10.5}, {12, 13}});
    case Icons::fullscreen:
        return Strokes()
            .line({{4, 9}, {4, 4}, {9, 4}})
            .line({{15, 4}, {20, 4}, {20, 9}})
            .line({{20, 15}, {20, 20}, {15, 20}})
            .line({{9, 20}, {4, 20}, {4, 15}});
    case Icons::fullscreenExit:
        return Strokes()
            .line({{4, 9}, {9, 9}, {9, 4}})
            .line({{15, 4}, {15, 9}, {20, 9}})
            .line({{20, 15}, {15, 15}, {15, 20}})
            .line({{9, 20}, {9, 15}, {4, 15}});
    case Icons::handshake:
        return Strokes()
            .line({{1.5, 7}, {4.5, 7}, {4.5, 15}, {1.5, 15}})
            .line({{22.5, 7}, {19.5, 7}, {19.5, 15}, {22.5, 15}})
            // The right hand lies over the left, its thumb reaching across it.
            .line({{19.5, 8.5}, {15.5, 6.5}, {12, 8}, {9, 11}, {10.5, 12.5}, {13.5, 10}})
            .line({{4.5, 8.5}, {7.5, 7.5}})
            // The left hand's fingers wrap round the right hand's edge.
            .line({{4.5, 13.5}, {8.5, 17.5}, {10.5, 18.5}, {12, 17.5}, {19.5, 13.5}})
            .line({{11.5, 14.5}, {13.5, 16.5}})
            .line({{14.5, 12.5}, {16.5, 14.5}});
    case Icons::info:
        return Strokes().arc({12, 12}, 9).line({{12, 11.5}, {12, 16.2}}).dot({12, 8});
    case Icons::logIn:
        return Strokes()
            .line({{14, 4}, {19, 4}, {19, 20}, {14, 20}})
            .line({{4, 12}, {14, 12}})
            .line({{10.5, 8.5}, {14, 12}, {10.5, 15.5}});
    case Icons::logOut:
        return Strokes()
            .line({{10, 4}, {5, 4}, {5, 20}, {10, 20}})
            .line({{9, 12}, {20, 12}})
            .line({{16.5, 8.5}, {20, 12}, {16.5, 15.5}});
    case Icons::link:
        // The half rings end at x 8 and x 16, where the straight pieces take over; these stop at
        // 11 and 13, so the two links stay apart.
        return Strokes()
            .arc({8, 12}, 4, 90, 180)
            .line({{8, 8}, {11, 8}})
            .line({{8, 16}, {11, 16}})
            .arc({16, 12}, 4, -90, 180)
            .line({{13, 8}, {16, 8}})
            .line({{13, 16}, {16, 16}})
            .line({{9, 12}, {15, 12}});
    case Icons::lock:
        return Strokes()
            .line({{6.5, 11}, {17.5, 11}, {17.5, 20}, {6.5, 20}, {6.5, 11}})
            .line({{8.5, 11}, {8.5, 8}})
            .line({{15.5, 11}, {15.5, 8}})
            .arc({12, 8}, 3.5, 0, 180)
            .dot({12, 15.5});
    case Icons::lockReset:
        return strokesOf(Icons::restore)
            .line({{9.5, 11.5}, {14.5, 11.5}, {14.5, 15.5}, {9.5, 15.5}, {9.5, 11.5}})
            .arc({12, 11.5}, 1.6, 0, 180);
    case Icons::moreHorizontal:
        return Strokes().dot({5, 12}).dot({12, 12}).dot({19, 12});
    case Icons::list:
        return Strokes()
            .dot({5, 7})
            .dot({5, 12})
            .dot({5, 17})
            .line({{9, 7}, {20, 7}})
            .line({{9, 12}, {20, 12}})
            .line({{9, 17}, {20, 17}});
    case Icons::openInNew:
        return Strokes()
            .line({{11, 5}, {5, 5}, {5, 19}, {19, 19}, {19, 13}})
            .line({{14, 4}, {20, 4}, {20, 10}})
            .line({{20, 4}, {11, 13}});
    case Icons::personAdd:
        // The shoulders are the upper half of a circle centred at y 20.5 with radius 6.5, so they
        // peak at y 14, below the head, which ends at 11.5.
        return Strokes()
            .arc({10, 8}, 3.5)
            .arc({10, 20.5}, 6.5, 0, 180)
            .line({{16.5, 10}, {21.5, 10}})
            .line({{19, 7.5}, {19, 12.5}});
    case Icons::playArrow:
        return Strokes().line({{8, 5}, {19, 12}, {8, 19}, {8, 5}});
    case Icons::pushPin:
        return Strokes()
            .line({{9, 4}, {15, 4}, {15, 9.5}, {18, 14}, {6, 14}, {9, 9.5}, {9, 4}})
            .line({{12, 14}, {12, 21}});
    case Icons::pushPinFilled: {
        // Filling affects the head only, as the needle is a single line and encloses no area.
        Strokes pin = strokesOf(Icons::pushPin);
        pin.filled = true;
        return pin;
    }
    case Icons::refresh:
        return Strokes().arc({12, 12}, 7, 25, 310).line({{19, 4.5}, {19, 9.5}, {14, 9.5}});
    case Icons::removeCircle:
        return Strokes().arc({12, 12}, 9).line({{7.5, 12}, {16.5, 12}});
    case Icons::restore:
        // The mirror image of `refresh` about x 12: the start of 25 degrees becomes 155, the sweep
        // changes sign, and the arrowhead's corner moves from x 19 to x 5.
        return Strokes().arc({12, 12}, 7, 155, -310).line({{5, 4.5}, {5, 9.5}, {10, 9.5}});
    case Icons::sync:
        // Each arc covers 160 degrees, which leaves gaps of 20, and ends at the tip of an
        // arrowhead, at (5, 12) and (19, 12). The second half is the first turned by 180 degrees.
        return Strokes()
            .arc({12, 12}, 7, 20, 160)
            .line({{2.8, 9.6}, {5, 12}, {7.4, 9.8}})
            .arc({12, 12}, 7, 200, 160)
            .line({{21.2, 14.4}, {19, 12}, {16.6, 14.2}});
    case Icons::search:
        return Strokes().arc({10, 10}, 6).line({{14.5, 14.5}, {20, 20}});
    case Icons::notifications:
        return Strokes()
            .line({{5, 17}, {19, 17}, {17.5, 15}, {17.5, 10}})
            .arc({12, 10}, 5.5, 0, 180)
            .line({{6.5, 10}, {6.5, 15}, {5, 17}})
            .line({{10, 20}, {14, 20}});
    case Icons::image:
        return Strokes()
            .line({{4, 4}, {20, 4}, {20, 20}, {4, 20}, {4, 4}})
            .line({{6.5, 17}, {10.5, 12}, {13.5, 15}, {15.5, 13}, {18, 17}})
            .arc({15.5, 8.5}, 1.5);
    case Icons::photoLibrary:
        return Strokes()
            .line({{8, 3}, {21, 3}, {21, 16}, {8, 16}, {8, 3}})
            .line({{10, 14}, {13.5, 9.5}, {16, 12.5}, {17.5, 11}, {19.5, 14}})
            .arc({17, 6.5}, 1)
            .line({{5, 6}, {5, 19}, {18, 19}});
    case Icons::pause:
        return Strokes().line({{9, 6}, {9, 18}}).line({{15, 6}, {15, 18}});
    case Icons::send:
        return Strokes()
            .line({{4, 4.5}, {20.5, 12}, {4, 19.5}, {6.5, 12}, {4, 4.5}})
            .line({{6.5, 12}, {13, 12}});
    case Icons::share:
        // The joining lines end on the rings, not at their centres: (8.2, 10.8) lies 2.2 and 1.2
        // from (6, 12), which is a distance of about 2.5, the radius.
        return Strokes()
            .arc({18, 5.5}, 2.5)
            .arc({6, 12}, 2.5)
            .arc({18, 18.5}, 2.5)
            .line({{8.2, 10.8}, {15.8, 6.7}})
            .line({{8.2, 13.2}, {15.8, 17.3}});
    case Icons::stop:
        return Strokes().line({{7, 7}, {17, 7}, {17, 17}, {7, 17}, {7, 7}});
    case Icons::systemUpdate:
        return Strokes()
            .line({{7, 3}, {17, 3}, {17, 21}, {7, 21}, {7, 3}})
            .line({{12, 7.5}, {12, 15}})
            .line({{9, 12.5}, {12, 15.5}, {15, 12.5}});
    case Icons::tune:
        return Strokes()
            .line({{4, 7}, {20, 7}})
            .line({{4, 17}, {20, 17}})
            .line({{9, 4.5}, {9, 9.5}})
            .line({{15, 14.5}, {15, 19.5}});
    // The centres and the radius belong together: 10.64 times the cosine of 20 degrees is 10, and
    // times the sine 3.64, so both arcs end at (2, 12) and (22, 12).
    case Icons::visibility:
        // Two arcs meet at the corners of the eye, 10 either side of the pupil.
        return Strokes()
            .arc({12, 15.64}, 10.64, 20, 140)
            .arc({12, 8.36}, 10.64, 200, 140)
            .arc({12, 12}, 3);
    case Icons::visibilityOff:
        return strokesOf(Icons::visibility).line({{4, 4}, {20, 20}});
    case Icons::zoomIn:
        return strokesOf(Icons::search).line({{7, 10}, {13, 10}}).line({{10, 7}, {10, 13}});
    case Icons::volumeUp:
        return Strokes()
            .line({{4, 9.5}, {7.5, 9.5}, {12, 5.5}, {12, 18.5}, {7.5, 14.5}, {4, 14.5}, {4, 9.5}})
            .arc({12, 12}, 4, -45, 90)
            .arc({12, 12}, 7.5, -50, 100);
    case Icons::volumeOff:
        return Strokes()
            .line({{4, 9.5}, {7.5, 9.5}, {12, 5.5}, {12, 18.5}, {7.5, 14.5}, {4, 14.5}, {4, 9.5}})
            .arc({12, 12}, 4, -45, 90)
            .line({{3, 3}, {21, 21}});
    }
    // Each case returns, and there is no default, so a compiler can warn about an enumerator
    // without a drawing. Reaching this point with any other value is undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace

// The shorter side of the box sets the scale and the icon is centred along the longer one: a box
// of 48 by 24 at the origin gives scale 1 and an icon from x 12 to 36. The painter's own state is
// restored at the end.
void paintIcon(QPainter& painter, const QRectF& box, Icons icon, const QColor& color) {
    const qreal scale = std::min(box.width(), box.height()) / gridSide;
    const Strokes strokes = strokesOf(icon);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center());
    painter.scale(scale, scale);
    painter.translate(-gridSide / 2, -gridSide / 2);
    if (strokes.filled)
        painter.fillPath(strokes.path, color);
    painter.strokePath(strokes.path,
                       QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.restore();
}

// `size` is in logical pixels. With a device pixel ratio of 2, a size of 24 makes a pixmap of 48
// by 48 that still counts, and is painted, as 24 by 24.
QIcon iconImage(Icons icon, int size, const QColor& color) {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1;
    QIcon image;
    const auto add = [&](QIcon::Mode mode, const QColor& ink) {
        QPixmap pixmap(QSize(size, size) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        // A new pixmap has undefined content, so it is cleared before the strokes go on.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintIcon(painter, QRectF(0, 0, size, size), icon, ink);
        // Painting has to be finished before the icon takes its copy of the pixmap.
        painter.end();
        image.addPixmap(pixmap, mode);
    };
    add(QIcon::Normal, color);
    // Given explicitly, as Qt would otherwise derive a disabled look from the normal pixmap.
    add(QIcon::Disabled, colorScheme().disabledContent());
    return image;
}

// An empty size or colour means that the ambient theme is asked each time. The fixed policy keeps
// layouts to `sizeHint`.
Icon::Icon(Icons icon, std::optional<qreal> size, std::optional<QColor> color)
    : m_icon(icon), m_size(size), m_color(color) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A repaint is enough, since the size does not depend on which icon is shown.
void Icon::setIcon(Icons icon) {
    m_icon = icon;
    update();
}

QSize Icon::sizeHint() const {
    // Rounded up so that a fractional side is not cut: 18.5 asks for 19.
    const int whole = qCeil(side());
    return {whole, whole};
}

void Icon::paintEvent(QPaintEvent*) {
    const IconTheme ambient = IconTheme::of(this);
    QPainter painter(this);
    // The ambient opacity applies even when the icon has a colour of its own.
    painter.setOpacity(ambient.opacity.value_or(1));
    // The icon's own colour wins, then the ambient one, then the scheme's `onSurface`.
    paintIcon(painter, rect(), m_icon,
              m_color.value_or(ambient.color.value_or(colorScheme().onSurface)));
}

// The widget's own size is tested first, which spares the walk through its ancestors.
qreal Icon::side() const {
    return m_size ? *m_size : IconTheme::of(this).size.value_or(gridSide);
}

} // namespace veltram::engine
