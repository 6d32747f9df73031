/*
 * Shows a chart as two layers: a base picture kept as an image between paints, and a selection
 * drawn over it at every paint. Both are drawn by callbacks handed to the constructor, and the
 * base is redrawn only after invalidateLayer() or a change of pixel size. Mouse events become taps
 * or drags, told apart through the press state the three handlers share. Arrow keys and screen
 * reader actions run the same callbacks from the access data last given to setAccess().
 */
#include "medications/chart_canvas.h"

#include "engine/ui/theme.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace veltram {

QColor chartGridColor() {
    const QColor variant = engine::colorScheme().outlineVariant;
    return variant.isValid() ? variant : engine::colorScheme().onSurface;
}

// The month name is Russian whatever the system language is.
QString chartShortDay(ClockTime at) {
    return QLocale(QLocale::Russian).toString(at.toDateTime().date(), QStringLiteral("d MMM"));
}

// Day and month are padded to two digits: 5 March 2024 gives 05.03.2024.
QString chartCompactDay(ClockTime at) {
    return at.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
}

namespace {

/// Past this the pointer drags instead of tapping.
constexpr double dragSlop = 4;

class AccessibleChart : public QAccessibleWidget {
public:
    explicit AccessibleChart(ChartCanvas* canvas)
        : QAccessibleWidget(canvas, QAccessible::Graphic), m_canvas(canvas) {}

    QString text(QAccessible::Text kind) const override {
        if (!m_canvas)
            return {};
        if (kind == QAccessible::Name)
            return m_canvas->access().name;
        if (kind == QAccessible::Value)
            return m_canvas->access().value;
        return QAccessibleWidget::text(kind);
    }

    // A step is offered only while its description is set, so the list can change with every
    // setAccess().
    QStringList actionNames() const override {
        QStringList names;
        if (m_canvas && m_canvas->access().increased)
            names.append(increaseAction());
        if (m_canvas && m_canvas->access().decreased)
            names.append(decreaseAction());
        return names;
    }

    QString localizedActionDescription(const QString& action) const override {
        if (!m_canvas)
            return {};
        if (action == increaseAction())
            return m_canvas->access().increased.value_or(QString());
        if (action == decreaseAction())
            return m_canvas->access().decreased.value_or(QString());
        return {};
    }

    void doAction(const QString& action) override {
        if (!m_canvas)
            return;
        const ChartAccess& access = m_canvas->access();
        if (action == increaseAction() && access.increased && access.increase)
            access.increase();
        else if (action == decreaseAction() && access.decreased && access.decrease)
            access.decrease();
    }

private:
    // A screen reader can hold this interface longer than the canvas lives. The pointer turns null
    // with the canvas, which is why the methods test it first.
    QPointer<ChartCanvas> m_canvas;
};

QAccessibleInterface* accessibleChart(const QString& className, QObject* object) {
    // Qt also asks while the canvas is torn down, when it is no longer a ChartCanvas.
    if (className != QLatin1String("veltram::ChartCanvas"))
        return nullptr;
    auto* canvas = qobject_cast<ChartCanvas*>(object);
    // Qt's accessibility cache owns the returned interface and deletes it.
    return canvas ? new AccessibleChart(canvas) : nullptr;
}

} // namespace

ChartCanvas::ChartCanvas(int height, std::function<void(QPainter&, QSizeF)> paintLayer,
                         std::function<void(QPainter&, QSizeF)> paintSelection)
    : m_paintLayer(std::move(paintLayer)), m_paintSelection(std::move(paintSelection)) {
    QAccessible::installFactory(accessibleChart); // Qt keeps a factory only once.
    setFixedHeight(height);
    setMinimumWidth(1);
    // Arrow keys arrive only with focus, which both Tab and a click give.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
}

ChartCanvas::~ChartCanvas() {
    m_access = {};
}

void ChartCanvas::invalidateLayer() {
    m_layerValid = false;
    update();
}

void ChartCanvas::setAccess(ChartAccess access) {
    // Compared before the move below overwrites the old values. New callbacks or step descriptions
    // alone announce nothing.
    const bool changed = access.value != m_access.value || access.name != m_access.name;
    m_access = std::move(access);
    if (changed && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, m_access.value);
        QAccessible::updateAccessibility(&event);
    }
}

void ChartCanvas::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (!m_layerValid || m_layer.size() != pixels) {
        m_layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Lets the callback draw in widget units: at ratio 2 a 300 by 120 canvas has a 600 by 240
        // image, yet the callback still gets 300 by 120. Without it the image would also be drawn
        // at twice its size.
        m_layer.setDevicePixelRatio(ratio);
        // A new QImage holds uninitialised memory.
        m_layer.fill(Qt::transparent);
        QPainter layer(&m_layer);
        m_paintLayer(layer, QSizeF(size()));
        m_layerValid = true;
        ++m_layerPaints;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_layer);
    m_paintSelection(painter, QSizeF(size()));
}

void ChartCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_pressX = event->position().x();
    m_lastX = *m_pressX;
    m_dragging = false;
}

void ChartCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressX || !(event->buttons() & Qt::LeftButton))
        return;
    const double x = event->position().x();
    // Once a drag has begun, coming back near the press does not make it a tap again.
    if (!m_dragging && std::abs(x - *m_pressX) < dragSlop)
        return;
    if (!m_dragging) {
        m_dragging = true;
        m_lastX = *m_pressX;
    }
    // The first delta covers the way from the press: pressed at 100, a move to 103 is ignored, 105
    // reports 5 and 107 then reports 2.
    const double delta = x - m_lastX;
    m_lastX = x;
    if (onDrag)
        onDrag(x, delta);
}

void ChartCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressX)
        return;
    const bool tapped = !m_dragging;
    // The press is cleared before onTap runs, so the callback finds no gesture in progress.
    m_pressX.reset();
    m_dragging = false;
    if (tapped && onTap)
        onTap(event->position().x());
}

void ChartCanvas::keyPressEvent(QKeyEvent* event) {
    const ChartAccess& access = m_access;
    // A step needs both its description and its callback; otherwise the key goes on to QWidget,
    // which leaves it for the parent.
    if (event->key() == Qt::Key_Right && access.increased && access.increase)
        access.increase();
    else if (event->key() == Qt::Key_Left && access.decreased && access.decrease)
        access.decrease();
    else
        QWidget::keyPressEvent(event);
}

} // namespace veltram
