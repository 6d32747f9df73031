#include "calculators/half_life_chart.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dot.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/painting.h"
#include "engine/ui/paragraph.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace veltram {

using namespace engine;

namespace {

constexpr int axisWidth = 58;
constexpr int chartHeight = 280;
constexpr int scrollBarRoom = 12;
constexpr double microsecondsPerDay = 86'400'000'000.0;
/// Segments of a curve stroked at once.
constexpr qsizetype piece = 32;

QColor labelColor() {
    const QColor variant = colorScheme().onSurfaceVariant;
    return variant.isValid() ? variant : colorScheme().onSurface;
}

QColor gridColor() {
    const QColor outline = colorScheme().outline;
    return outline.isValid() ? outline : colorScheme().onSurface;
}

TextStyle tickStyle(const TextStyle& label, const QColor& color) {
    return label.withColor(color).withSize(10).withHeight(1.0);
}

double lastDayOf(const HalfLifePlot& plot) {
    return plot.pointCount() == 0 ? 0 : plot.days().back();
}

std::span<const double> seriesOf(const HalfLifePlot& plot, size_t row, bool rates) {
    return rates ? plot.rates(row) : plot.amounts(row);
}

QWidget* legendLabel(const QString& label, const QColor& color) {
    auto* row = new Row({new Dot(color, 10), gap(8), new Text(label, textTheme().bodySmall)});
    row->setObjectName("halfLifeLegendLabel");
    return row;
}

/// Children side by side at their natural widths, 18 apart, on as many runs 10 apart as needed.
class Legend : public Box {
public:
    explicit Legend(const std::vector<QWidget*>& labels) : m_labels(labels.begin(), labels.end()) {
        setObjectName("halfLifeLegend");
        for (QWidget* label : labels)
            adopt(label);
    }

protected:
    int naturalWidth() const override {
        int width = -18;
        for (QWidget* label : m_labels)
            width += naturalWidthOf(label) + 18;
        return std::max(width, 0);
    }

    int arrange(const LayoutPass& pass) const override {
        int x = 0, y = 0, runHeight = 0;
        for (QWidget* label : m_labels) {
            const int width = std::min(naturalWidthOf(label), pass.width());
            if (x > 0 && x + width > pass.width()) {
                x = 0;
                y += runHeight + 10;
                runHeight = 0;
            }
            const int height = heightOf(label, width);
            pass.place(label, {x, y, width, height});
            x += width + 18;
            runHeight = std::max(runHeight, height);
        }
        return y + runHeight;
    }

private:
    std::vector<QWidget*> m_labels;
};

/// The value axis: five labels level with the grid lines of the chart beside it.
class ValueAxis : public QWidget {
public:
    explicit ValueAxis(double upper) : m_upper(upper) {
        setObjectName("halfLifeChartYAxis");
        setFixedSize(axisWidth, chartHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const TextStyle style = tickStyle(textTheme().bodySmall, labelColor());
        for (int i = 0; i <= 4; ++i) {
            const Paragraph label(halflife::halfLifeValueText(m_upper * i / 4), style,
                                  {.alignment = Qt::AlignRight, .maxLines = 1});
            const double y = (1 - i / 4.0) * (height() - 14 - 38) + 14 - 7;
            label.paint(painter, QRectF(0, y, width() - 8, 14), labelColor());
        }
    }

private:
    double m_upper;
};

} // namespace

QColor halfLifeRowColor(size_t row) {
    static const QRgb fixed[] = {0xFF7EBBFF, 0xFF62D3B2, 0xFFE6C86C, 0xFFC49AFF, 0xFFF291B6};
    const size_t entry = row % 6;
    return entry == 0 ? colorScheme().primary : QColor::fromRgba(fixed[entry - 1]);
}

namespace halflife {

double halfLifeUpperLimit(const HalfLifePlot& plot, bool rates) {
    double largest = 0;
    for (size_t row = 0; row < plot.rowCount(); ++row)
        for (const double value : seriesOf(plot, row, rates))
            largest = std::max(largest, value);
    return halfLifeUpperLimit(largest);
}

double halfLifeUpperLimit(double largest) {
    if (largest == 0)
        return 1;
    if (largest >= std::numeric_limits<double>::max() / 1.1)
        return largest;
    return largest * 1.1;
}

QString halfLifeValueText(double value) {
    if (value == 0)
        return QStringLiteral("0");
    if (std::abs(value) < 0.001)
        return QStringLiteral("<0,001");
    QString text;
    if (std::abs(value) >= 100000) {
        text = QString::number(value, 'e', 1);
        // Qt pads the exponent to two digits: 2.5e+05 is written 2.5e+5.
        const qsizetype sign = text.indexOf(u'e') + 2;
        while (text.size() > sign + 1 && text[sign] == u'0')
            text.remove(sign, 1);
    } else {
        text = QString::number(value, 'f', 3);
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == u'0')
            --end;
        if (end < text.size()) {
            if (end > 0 && text[end - 1] == u'.')
                --end;
            text.truncate(end);
        }
    }
    return text.replace(u'.', u',');
}

QRectF halfLifePlotRect(QSizeF size) {
    return QRectF(QPointF(0, 14), QPointF(size.width() - 14, size.height() - 38));
}

double halfLifeTickStep(double pixelsPerDay) {
    for (const double step : {0.5, 1.0, 2.0, 3.5, 7.0, 14.0, 28.0, 56.0})
        if (step >= 64 / pixelsPerDay)
            return step;
    return 56;
}

int halfLifeChartWidth(int available, const HalfLifePlot& plot) {
    const double byDays = lastDayOf(plot) * 24 + 14;
    return int(std::max({double(available - axisWidth), 1.0, byDays}));
}

void paintHalfLifeCurves(QPainter& painter, QSizeF size, const QRectF& exposed,
                         const HalfLifePlot& plot, size_t rows, const HalfLifeCurveStyle& style) {
    const QRectF area = halfLifePlotRect(size);
    if (area.left() >= area.right() || area.top() >= area.bottom())
        return;
    const double span = lastDayOf(plot) > 0 ? lastDayOf(plot) : 1;
    const double perDay = area.width() / span;

    painter.save();
    QColor grid = style.grid;
    grid.setAlphaF(grid.alphaF() * 0.65);
    painter.setPen(QPen(grid, 1));
    for (int i = 0; i <= 4; ++i) {
        const double y = area.bottom() - i * area.height() / 4;
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    const double step = halfLifeTickStep(perDay);
    const TextStyle tick = tickStyle(style.text, style.label);
    const double labelRoom = std::min(size.width(), 56.0);
    for (double day = 0; day <= span + 0.000001; day += step) {
        const double x = area.left() + perDay * day;
        if (x < exposed.left() - 60 || x > exposed.right() + 60)
            continue;
        painter.setPen(QPen(grid, 1));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        const Paragraph label(halfLifeValueText(day), tick, {.maxLines = 1});
        const QSizeF shown = label.size(labelRoom);
        const double left =
            std::clamp(x - shown.width() / 2, 0.0, std::max(0.0, size.width() - shown.width()));
        label.paint(painter, QRectF(QPointF(left, area.bottom() + 8), shown), style.label);
    }

    painter.setClipRect(area.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
    const auto days = plot.days();
    const double fromDay = (exposed.left() - 2 - area.left()) / perDay;
    const double toDay = (exposed.right() + 2 - area.left()) / perDay;
    const size_t first =
        size_t(std::max<ptrdiff_t>(0, std::ranges::lower_bound(days, fromDay) - days.begin() - 1));
    const size_t last =
        std::min(days.size() - 1, size_t(std::ranges::upper_bound(days, toDay) - days.begin()));
    const double scale = style.upper > 0 ? area.height() / style.upper : 0;
    QPolygonF line;
    for (size_t row = 0; row < rows && row < plot.rowCount() && !days.empty(); ++row) {
        const auto values = seriesOf(plot, row, style.rates);
        line.clear();
        // Per pixel column: its first, lowest, highest and last point, in their order.
        size_t index = first;
        while (index <= last) {
            const double column = std::floor(area.left() + days[index] * perDay);
            size_t end = index;
            size_t low = index, high = index;
            while (end + 1 <= last && std::floor(area.left() + days[end + 1] * perDay) == column) {
                ++end;
                if (values[end] < values[low])
                    low = end;
                if (values[end] > values[high])
                    high = end;
            }
            const size_t picked[] = {index, std::min(low, high), std::max(low, high), end};
            size_t previous = std::numeric_limits<size_t>::max();
            for (const size_t at : picked) {
                if (at == previous)
                    continue;
                previous = at;
                line.append({area.left() + days[at] / span * area.width(),
                             area.bottom() - values[at] * scale});
            }
            index = end + 1;
        }
        if (line.isEmpty())
            continue;
        const QColor color = row == 0 ? style.primary : halfLifeRowColor(row);
        QColor shade = color;
        shade.setAlphaF(0.1);
        QPen pen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        // Qt strokes a long polyline in time that grows faster than its length, so the line is
        // drawn in short pieces; their round caps meet as the round joins would. The fill goes
        // piece by piece too, without anti-aliasing, so that the pieces neither overlap nor
        // leave seams; the line covers its upper edge.
        for (qsizetype from = 0; from < line.size(); from += piece) {
            const int count = int(std::min<qsizetype>(piece + 1, line.size() - from));
            const QPointF* points = line.constData() + from;
            QPolygonF fill(points, points + count);
            fill.append({fill.last().x(), area.bottom()});
            fill.append({fill.first().x(), area.bottom()});
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(Qt::NoPen);
            painter.setBrush(shade);
            painter.drawPolygon(fill);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(points, count);
        }
    }
    painter.restore();
}

void paintHalfLifeCursor(QPainter& painter, QSizeF size, double lastDay, double day,
                         const std::vector<double>& values, double upper, const QColor& color) {
    const QRectF area = halfLifePlotRect(size);
    if (lastDay <= 0 || area.left() >= area.right() || area.top() >= area.bottom())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(area.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
    const double x = area.left() + area.width() * day / lastDay;
    QColor line = color;
    line.setAlphaF(line.alphaF() * 0.8);
    painter.setPen(QPen(line, 1));
    painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    painter.setPen(Qt::NoPen);
    for (size_t row = 0; row < values.size(); ++row) {
        painter.setBrush(halfLifeRowColor(row));
        const double y = area.bottom() - (upper > 0 ? values[row] / upper : 0) * area.height();
        painter.drawEllipse(QPointF(x, y), 3.5, 3.5);
    }
    painter.restore();
}

/// The scrolling chart: the curves on a cached layer and the cursor painted over it, so that
/// moving the cursor repaints only the strips it leaves and enters. The layer is kept in tiles
/// that are painted as they first come into view: a chart of a year is 8750 pixels wide.
class HalfLifeCanvas : public QWidget {
public:
    explicit HalfLifeCanvas(HalfLifeChart* chart) : m_chart(chart) {
        setObjectName("halfLifeChart");
        setCursor(Qt::CrossCursor);
        setMouseTracking(true);
    }

    void setContent(const HalfLifePlot& plot, size_t rows, const HalfLifeCurveStyle& style) {
        if (m_plot.isSameAs(plot) && m_rows == rows && m_style == style)
            return;
        m_plot = plot;
        m_rows = rows;
        m_style = style;
        m_tiles.clear();
        update();
    }

    void moveCursor(double day, std::vector<double> values) {
        const QRect before = cursorStrip();
        m_day = day;
        m_values = std::move(values);
        update(before);
        update(cursorStrip());
    }

    /// How many tiles of the curve layer were painted; the cursor alone paints none.
    int layerPaints() const { return m_layerPaints; }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        if (m_tileSize != size()) {
            m_tiles.clear();
            m_tileSize = size();
        }
        const QRect exposed = event->rect().intersected(rect());
        for (int tile = exposed.left() / tileWidth; tile * tileWidth <= exposed.right(); ++tile)
            painter.drawPixmap(tile * tileWidth, 0, tileAt(tile));
        paintHalfLifeCursor(painter, size(), lastDayOf(m_plot), m_day, m_values, m_style.upper,
                            labelColor());
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        m_chart->select(event->position().x(), width());
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            m_chart->select(event->position().x(), width());
    }

private:
    static constexpr int tileWidth = 512;

    QRect cursorStrip() const {
        const QRectF area = halfLifePlotRect(size());
        const double last = lastDayOf(m_plot);
        if (last <= 0)
            return {};
        const int x = int(std::floor(area.left() + area.width() * m_day / last));
        return QRect(x - 6, 0, 13, height());
    }

    const QPixmap& tileAt(int tile) {
        QPixmap& pixmap = m_tiles[tile];
        if (!pixmap.isNull())
            return pixmap;
        const QRect part = QRect(tile * tileWidth, 0, tileWidth, height()).intersected(rect());
        const qreal ratio = devicePixelRatioF();
        pixmap = QPixmap(part.size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.translate(-part.left(), 0);
        paintHalfLifeCurves(painter, size(), part, m_plot, m_rows, m_style);
        ++m_layerPaints;
        return pixmap;
    }

    HalfLifeChart* m_chart;
    HalfLifePlot m_plot;
    size_t m_rows = 0;
    HalfLifeCurveStyle m_style;
    double m_day = 0;
    std::vector<double> m_values;
    std::map<int, QPixmap> m_tiles;
    QSize m_tileSize;
    int m_layerPaints = 0;
};

} // namespace halflife

namespace {

/// The viewport of the chart, with the track of its scroll bar below it always shown: the theme's
/// bars lie over the content and draw only their thumb.
class ChartViewport : public QScrollArea {
public:
    ChartViewport() {
        setObjectName("halfLifeChartViewport");
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        horizontalScrollBar()->setFixedHeight(scrollBarRoom);
        setWidgetResizable(false);
        viewport()->setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(viewport());
        const ScrollBarTheme& theme = Theme::current().scrollBar;
        const QRectF track(3, viewport()->height() - scrollBarRoom + 3, viewport()->width() - 6,
                           scrollBarRoom - 6);
        paintSurface(painter, track,
                     {.color = withOpacity(theme.thumb, 0.25), .radius = theme.radius});
    }
};

/// The axis beside the viewport, whose chart is as wide as `halfLifeChartWidth` gives.
class ChartArea : public Box {
public:
    ChartArea(QWidget* axis, QScrollArea* viewport, QWidget* canvas, HalfLifePlot plot)
        : m_axis(axis), m_viewport(viewport), m_canvas(canvas), m_plot(std::move(plot)) {
        adopt(axis);
        adopt(viewport);
    }

protected:
    int naturalWidth() const override { return 400; }

    int arrange(const LayoutPass& pass) const override {
        pass.place(m_axis, {0, 0, axisWidth, chartHeight});
        pass.place(m_viewport, {axisWidth, 0, std::max(pass.width() - axisWidth, 0),
                                chartHeight + scrollBarRoom});
        if (pass.isPlacing())
            m_canvas->setFixedSize(halflife::halfLifeChartWidth(pass.width(), m_plot), chartHeight);
        return chartHeight + scrollBarRoom;
    }

private:
    QWidget* m_axis;
    QScrollArea* m_viewport;
    QWidget* m_canvas;
    HalfLifePlot m_plot;
};

} // namespace

HalfLifeChart::HalfLifeChart(HalfLifePlot plot, QStringList labels, bool rates)
    : Column({}, {.spacing = 10}), m_plot(std::move(plot)), m_labels(std::move(labels)),
      m_rates(rates) {
    setObjectName("halfLifeChartPanel");
    m_upper = halflife::halfLifeUpperLimit(m_plot, m_rates);
    m_selection = m_plot.pointAt(0);
    build();
}

HalfLifeChart::~HalfLifeChart() = default;

void HalfLifeChart::setInputs(HalfLifePlot plot, QStringList labels, bool rates) {
    const bool recalculated = !plot.isSameAs(m_plot);
    const int offset = m_viewport ? m_viewport->horizontalScrollBar()->value() : 0;
    m_plot = std::move(plot);
    m_labels = std::move(labels);
    m_rates = rates;
    m_upper = halflife::halfLifeUpperLimit(m_plot, m_rates);
    if (recalculated)
        m_selection = m_plot.pointAt(0);
    build();
    if (m_viewport) {
        const QPointer<QScrollArea> viewport = m_viewport;
        afterNextFrame(this, [viewport, offset = recalculated ? 0 : offset] {
            if (viewport)
                viewport->horizontalScrollBar()->setValue(offset);
        });
    }
}

QString HalfLifeChart::title() const {
    return m_rates ? QStringLiteral("Расчётное убывание, мг/сут")
                   : QStringLiteral("Условное количество, мг");
}

void HalfLifeChart::build() {
    m_panning.stop(); // a pan belongs to the viewport it started on
    // The canvas stays with its painted tiles, which a change of the labels alone leaves valid.
    QPointer<halflife::HalfLifeCanvas> kept;
    if (m_viewport)
        kept = static_cast<halflife::HalfLifeCanvas*>(m_viewport->takeWidget());
    clear();
    m_values.clear();
    if (m_plot.pointCount() == 0 || m_labels.isEmpty()) {
        auto* empty = new Text("Постройте график по введённым данным");
        empty->setObjectName("halfLifeChartEmpty");
        add(empty);
        delete kept;
        m_viewport = nullptr;
        m_area = nullptr;
        m_day = nullptr;
        return;
    }
    const TextStyle small = textTheme().bodySmall;
    auto* heading = new Text(title(), textTheme().titleMedium);
    heading->setObjectName("halfLifeChartTitle");
    add(heading);

    std::vector<QWidget*> legend;
    for (int row = 0; row < m_labels.size(); ++row)
        legend.push_back(legendLabel(m_labels[row], halfLifeRowColor(size_t(row))));
    add(new Legend(legend));

    const QPointer<HalfLifeChart> self(this);
    auto* back = new IconButton(Icons::chevronLeft, "Прокрутить график назад", [self] {
        if (self)
            self->pan(-1);
    });
    back->setObjectName("halfLifeChartBack");
    auto* forward = new IconButton(Icons::chevronRight, "Прокрутить график вперёд", [self] {
        if (self)
            self->pan(1);
    });
    forward->setObjectName("halfLifeChartForward");
    add(new Row({expanded(new Text("Прокрутка графика", small)), back, forward}));

    m_canvas = kept ? kept.data() : new halflife::HalfLifeCanvas(this);
    m_canvas->setContent(m_plot, size_t(m_labels.size()),
                         {.rates = m_rates,
                          .upper = m_upper,
                          .label = labelColor(),
                          .grid = gridColor(),
                          .primary = colorScheme().primary,
                          .text = small});
    auto* viewport = new ChartViewport;
    viewport->setWidget(m_canvas);
    m_canvas->setAutoFillBackground(false);
    m_viewport = viewport;
    auto* area = new ChartArea(new ValueAxis(m_upper), viewport, m_canvas, m_plot);
    setAccessibleRole(area, QAccessible::Graphic);
    m_area = area;
    add(area);

    add(new Text("Дни от начала периода", small, {.alignment = Qt::AlignHCenter}));
    add(new Text("Листайте график влево и вправо — коснитесь линии, чтобы посмотреть значения",
                 small));
    add(buildValues());
    showSelection();
}

QWidget* HalfLifeChart::buildValues() {
    auto* day = new Text({}, textTheme().titleSmall);
    day->setObjectName("halfLifeChartDay");
    m_day = day;
    auto* lines = new Column({day}, {.spacing = 10});
    for (int row = 0; row < m_labels.size(); ++row) {
        auto* value = new Text({}, textTheme().bodyMedium.withColor(colorScheme().onSurface));
        value->setObjectName("halfLifeChartValue");
        m_values.push_back(value);
        lines->add(
            new Row({padded(new Dot(halfLifeRowColor(size_t(row)), 10), QMargins(0, 5, 0, 0)),
                     gap(10), expanded(value)},
                    {.align = Align::start}));
    }
    const Surface surface{
        .color = Qt::transparent, .radius = 12, .border = {.color = gridColor(), .width = 1}};
    auto* panel = new Card(lines, insets(14), surface);
    panel->setObjectName("halfLifeChartValues");
    return panel;
}

void HalfLifeChart::select(double x, int chartWidth) {
    if (m_plot.pointCount() == 0 || chartWidth <= 14)
        return;
    const double fraction = std::clamp(x / (chartWidth - 14), 0.0, 1.0);
    const double day =
        std::round(fraction * lastDayOf(m_plot) * microsecondsPerDay) / microsecondsPerDay;
    if (m_selection && m_selection->day == day)
        return;
    m_selection = m_plot.pointAt(day);
    showSelection();
}

void HalfLifeChart::showSelection() {
    if (!m_selection || !m_day)
        return;
    const QString unit = m_rates ? QStringLiteral("мг/сут") : QStringLiteral("мг");
    const QString day = halflife::halfLifeValueText(m_selection->day);
    m_day->setText("День " + day + " от начала");
    const std::vector<double>& values = m_rates ? m_selection->rates : m_selection->amounts;
    for (size_t row = 0; row < m_values.size(); ++row)
        if (m_values[row])
            m_values[row]->setText(
                m_labels[int(row)] + ": "
                + halflife::halfLifeValueText(row < values.size() ? values[row] : 0) + " " + unit);
    if (m_canvas)
        m_canvas->moveCursor(m_selection->day, values);
    if (m_area)
        m_area->setAccessibleName("Учебный график. " + title()
                                  + ". Это математическая модель, а не концентрация в крови. "
                                    "Выбран день "
                                  + day + " от начала");
}

int HalfLifeChart::curvePaints() const {
    return m_canvas ? m_canvas->layerPaints() : 0;
}

void HalfLifeChart::pan(int direction) {
    if (!m_viewport)
        return;
    QScrollBar* bar = m_viewport->horizontalScrollBar();
    const int target = std::clamp(
        bar->value() + int(std::lround(direction * 0.8 * m_viewport->viewport()->width())),
        bar->minimum(), bar->maximum());
    m_panFrom = bar->value();
    m_panTo = target;
    m_panShown = {};
    m_panNext = std::min(panFrame, panDuration);
    m_panning.start(m_panNext);
}

void HalfLifeChart::panStep() {
    if (!m_viewport)
        return;
    // Time passes frame by frame, so a late frame slows the pan down instead of cutting it short.
    m_panShown += m_panNext;
    const double progress = double(m_panShown.count()) / double(panDuration.count());
    const double eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(progress);
    m_viewport->horizontalScrollBar()->setValue(m_panFrom
                                                + int(std::lround((m_panTo - m_panFrom) * eased)));
    if (m_panShown < panDuration) {
        m_panNext = std::min(panFrame, panDuration - m_panShown);
        m_panning.start(m_panNext);
    }
}

} // namespace veltram
