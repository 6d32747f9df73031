#pragma once

#include <QObject>

class QWidget;

namespace veltram::engine {

/// Feeds `Lifecycle` from the main window and from Qt's application state, and reports
/// "detached" when it is destroyed.
///
/// It says nothing until the window has been active once. Without a window manager that never
/// happens, and an "inactive" that stays for good would hold back a start link for good.
class WindowLifecycle : public QObject {
public:
    WindowLifecycle();
    ~WindowLifecycle() override;

    void windowEvent(const QWidget& window, const QEvent& event);

private:
    void report() const;

    bool m_onScreen = false;
};

} // namespace veltram::engine
