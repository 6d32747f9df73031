#include "engine/embedding/view_controller.h"

#include <QScreen>
#include <QWidget>

namespace veltram::engine {

ViewController::ViewController(QSize size, const EngineProject& project)
    : m_engine(Engine::start(project)) {
    if (QWidget* content = view())
        content->resize(size);
}

QWidget* ViewController::view() const {
    return m_engine ? m_engine->m_app->view() : nullptr;
}

void ViewController::forceRedraw() {
    view()->update();
}

bool ViewController::handleWindowEvent(const QWidget& window, const QEvent& event) {
    return m_engine->m_app->handleWindowEvent(window, event);
}

int monitorDpi(const QScreen& monitor) {
    // Qt moves the monitor's scale into the pixel ratio and leaves the rest in the logical DPI.
    return qRound(monitor.logicalDotsPerInch() * monitor.devicePixelRatio());
}

} // namespace veltram::engine
