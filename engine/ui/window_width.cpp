#include "engine/ui/window_width.h"

#include "engine/ui/text_scaler.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace veltram::engine {
namespace {

class WindowWatcher : public QObject {
public:
    WindowWatcher(QWidget* widget, std::function<void(int)> listener)
        : QObject(widget), m_widget(widget), m_listener(std::move(listener)) {
        widget->installEventFilter(this);
        textScaler().addListener(this, [this] { report(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A widget is built before it has a window, and is shown anew in each one it gets.
        if (watched == m_widget && event->type() == QEvent::Show) {
            m_window = m_widget->window();
            m_window->installEventFilter(this);
            report();
        } else if (watched == m_window && event->type() == QEvent::Resize) {
            report();
        }
        return false;
    }

private:
    void report() const {
        if (m_window)
            m_listener(m_window->width());
    }

    QWidget* m_widget;
    QPointer<QWidget> m_window;
    std::function<void(int)> m_listener;
};

} // namespace

void watchWindowWidth(QWidget* widget, std::function<void(int)> listener) {
    new WindowWatcher(widget, std::move(listener));
}

} // namespace veltram::engine
