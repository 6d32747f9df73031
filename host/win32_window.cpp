#include "host/win32_window.h"

#include "engine/runtime/async.h"
#include "host/program_icon.h"
#include "host/system.h"
#include "host/window_geometry.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

namespace veltram::host {
namespace {

/// Sees the native messages that arrive before Qt knows which widget they belong to.
class CreationFilter : public QAbstractNativeEventFilter {
public:
    CreationFilter() { qGuiApp->installNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        EnableFrameScaling(message);
        return false;
    }
};

} // namespace

const QEvent::Type Win32Window::fontsChanged = QEvent::Type(QEvent::registerEventType());

class Win32Window::SystemWindow : public QWidget {
public:
    explicit SystemWindow(Win32Window& owner) : m_owner(owner) {
        setAttribute(Qt::WA_QuitOnClose, false); // the owner decides, after the view has stopped
        connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this,
                [this] { QCoreApplication::postEvent(this, new QEvent(fontsChanged)); });
    }

protected:
    bool event(QEvent* event) override {
        return m_owner.WindowProc(*this, *event) || QWidget::event(event);
    }

private:
    Win32Window& m_owner;
};

Win32Window::Win32Window() = default;

Win32Window::~Win32Window() {
    Destroy();
}

bool Win32Window::Create(const QString& title, QPoint origin, QSize size) {
    Destroy();
    m_window = std::make_unique<SystemWindow>(*this);
    m_window->setWindowTitle(title);
    m_window->setWindowIcon(ProgramIcon());
    const QRect geometry = InitialGeometry(origin, size);
    m_window->move(geometry.topLeft());
    m_window->resize(geometry.size());
    {
        const CreationFilter filter;
        m_window->createWinId();
    }
    ApplyWindowTheme(m_window->internalWinId());
    return StartView();
}

void Win32Window::Show() {
    if (m_window)
        m_window->showNormal();
}

void Win32Window::Destroy() {
    StopView();
    m_window.reset();
}

void Win32Window::SetContent(QWidget* content) {
    m_content = content;
    content->setParent(m_window.get());
    content->setGeometry(GetClientArea());
    content->show();
    content->setFocus();
}

QWidget* Win32Window::GetHandle() const {
    return m_window.get();
}

QRect Win32Window::GetClientArea() const {
    return m_window ? m_window->rect() : QRect();
}

bool Win32Window::WindowProc(QWidget& window, QEvent& message) {
    // A window that is being constructed or destroyed is not this object's.
    return &window == m_window.get() && HandleMessage(window, message);
}

// A change of DPI needs nothing here: Qt moves the window to the rectangle the system suggests.
bool Win32Window::HandleMessage(QWidget& window, QEvent& message) {
    switch (message.type()) {
    case QEvent::Close:
        // Not at once: the code that asked to close may belong to a widget that goes with it.
        engine::post([this, closed = QPointer(&window)] {
            if (closed)
                FinishClosing();
        });
        break;
    case QEvent::Resize:
        if (m_content)
            m_content->setGeometry(GetClientArea());
        break;
    case QEvent::WindowActivate:
        // A field inside the content that had the focus keeps it.
        if (m_content && !m_content->isAncestorOf(window.focusWidget()))
            m_content->setFocus();
        break;
    case QEvent::ThemeChange:
        ApplyWindowTheme(window.internalWinId());
        break;
    default:
        break;
    }
    return false;
}

void Win32Window::FinishClosing() {
    Destroy();
    if (m_quitOnClose)
        QCoreApplication::exit();
}

} // namespace veltram::host
