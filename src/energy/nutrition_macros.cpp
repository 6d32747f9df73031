/*
 * Turns a nutrition estimate into three coloured macro entries and builds the widget that draws
 * them beside or above a legend. Each entry carries its energy, which sizes the arcs and bar
 * parts, and a whole percent, which the legend prints. The widget picks its form from its own
 * width and the text scale, and creates the total, the legend and the drawing anew when the form
 * or the ring's size changes.
 */
#include "energy/nutrition_macros.h"

#include "energy/nutrition_screen_parts.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/dot.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace veltram {
namespace {

using namespace engine;
using namespace nutrition_view;

/// The day's energy as a ring of the three macros, `side` square, with the total inside it.
class MacroRing : public QWidget {
public:
    MacroRing(QList<MacroEntry> entries, Text* total, int side) : m_entries(std::move(entries)) {
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The inset is wider than the ring's stroke of 0.075 of the side, so at the middle of each
        // edge the total's area begins inside the arcs: at side 220 it is 29 against a stroke of
        // 16.5.
        const int inset = int(std::round(0.13 * side));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(inset, inset, inset, inset);
        layout->addWidget(total, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        double total = 0;
        for (const MacroEntry& entry : m_entries)
            total += entry.kcal;
        // Without energy there are no shares to draw, and the division below would have a zero
        // divisor.
        if (total <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal stroke = 0.075 * width();
        // The pen is centred on the arc, so the rectangle shrinks by half a stroke on each side;
        // otherwise the outer half would be cut off at the widget's edge.
        const QRectF ring =
            QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The start is therefore twelve o'clock and negative spans run clockwise: a 25% share
        // gives -1440 and ends at three o'clock.
        int start = 90 * 16;
        for (const MacroEntry& entry : m_entries) {
            const int span = -int(std::round(entry.kcal / total * 360 * 16));
            painter.setPen(QPen(entry.color, stroke, Qt::SolidLine, Qt::FlatCap));
            painter.drawArc(ring, start, span);
            start += span;
        }
    }

private:
    QList<MacroEntry> m_entries;
};

/// The day's energy as a bar of the three macros, for a narrow summary.
class MacroBar : public QWidget {
public:
    explicit MacroBar(QList<MacroEntry> entries) : m_entries(std::move(entries)) {
        setFixedHeight(12);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibilityHidden(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        double total = 0;
        // The total sums the same rounded-up hundredths that size the parts below, so together the
        // parts fill the width.
        for (const MacroEntry& entry : m_entries)
            total += std::ceil(entry.kcal * 100);
        if (total <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), 6, 6);
        // The parts are plain rectangles; the clip rounds the two outer ends, with a radius of
        // half the fixed height.
        painter.setClipPath(track);
        qreal left = 0;
        for (const MacroEntry& entry : m_entries) {
            const qreal part = std::ceil(entry.kcal * 100) / total * width();
            painter.fillRect(QRectF(left, 0, part, height()), entry.color);
            left += part;
        }
    }

private:
    QList<MacroEntry> m_entries;
};

/// A dot of the macro's colour, its name, grams and share.
QWidget* macroLegend(const MacroEntry& entry, bool stacked) {
    const QString grams = wholeText(entry.grams) + " г";
    const QString share = QString::number(entry.percent) + "%";
    auto* name = new Row({new Dot(entry.color, 8), new Text(entry.name, textTheme().bodyMedium)},
                         {.spacing = 8});
    auto* numbers = new Text(
        grams + " · " + share,
        textTheme().bodyMedium.withTabularFigures().withColor(colorScheme().onSurfaceVariant));
    QWidget* item = stacked ? static_cast<QWidget*>(new Column({name, numbers}, {.spacing = 2}))
                            : new Row({expanded(name), numbers});
    item->setObjectName("macro:" + entry.name);
    item->setAccessibleName(entry.name + ", " + grams + ", " + QString::number(entry.percent)
                            + "% суточной энергии");
    setAccessibleRole(item, QAccessible::StaticText);
    return item;
}

/// The summary's energy split in the form its own width allows: narrow, the total above a bar of
/// the macros; otherwise the ring with the total inside it beside the legend.
class EnergySplit : public Column {
public:
    EnergySplit(QList<MacroEntry> macros, double targetKcal)
        : Column({}, {.spacing = 8}), m_macros(std::move(macros)),
          m_target(wholeText(targetKcal) + " ккал") {
        setObjectName("nutritionSplit");
        watchWidth(this, [this](int width) { layOut(width); });
        // Gives the widget content before a width is reported; `layOut` replaces it if the real
        // width asks for another form or ring size.
        layOut(600);
    }

private:
    void layOut(int width) {
        const qreal scale = textScaler().factor();
        // The limits grow with the text scale, so larger text needs more width for the same form:
        // a width of 600 is wide at scale 1, but stacked at scale 1.5, where wide begins at 720.
        const Form form = width < 310 * scale   ? Form::narrow
                          : width < 480 * scale ? Form::stacked
                                                : Form::wide;
        // The ring grows with the width up to a cap: at scale 1, a width of 400 gives 208 and a
        // width of 600 gives 220.
        const int side = int(std::min(0.52 * width, 220 * scale));
        // Skips the rebuild when nothing visible would change. The narrow form has no ring, so its
        // side is ignored there; `Form::none` matches no computed form, so the first call always
        // builds.
        if (form == m_form && (form == Form::narrow || side == m_side))
            return;
        m_form = form;
        m_side = side;
        clear();
        const TextStyle bold =
            (form == Form::narrow ? textTheme().headlineMedium : textTheme().titleLarge)
                .withTabularFigures()
                .withWeight(800)
                .withColor(colorScheme().primary);
        auto* total = new Text(m_target, bold, {.alignment = Qt::AlignHCenter});
        total->setObjectName("nutritionTarget");
        auto* legend =
            new Column({new Text("Доли суточной энергии", textTheme().bodySmall)}, {.spacing = 8});
        for (const MacroEntry& entry : m_macros)
            legend->add(macroLegend(entry, form == Form::stacked));
        if (form == Form::narrow) {
            add(new Column({total, new MacroBar(m_macros), legend}, {.spacing = 12}));
            return;
        }
        add(new Row({new MacroRing(m_macros, total, side), expanded(legend)},
                    {.spacing = 20, .align = Align::center}));
    }

    enum class Form { none, narrow, stacked, wide };
    QList<MacroEntry> m_macros;
    QString m_target;
    Form m_form = Form::none;
    int m_side = 0;
};

} // namespace

QList<MacroEntry> macroEntries(const NutritionEstimate& estimate) {
    const double target = estimate.targetKcal;
    // Percentages are taken of the target, at 4 kcal per gram of protein and 9 of fat. With a
    // target of 2000, 150 g of protein and 60 g of fat give 30 and 27, which leaves 43 for
    // carbohydrates, so the three printed numbers add up to 100 despite rounding.
    const int protein = int(whole(estimate.proteinGrams * 4 * 100 / target));
    const int fat = int(whole(100 * estimate.fatGrams * 9 / target));
    return {
        {colorScheme().primary, estimate.proteinGrams, estimate.proteinGrams * 4, "Белки", protein},
        {QColor::fromRgba(0xFFA6A5EA), estimate.fatGrams, estimate.fatGrams * 9, "Жиры", fat},
        {QColor::fromRgba(0xFF79CCBA), estimate.carbohydrateGrams, estimate.carbohydrateGrams * 4,
         "Углеводы", 100 - protein - fat},
    };
}

QWidget* energySplit(QList<MacroEntry> macros, double targetKcal) {
    return new EnergySplit(std::move(macros), targetKcal);
}

} // namespace veltram
