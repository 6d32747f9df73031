#include "body/measurement_chart.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/color_scheme.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace veltram {
namespace {

using namespace engine;

constexpr double inset = 6;
constexpr double insetY = 8;

QString unitOf(const BodySeries& series) {
    return series.metric() ? unit(*series.metric()) : QString("%");
}

} // namespace

QString measurementCaption(int windowWidth, const QString& first, const QString& second,
                           const QString& separator) {
    if (windowWidth < textScaler().scale(240))
        return first + "\n" + second;
    return first + separator + second;
}

QString measurementCaption(const QWidget* context, const QString& first, const QString& second,
                           const QString& separator) {
    const QWidget* window = context ? context->window() : nullptr;
    const int width = window && window->isVisible() ? window->width() : 1280;
    return measurementCaption(width, first, second, separator);
}

TrendPage TrendPage::of(int pointCount, int width, int page, std::optional<int> selected) {
    TrendPage result;
    result.perPage = std::clamp(width / 32, 4, 24);
    if (pointCount <= 0)
        return result;
    result.pages = (pointCount + result.perPage - 1) / result.perPage;
    result.page = std::clamp(page, 0, result.pages - 1);
    result.end = pointCount - result.perPage * result.page;
    result.start = std::max(result.end - result.perPage, 0);
    result.selected = std::clamp(selected.value_or(result.end - 1), result.start, result.end - 1);
    return result;
}

int trendPointAt(const QList<double>& fractions, double x, double width) {
    const double span = width - 2 * inset;
    const double t = span > 0 ? std::clamp((x - inset) / span, 0.0, 1.0) : 0.0;
    int nearest = 0;
    double distance = std::numeric_limits<double>::infinity();
    for (int i = 0; i < fractions.size(); ++i) {
        const double here = std::abs(fractions[i] - t);
        if (here <= distance) {
            distance = here;
            nearest = i;
        }
    }
    return nearest;
}

MeasurementTrendPlot::MeasurementTrendPlot() {
    setObjectName("measurement-trend-plot");
    setFixedHeight(plotHeight);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleRole(this, QAccessible::Chart);
}

void MeasurementTrendPlot::setPage(QList<double> values, QList<double> fractions, int selected) {
    m_values = std::move(values);
    m_fractions = std::move(fractions);
    m_selected = selected;
    layoutShapes();
}

QPointF MeasurementTrendPlot::pointAt(int index) const {
    return index >= 0 && index < m_points.size() ? m_points[index] : QPointF();
}

void MeasurementTrendPlot::layoutShapes() {
    m_points.clear();
    m_line = {};
    m_area = {};
    if (m_values.isEmpty()) {
        update();
        return;
    }
    const double w = width();
    const double h = plotHeight;
    const auto [low, high] = std::minmax_element(m_values.cbegin(), m_values.cend());
    const double min = *low;
    const double max = *high;
    for (int i = 0; i < m_values.size(); ++i) {
        const double x = inset + m_fractions.value(i, 0.5) * (w - 2 * inset);
        const double y = max == min ? insetY + 0.5 * (h - 2 * insetY)
                                    : insetY + (max - m_values[i]) / (max - min) * (h - 2 * insetY);
        m_points.append(QPointF(x, y));
    }
    m_line.moveTo(m_points.front());
    for (int i = 1; i < m_points.size(); ++i)
        m_line.lineTo(m_points[i]);
    m_area = m_line;
    m_area.lineTo(m_points.back().x(), h - insetY);
    m_area.lineTo(m_points.front().x(), h - insetY);
    m_area.closeSubpath();
    update();
}

void MeasurementTrendPlot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutShapes();
}

void MeasurementTrendPlot::paintEvent(QPaintEvent*) {
    const ColorScheme& colors = colorScheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = plotHeight;
    painter.setPen(QPen(colors.outlineVariant, 1));
    for (const double y : {insetY, insetY + (h - 2 * insetY) / 2, h - insetY})
        painter.drawLine(QPointF(inset, y), QPointF(w - inset, y));
    if (m_points.isEmpty())
        return;
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0, withOpacity(colors.primary, 0.23));
    fill.setColorAt(1, withOpacity(colors.primary, 0.01));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(m_area);
    const QPointF selected = pointAt(m_selected);
    painter.setPen(QPen(withOpacity(colors.primary, 0.38), 1));
    painter.drawLine(QPointF(selected.x(), insetY), QPointF(selected.x(), h - insetY));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colors.primary, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(m_line);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.primary);
    for (const QPointF& point : m_points)
        painter.drawEllipse(point, 2.7, 2.7);
    painter.drawEllipse(selected, 6, 6);
    painter.setBrush(colors.surface);
    painter.drawEllipse(selected, 3.5, 3.5);
}

void MeasurementTrendPlot::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressX = event->position().x();
    m_drag = 0;
    event->accept();
}

void MeasurementTrendPlot::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressX)
        return;
    m_drag = event->position().x() - *m_pressX;
    event->accept();
}

void MeasurementTrendPlot::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressX || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const double pressed = *std::exchange(m_pressX, std::nullopt);
    const double distance = event->position().x() - pressed;
    event->accept();
    // A press that moved further than a tap's slop is a drag, which only paging takes.
    constexpr double slop = 8;
    if (std::abs(distance) > slop && dragsPage) {
        if (onDrag)
            onDrag(distance);
        return;
    }
    if (onTap)
        onTap(std::abs(distance) > slop ? event->position().x() : pressed);
}

void MeasurementTrendPlot::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const int step = key == Qt::Key_Right || key == Qt::Key_Up    ? 1
                     : key == Qt::Key_Left || key == Qt::Key_Down ? -1
                                                                  : 0;
    if (step == 0 || !onStep)
        return QWidget::keyPressEvent(event);
    onStep(step);
    event->accept();
}

MeasurementTrendChart::MeasurementTrendChart(BodySeries series)
    : Column({}, {.spacing = 6}), m_series(std::move(series)) {
    setObjectName("measurement-trend-chart");
    const TextStyle note = textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant);
    m_header = new Text({}, textTheme().titleSmall);
    m_header->setObjectName("measurement-trend-selected");
    m_older =
        new IconButton(Icons::chevronLeft, "Предыдущие даты", [this] { go(m_page.page + 1); });
    m_older->setObjectName("measurement-trend-older");
    m_newer =
        new IconButton(Icons::chevronRight, "Следующие даты", [this] { go(m_page.page - 1); });
    m_newer->setObjectName("measurement-trend-newer");
    add(new Row({expanded(m_header), m_older, m_newer}, {.spacing = 4}));
    m_max = new Text({}, note, {.alignment = Qt::AlignRight});
    m_max->setObjectName("measurement-trend-max");
    m_min = new Text({}, note, {.alignment = Qt::AlignRight});
    m_min->setObjectName("measurement-trend-min");
    m_centring = new QWidget;
    auto* values = new Column({expanded(m_centring), m_max, expanded(new QWidget), m_min},
                              {.align = Align::end});
    values->setFixedHeight(MeasurementTrendPlot::plotHeight);
    m_plot = new MeasurementTrendPlot;
    m_plot->onTap = [this](double x) {
        const int index = trendPointAt(
            bodyDateFractions(m_series.points().mid(m_page.start, m_page.end - m_page.start)), x,
            m_plot->width());
        select(m_page.start + index);
    };
    m_plot->onDrag = [this](double distance) {
        if (distance > 20 && m_page.page + 1 < m_page.pages)
            go(m_page.page + 1);
        else if (distance < -20 && m_page.page > 0)
            go(m_page.page - 1);
    };
    m_plot->onStep = [this](int step) {
        const int target = m_page.selected + step;
        if (target < m_page.start || target >= m_page.end)
            return;
        select(target);
        announce(m_plot, datum(target));
    };
    add(new Row({values, gap(8), expanded(m_plot)}, {.align = Align::start}));
    m_from = new Text({}, note);
    m_from->setObjectName("measurement-trend-from");
    m_to = new Text({}, note, {.alignment = Qt::AlignRight});
    m_to->setObjectName("measurement-trend-to");
    add(new Row({m_from, spacer(), m_to}));
    add(new Text("Между точками учтены дни без замеров. Коснитесь точки, чтобы увидеть последнее "
                 "значение за день.",
                 note));
    watchWidth(this, [this](int width) { setChartWidth(width); });
    setChartWidth(600);
}

void MeasurementTrendChart::setChartWidth(int width) {
    if (width <= 0 || width == m_width)
        return;
    m_width = width;
    refresh();
}

void MeasurementTrendChart::go(int page) {
    m_storedPage = page;
    m_selection.reset();
    refresh();
}

void MeasurementTrendChart::select(int index) {
    m_selection = index;
    refresh();
}

QString MeasurementTrendChart::valueText(double value) const {
    return bodyNumber(value) + " " + unitOf(m_series);
}

QString MeasurementTrendChart::datum(int index) const {
    const BodyPoint& point = m_series.points()[index];
    return measurementDateLabel(point.date) + ", " + valueText(point.value);
}

void MeasurementTrendChart::refresh() {
    const QList<BodyPoint>& points = m_series.points();
    m_page = TrendPage::of(int(points.size()), m_width, m_storedPage, m_selection);
    setVisible(!points.isEmpty());
    if (points.isEmpty())
        return;
    const QList<BodyPoint> shown = points.mid(m_page.start, m_page.end - m_page.start);
    QList<double> values;
    for (const BodyPoint& point : shown)
        values.append(point.value);
    const BodyPoint& selected = points[m_page.selected];
    m_header->setText(measurementCaption(this, measurementDateLabel(selected.date),
                                         valueText(selected.value), " · "));
    const bool paged = m_page.pages > 1;
    m_older->setVisible(paged);
    m_newer->setVisible(paged);
    m_older->setEnabled(m_page.page + 1 < m_page.pages);
    m_newer->setEnabled(m_page.page > 0);
    const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
    m_max->setText(bodyNumber(*high));
    m_min->setText(bodyNumber(*low));
    m_min->setVisible(*high != *low);
    m_centring->setVisible(*high == *low);
    m_plot->dragsPage = paged;
    m_plot->setPage(values, bodyDateFractions(shown), m_page.selected - m_page.start);
    const QString first = measurementDateLabel(shown.front().date);
    const QString last = measurementDateLabel(shown.back().date);
    m_from->setText("С " + first);
    m_to->setText("по " + last);
    m_plot->setAccessibleName("График, " + m_series.label() + ", с " + first + " по " + last);
    m_plot->setAccessibleDescription(datum(m_page.selected));
}

} // namespace veltram
