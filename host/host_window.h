#pragma once

#include "engine/embedding/view_controller.h"
#include "host/win32_window.h"

namespace veltram::host {

/// The main window: it runs the application and appears with the application's first frame.
class HostWindow : public Win32Window {
public:
    explicit HostWindow(engine::EngineProject project) : m_project(std::move(project)) {}
    ~HostWindow() override;

    /// The application gave up before its first frame, and the window was closed unseen.
    bool StartFailed() const { return m_startFailed; }

protected:
    bool HandleMessage(QWidget& window, QEvent& message) override;
    bool StartView() override;
    void StopView() override;

private:
    engine::EngineProject m_project;
    std::unique_ptr<engine::ViewController> m_controller;
    bool m_startFailed = false;
};

} // namespace veltram::host
