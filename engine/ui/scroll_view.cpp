#include "engine/ui/scroll_view.h"

#include <QEvent>

namespace veltram::engine {

ScrollView::ScrollView(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(content);
    content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize ScrollView::sizeHint() const {
    return widget()->sizeHint();
}

int ScrollView::heightForWidth(int width) const {
    const int wanted = widget()->heightForWidth(width);
    return wanted >= 0 ? wanted : sizeHint().height();
}

bool ScrollView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::viewportEvent(event);
}

} // namespace veltram::engine
