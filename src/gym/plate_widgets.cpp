/*
 * Draws the plate pages' pictures: the ring in a plate's colour, the loaded barbell, the diagram
 * around it, and the bar that holds a page's button. paintBarbell lays out one side in coordinates
 * from the centre and draws it twice, once mirrored, with thickness and plateHeight turning grams
 * into sizes. BarbellDrawing keeps a load and passes it on at each paint; PlateDiagram sets such a
 * drawing among texts and chips made once from the load it is given.
 */
#include "gym/plate_widgets.h"

#include "data/numbers.h"
#include "engine/ui/card.h"
#include "engine/ui/text.h"
#include "widgets/page_layout.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace veltram {

using namespace engine;

namespace {

const QList<QColor>& steel() {
    static const QList<QColor> colors{argb(0xFF8995A3), argb(0xFFECF2F9), argb(0xFF667684)};
    return colors;
}

QColor mixed(const QColor& color, const QColor& toward, float share) {
    return tinted(color, toward, share);
}

/// A piece of the bar: `width` wide from `x` out from the centre, `height` high on the mid-line,
/// corners rounded by 3, a vertical gradient through `colors` spaced evenly.
void piece(QPainter& painter, qreal x, qreal width, qreal height, const QList<QColor>& colors) {
    // Centred on y = 0, so the painter's origin must already be on the bar's mid-line.
    const QRectF rect(x, -height / 2, width, height);
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    // Needs at least two colours, as one would divide by zero. Four land at 0, 1/3, 2/3 and 1, so
    // two equal ones in the middle make a flat band.
    for (qsizetype i = 0; i < colors.size(); ++i)
        gradient.setColorAt(qreal(i) / qreal(colors.size() - 1), colors[i]);
    QPainterPath path;
    path.addRoundedRect(rect, 3, 3);
    painter.fillPath(path, gradient);
}

// One unit more per 2.5 kg, up to 16 from 25 kg on: 20 kg gives 6 + 8 = 14.
qreal thickness(int grams) {
    return 6 + std::min(grams / 2500.0, 10.0);
}

// The root keeps light plates from looking tiny: 6.25 kg, a quarter of 25 kg, still gets half the
// growth, 26 + 29 = 55. The most is 84, which fits the drawing's height of 104.
qreal plateHeight(int grams) {
    return 26 + 58 * std::sqrt(std::min(grams / 25000.0, 1.0));
}

} // namespace

PlateDot::PlateDot(int size) : m_size(size) {
    setFixedSize(15, 15);
}

void PlateDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(argb(plateColor(m_size)), 5));
    painter.setBrush(Qt::NoBrush);
    // The ring's stroke lies half inside, half outside its path: inset by half its width.
    painter.drawEllipse(QRectF(2.5, 2.5, 10, 10));
}

void paintBarbell(QPainter& painter, QSizeF size, const PlateLoad& load) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(size.width() / 2, size.height() / 2);
    const qreal half = size.width() / 2;
    const qreal sleeve = 0.43 * half;
    QList<int> plates;
    qreal stack = 0;
    // A pair puts one plate on each side, so the pair count is the number of plates on the side
    // drawn here.
    for (const auto& [grams, pairs] : load.pairs)
        for (int i = 0; i < pairs; ++i) {
            plates.append(grams);
            stack += thickness(grams);
        }
    // Shrinks the stack to its room but never stretches it. At a width of 320 the room is 160 -
    // 68.8 - 10 = 81.2, so six plates of 25 kg, 96 together, are scaled by about 0.85. The lower
    // bound covers a width that leaves no room, and an empty stack would divide by zero.
    const qreal scale = stack == 0 ? 1 : std::clamp((half - sleeve - 10) / stack, 0.0, 1.0);

    piece(painter, -sleeve, 2 * sleeve, 8, steel());
    for (const int side : {1, -1}) {
        painter.save();
        // With -1 the x axis is flipped, so the same coordinates draw the left side.
        painter.scale(side, 1);
        piece(painter, sleeve, half - sleeve, 13, steel());
        // Painted after the sleeve to cover its joint with the grip; it ends at sleeve + 1, just
        // short of the first plate.
        piece(painter, sleeve - 6, 7, 28, steel());
        qreal x = sleeve + 2;
        for (const int grams : plates) {
            const QColor color = argb(plateColor(grams));
            // Drawn narrower than the step to the next plate, so equal neighbours stay apart: at
            // full scale 25 kg takes 16 and paints 14.88.
            piece(painter, x, 0.93 * scale * thickness(grams), plateHeight(grams),
                  {mixed(color, Qt::white, 0.38f), color, color, mixed(color, Qt::black, 0.40f)});
            x += scale * thickness(grams);
        }
        painter.restore();
    }
    painter.restore();
}

BarbellDrawing::BarbellDrawing(PlateLoad load) : m_load(std::move(load)) {
    setObjectName("plateBarbell");
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BarbellDrawing::setLoad(PlateLoad load) {
    if (load == m_load)
        return;
    m_load = std::move(load);
    // Only schedules a paint, so several loads set in a row are drawn once, with the last.
    update();
}

void BarbellDrawing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBarbell(painter, size(), m_load);
}

PlateDiagram::PlateDiagram(const PlateLoad& load, int bar) : Column({}, {.spacing = 8}) {
    setObjectName("plateDiagram");
    const auto centred = [](const QString& text, const TextStyle& style, const QString& key) {
        auto* line = new Text(text, style, {.alignment = Qt::AlignHCenter});
        line->setObjectName(key);
        return line;
    };
    add(centred(plateLabel(load.grams), textTheme().headlineLarge.withColor(colorScheme().primary),
                "plateTotal"));
    // Both weights are in grams and the total includes the bar: 100 kg on a 20 kg bar reads as 2 ×
    // 40 kg.
    add(centred(load.grams > bar
                    ? "Гриф " + plateLabel(bar) + " + 2 × " + plateLabel((load.grams - bar) / 2)
                    : "Гриф " + plateLabel(bar),
                textTheme().bodyMedium, "plateMakeUp"));
    add(new BarbellDrawing(load));
    if (load.pairs.empty()) {
        add(centred("Только гриф, без блинов", textTheme().bodyMedium, "plateBarOnly"));
        return;
    }
    add(centred("На каждую сторону", textTheme().titleSmall, "plateSideHeading"));
    add(centred("От центра к краю", textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant),
                "plateSideNote"));
    auto* chips = new Wrap({}, {.spacing = 8, .justify = Align::center});
    chips->setObjectName("plateChips");
    for (const auto& [size, pairs] : load.pairs) {
        auto* label =
            new Text(QString::number(pairs) + " × " + formatDecimal(size / 1000.0) + " кг");
        auto* chip = new Card(new Row({new PlateDot(size), label}, {.spacing = 8}), {10, 6, 12, 6},
                              {.color = colorScheme().surfaceContainerHigh, .radius = 10});
        chip->setObjectName("plateChip-" + QString::number(size));
        chips->add(chip);
    }
    add(chips);
}

PlateBottomBar::PlateBottomBar(QWidget* button, int maxWidth)
    : m_button(button), m_maxWidth(maxWidth) {
    adopt(button);
}

int PlateBottomBar::naturalWidth() const {
    return std::min(naturalWidthOf(m_button), m_maxWidth);
}

// Returns the height taken: the button's with 8 above and 8 below, so 48 gives 64, or 0 when the
// button takes no room.
int PlateBottomBar::arrange(const LayoutPass& pass) const {
    if (!takesRoom(m_button))
        return 0;
    // Lined up with the content of the page above it.
    const int width = pageContentWidth(pass.width(), m_maxWidth);
    // Measured at the final width, since the height may depend on it.
    const int height = heightOf(m_button, width);
    pass.place(m_button, {(pass.width() - width) / 2, 8, width, height});
    return height + 16;
}

} // namespace veltram
