#include "host/system.h"

#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace veltram::host {
namespace {

/// The frame through Qt, which passes it on to the window manager. Without one, as under Xvfb,
/// the window is placed all the same.
class QtWindowFrame final : public WindowFrame {
public:
    explicit QtWindowFrame(QWidget* window) : m_window(window) {}

    bool Save() override {
        if (!m_window || !m_window->windowHandle() || !m_window->screen())
            return false;
        m_flags = m_window->windowHandle()->flags();
        m_state = m_window->windowState();
        m_normalGeometry = m_window->normalGeometry();
        m_monitor = m_window->screen()->geometry();
        return true;
    }

    bool CoverMonitor() override {
        if (!m_window || !m_window->windowHandle())
            return false;
        // The flags of the native window alone: changing the widget's would hide and remake it.
        constexpr Qt::WindowFlags decoration = Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                               | Qt::WindowMinMaxButtonsHint
                                               | Qt::WindowCloseButtonHint;
        m_window->windowHandle()->setFlags((m_flags & ~decoration) | Qt::FramelessWindowHint);
        m_window->setWindowState(m_state & ~Qt::WindowMaximized);
        m_window->setGeometry(m_monitor);
        m_window->raise();
        return m_window->geometry() == m_monitor;
    }

    bool Restore() override {
        if (!m_window || !m_window->windowHandle())
            return false;
        m_window->windowHandle()->setFlags(m_flags);
        m_window->setGeometry(m_normalGeometry);
        m_window->setWindowState(m_state);
        const bool placed = m_state & (Qt::WindowMaximized | Qt::WindowFullScreen)
                                ? m_window->normalGeometry() == m_normalGeometry
                                : m_window->geometry() == m_normalGeometry;
        return m_window->windowHandle()->flags() == m_flags && m_window->windowState() == m_state
               && placed;
    }

private:
    QPointer<QWidget> m_window;
    Qt::WindowFlags m_flags;
    Qt::WindowStates m_state;
    QRect m_normalGeometry;
    QRect m_monitor;
};

} // namespace

std::unique_ptr<WindowFrame> MakeWindowFrame(std::uintptr_t window) {
    return std::make_unique<QtWindowFrame>(QWidget::find(window));
}

} // namespace veltram::host
