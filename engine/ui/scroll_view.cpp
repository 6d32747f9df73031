#include "engine/ui/scroll_view.h"

#include <QEvent>
#include <QStyle>

namespace veltram::engine {

ScrollView::ScrollView(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    followStyle();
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

void ScrollView::followStyle() {
    // A bar that lies over the content leaves its width alone: shown as needed, Qt would still
    // measure the content again without the bar's width, and lay a long text out for nothing.
    const bool over = style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this);
    setVerticalScrollBarPolicy(over ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

void ScrollView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange)
        followStyle();
    QScrollArea::changeEvent(event);
}

bool ScrollView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::viewportEvent(event);
}

} // namespace veltram::engine
