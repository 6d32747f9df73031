// Draws the four muscle figures of the workout screens (a man and a woman, from the front and
// from behind) and writes their outlines and muscle regions as assets/workout_anatomy/regions.json
// with the body images beside it as WebP, in an image space of 1024 × 1536.
//
// Every shape is built here from ellipses, tapered limbs and a few curves; the regions are those
// shapes cut to the body's outline, so the painted regions and the tapped ones are the same.
//
// Usage: veltram_make_anatomy <output folder>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr qreal width = 1024;
constexpr qreal height = 1536;
constexpr qreal middle = width / 2;

/// The proportions of one body; every x is a distance from the middle.
struct Body {
    qreal shoulder; // centre of the deltoid
    qreal deltoid;  // its radius
    qreal armpit;
    qreal waist;
    qreal hip;
    qreal upperArm; // radius at the shoulder
    qreal elbowX;
    qreal elbowR;
    qreal wristX;
    qreal wristR;
    qreal hipJoint;
    qreal thigh; // radius at the hip
    qreal kneeX;
    qreal kneeR;
    qreal ankleX;
    qreal ankleR;
    qreal calf;
    qreal chestDepth; // how far down the pectorals reach
    bool female;
};

const Body man{.shoulder = 192,
               .deltoid = 62,
               .armpit = 168,
               .waist = 128,
               .hip = 150,
               .upperArm = 54,
               .elbowX = 238,
               .elbowR = 38,
               .wristX = 262,
               .wristR = 25,
               .hipJoint = 100,
               .thigh = 92,
               .kneeX = 92,
               .kneeR = 52,
               .ankleX = 84,
               .ankleR = 28,
               .calf = 54,
               .chestDepth = 450,
               .female = false};
const Body woman{.shoulder = 168,
                 .deltoid = 52,
                 .armpit = 148,
                 .waist = 110,
                 .hip = 168,
                 .upperArm = 44,
                 .elbowX = 214,
                 .elbowR = 32,
                 .wristX = 236,
                 .wristR = 21,
                 .hipJoint = 110,
                 .thigh = 96,
                 .kneeX = 90,
                 .kneeR = 48,
                 .ankleX = 80,
                 .ankleR = 25,
                 .calf = 50,
                 .chestDepth = 470,
                 .female = true};

/// A limb segment whose radius runs from `ra` at `a` to `rb` at `b`, with round ends.
QPainterPath taper(QPointF a, qreal ra, QPointF b, qreal rb) {
    QPainterPath path;
    const QPointF d = b - a;
    const qreal length = std::hypot(d.x(), d.y());
    const QPointF n(-d.y() / length, d.x() / length);
    QPolygonF side;
    constexpr int steps = 16;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = qreal(i) / steps;
        // A gentle bulge in the middle of the segment, as a muscle would give it.
        const qreal r = ra + (rb - ra) * t + std::sin(t * M_PI) * (ra + rb) * 0.06;
        side.append(a + d * t + n * r);
    }
    for (int i = steps; i >= 0; --i) {
        const qreal t = qreal(i) / steps;
        const qreal r = ra + (rb - ra) * t + std::sin(t * M_PI) * (ra + rb) * 0.06;
        side.append(a + d * t - n * r);
    }
    path.addPolygon(side);
    path.closeSubpath();
    QPainterPath ends;
    ends.addEllipse(a, ra, ra);
    QPainterPath other;
    other.addEllipse(b, rb, rb);
    // Boolean operations, not added subpaths: the polygon and the circles run opposite ways.
    return path.united(ends).united(other).simplified();
}

/// An ellipse centred at `c`, turned by `degrees`.
QPainterPath oval(QPointF c, qreal rx, qreal ry, qreal degrees = 0) {
    QPainterPath path;
    path.addEllipse(QPointF(), rx, ry);
    QTransform turn;
    turn.translate(c.x(), c.y());
    turn.rotate(degrees);
    return turn.map(path);
}

/// An oval lying along the segment from `a` to `b`, `t` of the way, shifted sideways by `shift`.
QPainterPath along(QPointF a, QPointF b, qreal t, qreal rx, qreal ry, qreal shift = 0) {
    const QPointF d = b - a;
    const qreal length = std::hypot(d.x(), d.y());
    const QPointF n(-d.y() / length, d.x() / length);
    const qreal degrees = std::atan2(d.y(), d.x()) * 180 / M_PI - 90;
    return oval(a + d * t + n * shift, rx, ry, degrees);
}

QPainterPath mirrored(const QPainterPath& path) {
    QTransform flip;
    flip.translate(width, 0);
    flip.scale(-1, 1);
    return flip.map(path);
}

/// The shape and its mirror image on the other side of the body.
QPainterPath both(const QPainterPath& left) {
    return left.united(mirrored(left)).simplified();
}

QPointF left(qreal x, qreal y) {
    return {middle - x, y};
}

struct Joints {
    QPointF shoulderJoint, elbow, wrist, hand, hipJoint, knee, ankle;
};

Joints jointsOf(const Body& b) {
    return {left(b.shoulder + 10, 330), left(b.elbowX, 612),   left(b.wristX, 862),
            left(b.wristX + 6, 935),    left(b.hipJoint, 800), left(b.kneeX, 1120),
            left(b.ankleX, 1420)};
}

QPainterPath torsoOf(const Body& b) {
    QPainterPath half;
    half.moveTo(middle, 250);
    half.lineTo(left(34, 250));
    half.cubicTo(left(60, 285), left(b.shoulder - 60, 280), left(b.shoulder - 10, 300));
    half.cubicTo(left(b.armpit + 8, 360), left(b.armpit, 400), left(b.armpit, 430));
    half.cubicTo(left(b.armpit - 12, 520), left(b.waist, 580), left(b.waist, 650));
    half.cubicTo(left(b.waist + 10, 700), left(b.hip, 740), left(b.hip, 800));
    half.cubicTo(left(b.hip, 840), left(70, 880), left(0, 880));
    half.closeSubpath();
    return both(half);
}

QPainterPath silhouetteOf(const Body& b) {
    const Joints j = jointsOf(b);
    QPainterPath body = torsoOf(b);
    body = body.united(oval({middle, 140}, b.female ? 58 : 62, b.female ? 76 : 80));
    QPainterPath neck;
    neck.addRect(QRectF(middle - (b.female ? 30 : 40), 190, b.female ? 60 : 80, 80));
    body = body.united(neck);
    QPainterPath limbs;
    limbs = limbs.united(oval(left(b.shoulder, 330), b.deltoid, b.deltoid * 1.1));
    limbs = limbs.united(taper(j.shoulderJoint, b.upperArm, j.elbow, b.elbowR));
    limbs = limbs.united(taper(j.elbow, b.elbowR + 2, j.wrist, b.wristR));
    limbs = limbs.united(oval(j.hand, b.wristR + 4, 58, -4));
    limbs = limbs.united(taper(j.hipJoint, b.thigh, j.knee, b.kneeR));
    limbs = limbs.united(taper(j.knee, b.kneeR - 2, j.ankle, b.ankleR));
    limbs = limbs.united(along(j.knee, j.ankle, 0.33, b.calf, 120, -8));
    QPainterPath foot;
    foot.moveTo(j.ankle + QPointF(-b.ankleR, -10));
    foot.cubicTo(j.ankle + QPointF(-b.ankleR - 22, 50), j.ankle + QPointF(-20, 92),
                 j.ankle + QPointF(6, 90));
    foot.cubicTo(j.ankle + QPointF(30, 88), j.ankle + QPointF(b.ankleR + 8, 40),
                 j.ankle + QPointF(b.ankleR, -10));
    foot.closeSubpath();
    limbs = limbs.united(foot);
    return body.united(both(limbs.simplified())).simplified();
}

using Regions = std::vector<std::pair<const char*, QPainterPath>>;

Regions frontRegions(const Body& b) {
    const Joints j = jointsOf(b);
    QPainterPath pec;
    pec.moveTo(left(10, 318));
    pec.cubicTo(left(70, 300), left(b.shoulder - 40, 310), left(b.shoulder - 20, 340));
    pec.cubicTo(left(b.shoulder - 30, 400), left(b.armpit - 10, b.chestDepth - 10),
                left(110, b.chestDepth));
    pec.cubicTo(left(60, b.chestDepth + 12), left(14, b.chestDepth), left(10, 318));
    pec.closeSubpath();
    QPainterPath abs;
    abs.addRoundedRect(QRectF(middle - 66, b.chestDepth + 18, 132, 760 - b.chestDepth), 40, 40);
    QPainterPath oblique = oval(left(b.waist - 26, 600), 34, 110, 8);
    return {
        {"abs", abs.united(both(oblique))},
        {"chest", both(pec)},
        {"shoulders", both(oval(left(b.shoulder + 4, 345), b.deltoid - 10, b.deltoid + 6, 14))},
        {"biceps", both(along(j.shoulderJoint, j.elbow, 0.55, b.upperArm * 0.62, 108, -4))},
        {"forearms", both(along(j.elbow, j.wrist, 0.36, b.elbowR * 0.85, 96))},
        {"quadriceps", both(along(j.hipJoint, j.knee, 0.52, b.thigh * 0.7, 168, 14))},
        {"adductors", both(oval(left(b.hipJoint - 48, 910), 30, 100, -10))},
        {"hipFlexors", both(oval(left(b.hipJoint + 8, 812), 40, 30, 35))},
        {"calves", both(along(j.knee, j.ankle, 0.33, b.calf * 0.55, 92, 22))},
    };
}

Regions backRegions(const Body& b) {
    const Joints j = jointsOf(b);
    QPainterPath traps;
    traps.moveTo(middle, 205);
    traps.cubicTo(left(40, 250), left(b.shoulder - 40, 290), left(b.shoulder - 14, 318));
    traps.cubicTo(left(b.shoulder - 70, 380), left(90, 450), left(60, 480));
    traps.lineTo(middle, 570);
    traps.closeSubpath();
    QPainterPath lat;
    lat.moveTo(left(70, 470));
    lat.cubicTo(left(110, 430), left(b.armpit - 6, 410), left(b.armpit - 2, 440));
    lat.cubicTo(left(b.armpit - 20, 520), left(b.waist - 10, 580), left(b.waist - 20, 640));
    lat.cubicTo(left(100, 650), left(80, 640), left(70, 470));
    lat.closeSubpath();
    QPainterPath erector;
    erector.addRoundedRect(QRectF(middle - 74, 590, 60, 190), 28, 28);
    return {
        {"upperBack", both(traps)},
        {"lats", both(lat)},
        {"lowerBack", both(erector)},
        {"glutes", both(oval(left(b.hipJoint - 12, 850), b.hip * 0.6, 84, -6))},
        {"hamstrings", both(along(j.hipJoint, j.knee, 0.6, b.thigh * 0.66, 150, -4))},
        {"calves", both(along(j.knee, j.ankle, 0.33, b.calf * 0.95, 118, -6))},
        {"shoulders", both(oval(left(b.shoulder + 4, 345), b.deltoid - 8, b.deltoid + 6, 14))},
        {"triceps", both(along(j.shoulderJoint, j.elbow, 0.55, b.upperArm * 0.66, 112, 4))},
        {"forearms", both(along(j.elbow, j.wrist, 0.36, b.elbowR * 0.85, 96))},
    };
}

QJsonArray polygons(const QPainterPath& path) {
    QJsonArray list;
    for (const QPolygonF& polygon : path.toFillPolygons()) {
        QJsonArray numbers;
        qsizetype count = polygon.size();
        if (count > 1 && polygon.first() == polygon.last())
            --count;
        if (count < 3)
            continue;
        for (qsizetype i = 0; i < count; ++i) {
            numbers.append(std::round(polygon[i].x() * 10) / 10);
            numbers.append(std::round(polygon[i].y() * 10) / 10);
        }
        list.append(numbers);
    }
    return list;
}

/// A few soft lines along a region, so that it reads as muscle under the tint.
void fibres(QPainter& painter, const QPainterPath& region) {
    const QRectF box = region.boundingRect();
    painter.save();
    painter.setClipPath(region);
    QPen pen(QColor(120, 110, 102, 70), 3);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const bool tall = box.height() >= box.width();
    for (int i = 1; i < 6; ++i) {
        const qreal t = i / 6.0;
        QPainterPath line;
        if (tall) {
            const qreal x = box.left() + box.width() * t;
            line.moveTo(x, box.top());
            line.quadTo(x + (t - 0.5) * box.width() * 0.6, box.center().y(), x, box.bottom());
        } else {
            const qreal y = box.top() + box.height() * t;
            line.moveTo(box.left(), y);
            line.quadTo(box.center().x(), y + (t - 0.5) * box.height() * 0.6, box.right(), y);
        }
        painter.drawPath(line);
    }
    painter.restore();
}

QImage drawFigure(const Body& b, bool back, const QPainterPath& outline, const Regions& regions) {
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient skin(QPointF(middle - 80, 520), 900);
    skin.setColorAt(0, QColor(236, 228, 218));
    skin.setColorAt(1, QColor(196, 186, 174));
    painter.fillPath(outline, skin);
    for (const auto& [name, region] : regions) {
        QRadialGradient tone(region.boundingRect().center() - QPointF(10, 14),
                             std::max(region.boundingRect().width(), region.boundingRect().height())
                                 * 0.7);
        tone.setColorAt(0, QColor(226, 214, 204));
        tone.setColorAt(1, QColor(176, 162, 150));
        painter.fillPath(region, tone);
        fibres(painter, region);
        painter.strokePath(region, QPen(QColor(112, 102, 94), 3));
    }
    QPen line(QColor(110, 100, 92), 4);
    line.setCapStyle(Qt::RoundCap);
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    if (!back) {
        // The face, the navel and the kneecaps.
        painter.drawArc(QRectF(middle - 22, 158, 44, 26), 200 * 16, 140 * 16);
        painter.drawEllipse(QPointF(middle - 22, 128), 6, 4);
        painter.drawEllipse(QPointF(middle + 22, 128), 6, 4);
        painter.drawEllipse(QPointF(middle, 720), 7, 9);
        for (const qreal side : {-1.0, 1.0})
            painter.drawEllipse(QPointF(middle + side * b.kneeX, 1118), b.kneeR * 0.55,
                                b.kneeR * 0.62);
        for (qreal y = b.chestDepth + 80; y < 740; y += 70)
            painter.drawLine(QPointF(middle - 60, y), QPointF(middle + 60, y));
        painter.drawLine(QPointF(middle, b.chestDepth + 24), QPointF(middle, 770));
    } else {
        // The spine and the folds below the glutes.
        painter.drawLine(QPointF(middle, 240), QPointF(middle, 860));
        for (const qreal side : {-1.0, 1.0})
            painter.drawArc(QRectF(middle + side * b.hipJoint - 90, 850, 180, 80), 200 * 16,
                            140 * 16);
    }
    painter.strokePath(outline, QPen(QColor(98, 90, 84), 5));
    return image;
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: veltram_make_anatomy <output folder>\n");
        return 2;
    }
    if (!QImageWriter::supportedImageFormats().contains("webp")) {
        std::fprintf(stderr, "veltram_make_anatomy: Qt has no WebP writer "
                             "(install qt6-image-formats-plugins)\n");
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "veltram_make_anatomy: cannot create %s\n", argv[1]);
        return 1;
    }
    // Written by hand so that the regions keep their order: later ones lie on top.
    QByteArray json = "{";
    bool firstFigure = true;
    for (const auto& [sex, body] : {std::pair{"male", man}, std::pair{"female", woman}}) {
        const QPainterPath outline = silhouetteOf(body);
        for (const bool back : {false, true}) {
            const QString key = QString(sex) + (back ? "-back" : "-front");
            Regions regions = back ? backRegions(body) : frontRegions(body);
            for (auto& region : regions)
                region.second = region.second.intersected(outline).simplified();
            json += QByteArray(firstFigure ? "" : ",") + "\n\"" + key.toLatin1()
                    + "\":{\"outline\":"
                    + QJsonDocument(polygons(outline)).toJson(QJsonDocument::Compact)
                    + ",\"muscles\":{";
            firstFigure = false;
            bool firstRegion = true;
            for (const auto& [name, region] : regions) {
                json += QByteArray(firstRegion ? "" : ",") + "\n\"" + name
                        + "\":" + QJsonDocument(polygons(region)).toJson(QJsonDocument::Compact);
                firstRegion = false;
            }
            json += "}}";
            QImageWriter writer(folder.filePath(key + ".webp"), "webp");
            writer.setQuality(88);
            if (!writer.write(drawFigure(body, back, outline, regions))) {
                std::fprintf(stderr, "veltram_make_anatomy: %s\n",
                             qPrintable(writer.errorString()));
                return 1;
            }
        }
    }
    json += "\n}\n";
    if (!write(folder.filePath("regions.json"), json)) {
        std::fprintf(stderr, "veltram_make_anatomy: cannot write regions.json\n");
        return 1;
    }
    return 0;
}
