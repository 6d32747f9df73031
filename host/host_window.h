#pragma once

#include "engine/channels/method_channel.h"
#include "engine/embedding/view_controller.h"
#include "host/text_scale_channel.h"
#include "host/win32_window.h"
#include "host/window_frame.h"

#include <functional>

namespace veltram::host {

/// The main window: it runs the application and appears with the application's first frame.
class HostWindow : public Win32Window {
public:
    /// Gives the frame of the native window, for full screen.
    using FrameSource = std::function<std::unique_ptr<WindowFrame>(std::uintptr_t window)>;

    explicit HostWindow(engine::EngineProject project);
    HostWindow(engine::EngineProject project, FrameSource frames)
        : m_frames(std::move(frames)), m_project(std::move(project)) {}
    ~HostWindow() override;

    /// The application gave up before its first frame, and the window was closed unseen.
    bool StartFailed() const { return m_startFailed; }

    /// Answers "veltram/video_fullscreen" on `messenger` for as long as both live.
    void InstallVideoChannel(engine::BinaryMessenger& messenger);
    /// True when the window is in the state asked for afterwards.
    bool SetFullScreen(bool on);

protected:
    bool HandleMessage(QWidget& window, QEvent& message) override;
    bool StartView() override;
    void StopView() override;

private:
    engine::Value HandleVideoCall(const engine::MethodCall& call);

    FrameSource m_frames;
    /// Whether the window has given up its frame, which `m_frame` can give back.
    bool m_fullScreen = false;
    std::unique_ptr<WindowFrame> m_frame;
    engine::EngineProject m_project;
    std::unique_ptr<engine::ViewController> m_controller;
    /// Where the system has a text size of its own to tell.
    std::unique_ptr<TextScaleChannel> m_textScale;
    bool m_startFailed = false;
};

} // namespace veltram::host
