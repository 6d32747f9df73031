#include "engine/ui/bottom_sheet.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/painting.h"
#include "engine/ui/theme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace veltram::engine {
namespace {

using namespace std::chrono_literals;

constexpr int handleAreaHeight = 48;
constexpr QSizeF handleSize(32, 4);

class Sheet : public QWidget {
public:
    Sheet(const WidgetBuilder& content, bool dragHandle, QWidget* parent)
        : QWidget(parent), m_dragHandle(dragHandle) {
        setObjectName("bottomSheet");
        setAccessibleRole(this, QAccessible::Dialog);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, dragHandle ? handleAreaHeight : 0, 0, 0);
        layout->addWidget(content(this));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BottomSheetTheme& theme = Theme::current().bottomSheet;
        QPainter painter(this);
        // The lower corners are rounded out of sight.
        paintSurface(painter, QRectF(rect()).adjusted(0, 0, 0, theme.topRadius),
                     {theme.background, theme.topRadius});
        if (m_dragHandle) {
            QRectF handle({}, handleSize);
            handle.moveCenter({width() / 2.0, handleAreaHeight / 2.0});
            paintSurface(painter, handle, {theme.dragHandle, handle.height() / 2});
        }
    }

private:
    bool m_dragHandle;
};

WidgetBuilder inSheet(WidgetBuilder content, bool dragHandle) {
    return [content = std::move(content), dragHandle](QWidget* parent) {
        return new Sheet(content, dragHandle, parent);
    };
}

} // namespace

BottomSheetRoute::BottomSheetRoute(WidgetBuilder builder, const BottomSheetOptions& options)
    : PopupRoute(inSheet(std::move(builder), options.dragHandle), modalBarrier(), true),
      m_options(options) {
    m_slide.setDuration(250);
    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    m_slide.setEndValue(0.0);
    connect(&m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& share) { setLowered(share.toReal()); });
}

QRect BottomSheetRoute::placePanel() const {
    const int sheetWidth = std::min(width(), m_options.maxWidth);
    const int tallest = qRound(height() * m_options.maxHeightFactor);
    const int sheetHeight =
        m_options.fillsMaxHeight ? tallest : std::min(panelHeight(sheetWidth), tallest);
    return {(width() - sheetWidth) / 2, height() - qRound(sheetHeight * (1 - m_lowered)),
            sheetWidth, sheetHeight};
}

std::optional<Transition> BottomSheetRoute::transition(Change change) {
    if (change == Change::enter) {
        setLowered(1);
        slideUp();
        return std::nullopt;
    }
    const QPixmap picture = pictureOf(panel(), DrawChildren);
    return Transition{200ms, [picture, area = rect(), from = panel().geometry(),
                              dim = barrier()](QPainter& painter, qreal progress) {
                          painter.fillRect(area, withOpacity(dim, dim.alphaF() * (1 - progress)));
                          painter.drawPixmap(from.topLeft() + QPointF(0, from.height() * progress),
                                             picture);
                      }};
}

void BottomSheetRoute::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const QRect handleArea(panel().pos(), QSize(panel().width(), handleAreaHeight));
    if (m_options.dragHandle && event->button() == Qt::LeftButton && handleArea.contains(point)) {
        m_slide.stop();
        m_dragStart = point.y();
    } else {
        PopupRoute::mousePressEvent(event);
    }
}

void BottomSheetRoute::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragStart)
        setLowered(std::clamp((event->position().y() - *m_dragStart) / panel().height(), 0.0, 1.0));
}

void BottomSheetRoute::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragStart)
        return;
    const qreal distance = event->position().y() - *std::exchange(m_dragStart, std::nullopt);
    if (std::abs(distance) < QApplication::startDragDistance() || m_lowered > 0.5)
        dismiss();
    if (isActive())
        slideUp();
}

void BottomSheetRoute::setLowered(qreal share) {
    m_lowered = share;
    layOut();
}

void BottomSheetRoute::slideUp() {
    m_slide.setStartValue(m_lowered);
    m_slide.start();
}

Route& showBottomSheet(const QWidget* context, WidgetBuilder builder,
                       const BottomSheetOptions& options) {
    return Navigator::rootOf(context)->push(
        std::make_unique<BottomSheetRoute>(std::move(builder), options));
}

} // namespace veltram::engine
