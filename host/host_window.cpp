#include "host/host_window.h"

#include "host/native_plugins.h"

namespace veltram::host {

HostWindow::~HostWindow() {
    // The base class's destructor no longer reaches the override.
    HostWindow::StopView();
}

bool HostWindow::StartView() {
    if (!Win32Window::StartView())
        return false;
    auto controller = std::make_unique<engine::ViewController>(GetClientArea().size(), m_project);
    if (!controller->engine() || !controller->view())
        return false;
    m_controller = std::move(controller);

    engine::Engine& engine = *m_controller->engine();
    RegisterNativePlugins(engine);
    SetContent(m_controller->view());
    engine.setStartFailureCallback([this] {
        m_startFailed = true;
        GetHandle()->close();
    });
    engine.setNextFrameCallback([this] { Show(); });
    m_controller->forceRedraw();
    return true;
}

void HostWindow::StopView() {
    // reset() clears the pointer first, so events of the teardown are no longer offered to it.
    m_controller.reset();
    Win32Window::StopView();
}

bool HostWindow::HandleMessage(QWidget& window, QEvent& message) {
    if (m_controller) {
        if (m_controller->handleWindowEvent(window, message))
            return true;
        if (message.type() == fontsChanged)
            m_controller->engine()->reloadSystemFonts();
    }
    return Win32Window::HandleMessage(window, message);
}

} // namespace veltram::host
