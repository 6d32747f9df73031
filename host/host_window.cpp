#include "host/host_window.h"

#include "host/native_plugins.h"
#include "host/speech_channel.h"
#include "host/system.h"

namespace veltram::host {

HostWindow::HostWindow(engine::EngineProject project)
    : HostWindow(std::move(project), MakeWindowFrame) {}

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
    InstallSpeechChannel(engine.messenger());
    SetContent(m_controller->view());
    InstallVideoChannel(engine.messenger());
    if (SystemTextFactor())
        m_textScale = std::make_unique<TextScaleChannel>(engine.messenger(), SystemTextFactor);
    engine.setStartFailureCallback([this] {
        m_startFailed = true;
        GetHandle()->close();
    });
    engine.setNextFrameCallback([this] { Show(); });
    m_controller->forceRedraw();
    return true;
}

void HostWindow::StopView() {
    m_textScale.reset();
    // reset() clears the pointer first, so events of the teardown are no longer offered to it.
    m_controller.reset();
    // The system window goes too, in whatever state it is; a new one starts with its frame.
    m_fullScreen = false;
    m_frame.reset();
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

void HostWindow::InstallVideoChannel(engine::BinaryMessenger& messenger) {
    // Calls arrive through the event loop, while the window object exists: it outlives the
    // engine, whose messenger goes with the view.
    engine::MethodChannel(messenger, "veltram/video_fullscreen")
        .setMethodCallHandler(
            [this](const engine::MethodCall& call) { return HandleVideoCall(call); });
}

engine::Value HostWindow::HandleVideoCall(const engine::MethodCall& call) {
    if (call.method != "set")
        throw MissingPluginError();
    const bool* on = call.arguments.getIf<bool>();
    if (!on || !SetFullScreen(*on))
        throw PlatformError("VIDEO_FULLSCREEN", QString());
    return {};
}

bool HostWindow::SetFullScreen(bool on) {
    if (on == m_fullScreen)
        return true;
    if (!on) {
        // A window that could not be put back stays in full screen, so that asking again
        // tries again.
        if (!m_frame->Restore())
            return false;
        m_fullScreen = false;
        return true;
    }
    if (!GetHandle())
        return false;
    std::unique_ptr<WindowFrame> frame = m_frames(GetHandle()->winId());
    if (!frame || !frame->Save())
        return false;
    m_frame = std::move(frame);
    m_fullScreen = true;
    if (m_frame->CoverMonitor())
        return true;
    SetFullScreen(false);
    return false;
}

} // namespace veltram::host
