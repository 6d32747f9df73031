#include "engine/view/app_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>

namespace veltram::engine {

AppView::AppView() {
    afterNextFrame(this, [this] { drawWhileHidden(); });
}

AppView::~AppView() {
    // While this is still a whole widget: the tree may look at its ancestors as it goes.
    delete m_root;
}

void AppView::setRoot(QWidget* root) {
    Q_ASSERT(!hasRoot());
    QWidget* focused = root->focusWidget() ? root->focusWidget() : root;
    m_root = root;
    root->setParent(this);
    root->setGeometry(rect());
    root->show();
    setFocusProxy(root);
    focused->setFocus();
    m_hold.reset();
}

void AppView::refreshFonts() {
    QList<QPointer<QWidget>> widgets;
    for (QWidget* widget : findChildren<QWidget*>())
        widgets.append(widget);
    // A widget may rebuild its children in answer.
    for (const auto& widget : std::as_const(widgets)) {
        QEvent change(QEvent::FontChange);
        if (widget)
            QCoreApplication::sendEvent(widget, &change);
    }
}

/// Qt does not paint a hidden window, so the first frame is drawn aside: polishing, layout and the
/// loading of fonts are then over when the window appears, and it does not stand empty meanwhile.
/// The pixels are not needed, and an image of the full size would make the start a third longer.
void AppView::drawWhileHidden() {
    QImage target(1, 1, QImage::Format_RGB32);
    target.setDevicePixelRatio(devicePixelRatio());
    render(&target);
}

void AppView::resizeEvent(QResizeEvent*) {
    if (m_root)
        m_root->setGeometry(rect());
}

} // namespace veltram::engine
