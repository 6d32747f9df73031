// Draws the two front views of the body figure of the measurements (a man and a woman) as
// male.png and female.png, 420 × 630 pixels (2 : 3) on a transparent ground.
//
// Each body is symmetric about its centre line (0.491 of the width for the man, 0.499 for the
// woman), its torso and the inner edge of its arms follow the landmark table that the figure's
// mesh warps by, and its skin is warm (red well above blue), while hair and clothes are not, so
// that only the skin is softened for a higher body fat. The muscle lines are darker skin.
//
// Usage: veltram_make_measurement_figures <output folder>

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr int width = 420;
constexpr int height = 630;
/// How far a half reaches past the centre line, so that the two halves join without a seam.
constexpr double overlap = 0.004;

struct Row {
    double c;
    double p; // half the torso's width
    double q; // the inner edge of the arm
};

struct Body {
    const char* name;
    double centre;
    double arm;
    std::array<Row, 8> rows;
    bool female;
};

const Body man{"male",
               0.491,
               0.081,
               {{{0.2, 0.11, 0.15},
                 {0.25, 0.122, 0.151},
                 {0.3, 0.111, 0.128},
                 {0.36, 0.111, 0.15},
                 {0.42, 0.121, 0.172},
                 {0.5, 0.149, 0.191},
                 {0.55, 0.155, 0.185},
                 {0.62, 0.15, 0.212}}},
               false};
const Body woman{"female",
                 0.499,
                 0.07,
                 {{{0.2, 0.105, 0.145},
                   {0.25, 0.118, 0.15},
                   {0.3, 0.108, 0.12},
                   {0.36, 0.098, 0.143},
                   {0.42, 0.128, 0.169},
                   {0.5, 0.157, 0.203},
                   {0.55, 0.157, 0.2},
                   {0.62, 0.14, 0.212}}},
                 true};

QPointF at(const Body& body, double offset, double c) {
    return {(body.centre - offset) * width, c * height};
}

/// The left half of the body's skin; the right half is its mirror.
QPainterPath leftSkin(const Body& body) {
    QPainterPath skin;
    // Shapes of both orientations overlap, so each joins the others as a union.
    const auto join = [&skin](const QPainterPath& part) { skin = skin.united(part); };
    const auto ellipse = [](const QRectF& rect) {
        QPainterPath path;
        path.addEllipse(rect);
        return path;
    };
    // Head and neck.
    const double headWidth = body.female ? 0.062 : 0.066;
    join(ellipse(QRectF(at(body, headWidth, 0.018), at(body, -headWidth, 0.135))));
    {
        QPainterPath neck;
        neck.addRect(QRectF(at(body, 0.036, 0.11), at(body, -overlap, 0.2)));
        join(neck);
    }
    // The torso along the landmark rows, closed at the centre line.
    QPainterPath torso;
    torso.moveTo(at(body, -overlap, 0.17));
    torso.lineTo(at(body, 0.05, 0.168));
    torso.quadTo(at(body, body.rows[0].p + 0.01, 0.172), at(body, body.rows[0].p, 0.2));
    for (const Row& row : body.rows)
        torso.lineTo(at(body, row.p, row.c));
    torso.lineTo(at(body, -overlap, 0.64));
    torso.closeSubpath();
    join(torso);
    // The shoulder cap over the top of the arm.
    const Row& top = body.rows[0];
    join(ellipse(QRectF(at(body, top.q + body.arm + 0.004, 0.168), at(body, top.p - 0.03, 0.25))));
    // The arm between its inner edge and the arm's width beyond it, down to the hand.
    QPainterPath arm;
    arm.moveTo(at(body, top.q, 0.2));
    for (const Row& row : body.rows)
        arm.lineTo(at(body, row.q, row.c));
    arm.lineTo(at(body, body.rows.back().q, 0.665));
    arm.lineTo(at(body, body.rows.back().q + body.arm * 0.9, 0.665));
    for (auto row = body.rows.rbegin(); row != body.rows.rend(); ++row)
        arm.lineTo(at(body, row->q + body.arm, row->c));
    arm.closeSubpath();
    join(arm);
    const double handX = body.rows.back().q + body.arm * 0.45;
    join(ellipse(QRectF(at(body, handX + 0.03, 0.64), at(body, handX - 0.03, 0.72))));
    // The leg from the hips to the ankle, and the foot.
    QPainterPath leg;
    leg.moveTo(at(body, 0.012, 0.6));
    leg.lineTo(at(body, body.rows.back().p, 0.6));
    leg.cubicTo(at(body, body.rows.back().p, 0.7), at(body, 0.118, 0.74), at(body, 0.1, 0.79));
    leg.cubicTo(at(body, 0.108, 0.84), at(body, 0.086, 0.9), at(body, 0.07, 0.95));
    leg.lineTo(at(body, 0.03, 0.95));
    leg.cubicTo(at(body, 0.026, 0.9), at(body, 0.03, 0.84), at(body, 0.028, 0.79));
    leg.cubicTo(at(body, 0.02, 0.74), at(body, 0.014, 0.68), at(body, 0.012, 0.6));
    leg.closeSubpath();
    join(leg);
    join(ellipse(QRectF(at(body, 0.085, 0.935), at(body, 0.022, 0.985))));
    return skin;
}

QPainterPath mirrored(const Body& body, const QPainterPath& half) {
    const double axis = body.centre * width;
    QTransform flip;
    flip.translate(2 * axis, 0);
    flip.scale(-1, 1);
    return half.united(flip.map(half));
}

/// The muscle lines of the left half.
QPainterPath leftMuscles(const Body& body) {
    QPainterPath lines;
    const Row& top = body.rows[0];
    // Chest.
    lines.moveTo(at(body, 0.006, 0.215));
    lines.cubicTo(at(body, 0.03, body.female ? 0.3 : 0.285), at(body, 0.08, 0.29),
                  at(body, top.p - 0.004, 0.235));
    // Deltoid.
    lines.moveTo(at(body, top.p + 0.004, 0.205));
    lines.quadTo(at(body, top.q + 0.01, 0.26), at(body, top.q + body.arm * 0.5, 0.27));
    // Abdomen: the line beside the middle and the rows across it.
    lines.moveTo(at(body, 0.034, 0.3));
    lines.cubicTo(at(body, 0.05, 0.36), at(body, 0.05, 0.42), at(body, 0.036, 0.49));
    for (const double c : {0.33, 0.38, 0.43}) {
        lines.moveTo(at(body, 0.006, c));
        lines.quadTo(at(body, 0.02, c + 0.006), at(body, 0.04, c - 0.003));
    }
    // Obliques.
    lines.moveTo(at(body, 0.09, 0.37));
    lines.quadTo(at(body, 0.075, 0.44), at(body, 0.05, 0.5));
    // Biceps and forearm.
    lines.moveTo(at(body, body.rows[2].q + body.arm * 0.5, 0.29));
    lines.quadTo(at(body, body.rows[3].q + body.arm * 0.3, 0.34),
                 at(body, body.rows[4].q + body.arm * 0.45, 0.41));
    // Thigh.
    lines.moveTo(at(body, 0.12, 0.64));
    lines.cubicTo(at(body, 0.1, 0.7), at(body, 0.07, 0.74), at(body, 0.05, 0.77));
    lines.moveTo(at(body, 0.075, 0.775));
    lines.quadTo(at(body, 0.065, 0.79), at(body, 0.07, 0.805));
    // Calf.
    lines.moveTo(at(body, 0.1, 0.82));
    lines.quadTo(at(body, 0.092, 0.87), at(body, 0.08, 0.9));
    return lines;
}

QPainterPath leftClothes(const Body& body) {
    QPainterPath clothes;
    // Shorts from below the waist to the upper thigh.
    QPainterPath shorts;
    shorts.moveTo(at(body, -overlap, 0.47));
    shorts.lineTo(at(body, body.rows[4].p + 0.022, 0.47));
    shorts.lineTo(at(body, body.rows[5].p + 0.008, 0.5));
    shorts.lineTo(at(body, body.rows[6].p + 0.008, 0.55));
    shorts.lineTo(at(body, body.rows[7].p + 0.008, 0.66));
    shorts.lineTo(at(body, 0.008, 0.66));
    shorts.lineTo(at(body, -overlap, 0.61));
    shorts.closeSubpath();
    clothes.addPath(shorts);
    if (body.female) {
        QPainterPath top;
        top.moveTo(at(body, -overlap, 0.235));
        top.lineTo(at(body, 0.06, 0.205));
        top.lineTo(at(body, body.rows[0].p + 0.006, 0.225));
        top.lineTo(at(body, body.rows[2].p + 0.004, 0.3));
        top.lineTo(at(body, body.rows[2].p + 0.002, 0.315));
        top.lineTo(at(body, -overlap, 0.315));
        top.closeSubpath();
        clothes.addPath(top);
    }
    return clothes;
}

QPainterPath leftHair(const Body& body) {
    QPainterPath hair;
    const double headWidth = body.female ? 0.062 : 0.066;
    if (body.female) {
        hair.moveTo(at(body, -overlap, 0.012));
        hair.cubicTo(at(body, headWidth + 0.03, 0.012), at(body, headWidth + 0.03, 0.12),
                     at(body, headWidth + 0.012, 0.165));
        hair.lineTo(at(body, headWidth - 0.01, 0.15));
        hair.cubicTo(at(body, headWidth - 0.004, 0.08), at(body, 0.03, 0.05),
                     at(body, -overlap, 0.05));
    } else {
        hair.moveTo(at(body, -overlap, 0.014));
        hair.cubicTo(at(body, headWidth + 0.006, 0.014), at(body, headWidth + 0.008, 0.05),
                     at(body, headWidth, 0.07));
        hair.cubicTo(at(body, headWidth - 0.01, 0.045), at(body, 0.03, 0.038),
                     at(body, -overlap, 0.04));
    }
    hair.closeSubpath();
    return hair;
}

bool draw(const Body& body, const QDir& folder) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath skin = mirrored(body, leftSkin(body));
    // Warm skin with a light from the upper left.
    QLinearGradient light(QPointF(body.centre * width - 0.2 * width, 0),
                          QPointF(body.centre * width + 0.2 * width, 0));
    light.setColorAt(0, QColor(236, 186, 150));
    light.setColorAt(0.5, QColor(226, 172, 136));
    light.setColorAt(1, QColor(206, 150, 116));
    painter.setPen(QPen(QColor(170, 112, 84), 1.6));
    painter.setBrush(light);
    painter.drawPath(skin);
    painter.setPen(QPen(QColor(178, 118, 88), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(leftMuscles(body));
    QTransform flip;
    flip.translate(2 * body.centre * width, 0);
    flip.scale(-1, 1);
    painter.drawPath(flip.map(leftMuscles(body)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(58, 68, 92));
    painter.drawPath(mirrored(body, leftClothes(body)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(62, 50, 56));
    painter.drawPath(mirrored(body, leftHair(body)));
    painter.end();
    const QString path = folder.filePath(QString::fromLatin1(body.name) + ".png");
    if (!image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: veltram_make_measurement_figures <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "Cannot make %s\n", argv[1]);
        return 1;
    }
    return draw(man, folder) && draw(woman, folder) ? 0 : 1;
}
