#include "progress/chart_widgets.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/input_mode.h"
#include "engine/ui/text.h"
#include "engine/ui/window_width.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace veltram {

using namespace engine;
using namespace workout_chart;

namespace {

constexpr char plotName[] = "График по датам";

/// The plot as assistive technology sees it: a value to step through with the increase and
/// decrease actions, read out as the selected day and value.
class PlotAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit PlotAccessible(WorkoutPlot* plot) : QAccessibleWidget(plot, QAccessible::Slider) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return plotName;
        if (kind == QAccessible::Value)
            return plot()->spokenValue();
        return QAccessibleWidget::text(kind);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override {
        QStringList names;
        if (plot()->hasLater())
            names.append(increaseAction());
        if (plot()->hasEarlier())
            names.append(decreaseAction());
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (name == increaseAction() && plot()->hasLater())
            plot()->step(1);
        else if (name == decreaseAction() && plot()->hasEarlier())
            plot()->step(-1);
        else
            QAccessibleWidget::doAction(name);
    }

    QVariant currentValue() const override { return plot()->index(); }
    void setCurrentValue(const QVariant& value) override {
        plot()->step(std::clamp(value.toInt(), 0, std::max(0, plot()->count() - 1))
                     - plot()->index());
    }
    QVariant maximumValue() const override { return std::max(0, plot()->count() - 1); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    WorkoutPlot* plot() const { return static_cast<WorkoutPlot*>(widget()); }
};

QAccessibleInterface* plotInterface(const QString&, QObject* object) {
    // Past ~WorkoutPlot the object is no longer one, so nothing is made for a plot going away.
    if (auto* plot = qobject_cast<WorkoutPlot*>(object))
        return new PlotAccessible(plot);
    return nullptr;
}

QColor gridColor() {
    const ColorScheme& colors = colorScheme();
    return colors.outlineVariant.isValid() ? colors.outlineVariant : colors.onSurface;
}

TextStyle captionStyle() {
    return textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant);
}

/// The value axis beside the plot: the page's largest value at the top and its smallest at the
/// bottom, right-aligned, or the one value in the middle when they are equal.
class ChartAxis : public QWidget {
public:
    ChartAxis() {
        setFixedHeight(int(plotHeight));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setLabels(QString top, std::optional<QString> bottom, int maxWidth) {
        m_top = std::move(top);
        m_bottom = std::move(bottom);
        const QFontMetrics metrics(fontOf(captionStyle()));
        int natural = metrics.horizontalAdvance(m_top);
        if (m_bottom)
            natural = std::max(natural, metrics.horizontalAdvance(*m_bottom));
        setFixedWidth(std::clamp(natural + 2, 0, std::max(maxWidth, 0)));
        update();
    }

    const QString& top() const { return m_top; }
    const std::optional<QString>& bottom() const { return m_bottom; }

    QSize sizeHint() const override { return {width(), int(plotHeight)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(fontOf(captionStyle()));
        painter.setPen(captionStyle().color);
        const QFontMetrics metrics = painter.fontMetrics();
        const int line = metrics.height();
        const int right = Qt::AlignRight | Qt::AlignVCenter;
        if (!m_bottom) {
            painter.drawText(QRect(0, 0, width(), height()), right,
                             metrics.elidedText(m_top, Qt::ElideLeft, width()));
            return;
        }
        painter.drawText(QRect(0, 0, width(), line), right,
                         metrics.elidedText(m_top, Qt::ElideLeft, width()));
        painter.drawText(QRect(0, height() - line, width(), line), right,
                         metrics.elidedText(*m_bottom, Qt::ElideLeft, width()));
    }

private:
    QString m_top;
    std::optional<QString> m_bottom;
};

} // namespace

WorkoutPlot::WorkoutPlot(Handlers handlers) : m_handlers(std::move(handlers)) {
    QAccessible::installFactory(plotInterface); // Qt keeps a factory only once.
    setObjectName("workout-progress-plot");
    setAccessibleName(plotName);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(int(plotHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(&keyboardInUse(), &ChangeNotifier::changed, this, [this] { update(); });
}

void WorkoutPlot::show(Fractions fractions, int selected, bool swipes, QString spoken, bool earlier,
                       bool later, int index, int count) {
    const bool moved = index != m_index || spoken != m_spoken;
    m_fractions = std::move(fractions);
    m_selected = selected;
    m_swipes = swipes;
    m_spoken = std::move(spoken);
    m_earlier = earlier;
    m_later = later;
    m_index = index;
    m_count = count;
    update();
    if (moved && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, index);
        QAccessible::updateAccessibility(&event);
    }
}

void WorkoutPlot::step(int by) {
    if (by != 0 && m_handlers.onStep)
        m_handlers.onStep(by);
}

QSize WorkoutPlot::sizeHint() const {
    return {240, int(plotHeight)};
}

QSize WorkoutPlot::minimumSizeHint() const {
    return {0, int(plotHeight)};
}

void WorkoutPlot::paintEvent(QPaintEvent*) {
    const ColorScheme& colors = colorScheme();
    const double w = width();
    const double h = plotHeight;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QPen grid(gridColor(), 0);
    painter.setPen(grid);
    for (const double y : {plotInsetY, plotInsetY + (h - 2 * plotInsetY) / 2, h - plotInsetY})
        painter.drawLine(QPointF(plotInsetX, y), QPointF(w - plotInsetX, y));

    const qsizetype count = m_fractions.x.size();
    if (count == 0)
        return;
    QPolygonF line;
    line.reserve(count);
    for (qsizetype at = 0; at < count; ++at)
        line.append(plotPosition(m_fractions.x[at], m_fractions.y[at], w));

    if (count >= 2) {
        QPainterPath area;
        area.addPolygon(line);
        area.lineTo(line.last().x(), h - plotInsetY);
        area.lineTo(line.first().x(), h - plotInsetY);
        area.closeSubpath();
        QLinearGradient fill(0, 0, 0, h);
        fill.setColorAt(0, withOpacity(colors.primary, 0.23));
        fill.setColorAt(1, withOpacity(colors.primary, 0.01));
        painter.fillPath(area, fill);
    }

    const int chosen = std::clamp(m_selected, 0, int(count) - 1);
    const QPointF selected = line[chosen];
    painter.setPen(QPen(withOpacity(colors.primary, 0.38), 0));
    painter.drawLine(QPointF(selected.x(), plotInsetY), QPointF(selected.x(), h - plotInsetY));

    QPen stroke(colors.primary, 2.5);
    stroke.setJoinStyle(Qt::RoundJoin);
    stroke.setCapStyle(Qt::RoundCap);
    if (count >= 2) {
        painter.setPen(stroke);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(line);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.primary);
    for (const QPointF& point : line)
        painter.drawEllipse(point, 3.2, 3.2);

    painter.setBrush(colors.surface);
    painter.drawEllipse(selected, 6, 6);
    painter.setPen(stroke);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(selected, 5, 5);

    if (hasFocus() && keyboardInUse().value()) {
        painter.setPen(QPen(colors.primary, 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
}

void WorkoutPlot::keyPressEvent(QKeyEvent* event) {
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        step(rightToLeft ? 1 : -1);
        break;
    case Qt::Key_Right:
        step(rightToLeft ? -1 : 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void WorkoutPlot::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_press = event->position();
    // A new swipe starts from nothing.
    m_drag = 0;
    m_dragging = false;
    event->accept();
}

void WorkoutPlot::mouseMoveEvent(QMouseEvent* event) {
    if (!m_press || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF moved = event->position() - *m_press;
    if (!m_dragging && m_swipes && std::abs(moved.x()) >= QApplication::startDragDistance()
        && std::abs(moved.x()) > std::abs(moved.y()))
        m_dragging = true;
    if (m_dragging)
        m_drag = moved.x();
    event->accept();
}

void WorkoutPlot::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_press) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPointF pressed = *m_press;
    m_press.reset();
    event->accept();
    if (m_dragging) {
        m_dragging = false;
        const double distance = std::exchange(m_drag, 0);
        if (m_handlers.onSwipe)
            m_handlers.onSwipe(distance);
        return;
    }
    if (!m_fractions.x.isEmpty() && m_handlers.onTap)
        m_handlers.onTap(tapped(m_fractions, width(), pressed));
}

void WorkoutPlot::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void WorkoutPlot::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

WorkoutChart::WorkoutChart(WorkoutChartOptions options)
    : Column({}, {.spacing = 0}), m_options(std::move(options)) {
    setObjectName("workoutChart");
    build();
    // The page and the axis follow the width.
    watchWidth(this, [this](int width) {
        m_width = width;
        refresh();
    });
}

int WorkoutChart::selected() const {
    return selectedIndex(m_selected, int(m_options.points.size()));
}

Page WorkoutChart::page() const {
    return pageOf(int(m_options.points.size()), selected(), m_width);
}

void WorkoutChart::setPoints(QList<WorkoutPoint> points) {
    const bool wasEmpty = m_options.points.isEmpty();
    m_options.points = std::move(points);
    if (m_selected)
        m_selected = selectedIndex(m_selected, int(m_options.points.size()));
    if (wasEmpty != m_options.points.isEmpty())
        build();
    refresh();
}

void WorkoutChart::select(int index) {
    const int count = int(m_options.points.size());
    if (count == 0)
        return;
    const int chosen = std::clamp(index, 0, count - 1);
    if (chosen == selected() && m_selected)
        return;
    m_selected = chosen;
    refresh();
}

void WorkoutChart::build() {
    clear();
    m_plot = nullptr;
    m_footer = nullptr;
    if (m_options.points.isEmpty()) {
        auto* empty = new Text(m_options.estimate
                                   ? "Для оценки за этот период нужен хотя бы один выполненный "
                                     "рабочий подход на 1–10 повторов с весом"
                                   : "За выбранный период подходов с такими параметрами нет",
                               textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
        empty->setObjectName("chartEmpty");
        add(empty);
        return;
    }
    m_value = new Text(
        {}, textTheme().headlineMedium.withColor(colorScheme().primary).withTabularFigures());
    m_value->setObjectName("chartValue");
    add(m_value.data());
    m_change = new Text({}, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
    m_change->setObjectName("chartChange");
    add(m_change.data());
    add(gap(16));
    add(new Text(m_options.unit, captionStyle()));
    add(gap(4));

    auto* axis = new ChartAxis;
    axis->setObjectName("chartAxis");
    m_axis = axis;
    m_plot = new WorkoutPlot({.onTap = [this](int inPage) { select(page().begin + inPage); },
                              .onSwipe =
                                  [this](double distance) {
                                      const int count = int(m_options.points.size());
                                      if (const auto target = swiped(count, page(), distance))
                                          select(*target);
                                  },
                              .onStep = [this](int by) { select(selected() + by); }});
    add(new Row({axis, expanded(m_plot.data())}, {.spacing = 8}));

    m_firstDate = new Text({}, captionStyle());
    m_firstDate->setObjectName("chartFirstDate");
    m_lastDate = new Text({}, captionStyle(), {.alignment = Qt::AlignRight});
    m_lastDate->setObjectName("chartLastDate");
    add(new Row({m_firstDate.data(), spacer(), m_lastDate.data()},
                {.padding = QMargins(0, 4, 0, 8)}));
    add(new Divider);

    m_previous = new IconButton(Icons::chevronLeft, "Предыдущая тренировка",
                                [this] { select(selected() - 1); });
    m_previous->setObjectName("chartPrevious");
    m_next = new IconButton(Icons::chevronRight, "Следующая тренировка",
                            [this] { select(selected() + 1); });
    m_next->setObjectName("chartNext");
    m_moment = new Text({}, textTheme().titleSmall, {.alignment = Qt::AlignHCenter});
    m_moment->setObjectName("chartMoment");
    add(new Row({m_previous.data(), expanded(m_moment.data()), m_next.data()},
                {.spacing = 4, .padding = QMargins(0, 4, 0, 0)}));

    auto* open = new TextButton("Посмотреть подходы", [this] {
        if (m_options.onOpen && !m_options.points.isEmpty())
            m_options.onOpen(m_options.points[selected()]);
    });
    open->setObjectName("chartOpen");
    add(new Row({open}));
    if (m_options.footer) {
        m_footer = m_options.footer();
        if (m_footer)
            add(m_footer.data());
    }
    refresh();
}

void WorkoutChart::refresh() {
    const QList<WorkoutPoint>& points = m_options.points;
    if (points.isEmpty() || !m_plot)
        return;
    const int count = int(points.size());
    const int s = selected();
    const bool estimate = m_options.estimate;
    const WorkoutPoint& point = points[s];
    m_value->setText((estimate ? "≈ " : "") + valueText(point.value, estimate) + ' '
                     + m_options.unit);
    m_change->setText(changeText(points, s, m_options.unit, estimate));

    const Page shown = page();
    const Fractions fractions = fractionsOf(points, shown);
    // The axis takes at most a third of the chart's width, and the plot what is left.
    auto* axis = static_cast<ChartAxis*>(m_axis.data());
    if (fractions.high == fractions.low)
        axis->setLabels(valueText(fractions.high, estimate), std::nullopt, int(0.34 * m_width));
    else
        axis->setLabels(valueText(fractions.high, estimate), valueText(fractions.low, estimate),
                        int(0.34 * m_width));
    const auto [first, last] = pageDates(points, shown);
    m_firstDate->setText(first);
    m_lastDate->setText(last.value_or(QString()));
    m_lastDate->setVisible(last.has_value());
    m_moment->setText(pointMoment(point));
    m_previous->setEnabled(s >= 1);
    m_next->setEnabled(s + 1 < count);
    m_plot->show(fractions, s - shown.begin, count > shown.size,
                 spokenValue(point, m_options.unit, estimate), s >= 1, s + 1 < count, s, count);
    if (m_footer)
        m_footer->showPoint(point);
}

} // namespace veltram
