/*
 * Waits for the window's first real exposure, then prints the time from a queued call and closes
 * the window.
 */
#include "host/first_frame_probe.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace veltram::host {
namespace {

class Probe : public QObject {
public:
    // The window owns the probe and deletes it, so the reference stays valid for the probe's life.
    explicit Probe(QWindow& window) : QObject(&window), m_window(window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // An expose event also comes when a window stops being visible, hence the second check.
        // Removing the filter makes it print once.
        if (event->type() == QEvent::Expose && m_window.isExposed()) {
            m_window.removeEventFilter(this);
            // The widgets are painted and flushed while this event is handled.
            QMetaObject::invokeMethod(this, &Probe::finish, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void finish() {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("%lld\n", static_cast<long long>(now / std::chrono::microseconds(1)));
        m_window.close();
    }

    QWindow& m_window;
};

} // namespace

void ProbeFirstFrame(QWidget& window) {
    // Being set is enough, even to an empty value.
    if (qEnvironmentVariableIsSet(firstFrameVariable))
        new Probe(*window.windowHandle());
}

} // namespace veltram::host
