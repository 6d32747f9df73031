#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace veltram::host {

/// A top-level window that is scaled for its monitor, follows the system's dark mode with its
/// title bar and is filled by one child. The object outlives the system window, which exists
/// from `Create` until it is closed or `Destroy` is called.
class Win32Window {
public:
    /// The message that the set of installed fonts has changed.
    static const QEvent::Type fontsChanged;

    Win32Window();
    virtual ~Win32Window();
    Q_DISABLE_COPY_MOVE(Win32Window)

    /// Makes a hidden window in place of any earlier one; `origin` and `size` are given at 96 DPI.
    /// False when its view could not be started.
    bool Create(const QString& title, QPoint origin, QSize size);
    void Show();
    void Destroy();

    /// The window does not own `content`: `StopView` must destroy it or take it away.
    void SetContent(QWidget* content);
    /// Whether closing the window ends the event loop.
    void SetQuitOnClose(bool quitOnClose) { m_quitOnClose = quitOnClose; }

    /// Null while there is no system window.
    QWidget* GetHandle() const;
    QRect GetClientArea() const;

protected:
    /// Sees every event of the system window first; true keeps it from Qt's default handling.
    virtual bool HandleMessage(QWidget& window, QEvent& message);
    /// The last step of `Create`, and its result.
    virtual bool StartView() { return true; }
    /// Runs before the system window is destroyed.
    virtual void StopView() {}

private:
    class SystemWindow;

    bool WindowProc(QWidget& window, QEvent& message);
    void FinishClosing();

    bool m_quitOnClose = false;
    std::unique_ptr<SystemWindow> m_window;
    QPointer<QWidget> m_content;
};

} // namespace veltram::host
