#include "engine/ui/window_width.h"

#include "engine/ui/text_scaler.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace veltram::engine {
namespace {

class WidthWatcher : public QObject {
public:
    WidthWatcher(QWidget* widget, bool ofWindow, std::function<void(int)> listener)
        : QObject(widget), m_widget(widget), m_ofWindow(ofWindow), m_listener(std::move(listener)) {
        widget->installEventFilter(this);
        textScaler().addListener(this, [this] { report(true); });
        if (!ofWindow)
            m_measured = widget;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A widget is built before it has a window, and is shown anew in each one it gets.
        if (watched == m_widget && event->type() == QEvent::Show) {
            if (m_ofWindow && m_widget->window() != m_measured) {
                m_measured = m_widget->window();
                m_measured->installEventFilter(this);
                m_reported = -1;
            }
            report(false);
        } else if (watched == m_measured && event->type() == QEvent::Resize) {
            report(false);
        }
        return false;
    }

private:
    /// A height that changes alone asks for nothing: rules go by the width.
    void report(bool always) {
        if (!m_measured || !m_widget->isVisible()) {
            // What changed meanwhile is told at the next show.
            if (always)
                m_reported = -1;
            return;
        }
        const int width = m_measured->width();
        if (!always && width == m_reported)
            return;
        m_reported = width;
        m_listener(width);
    }

    QWidget* m_widget;
    bool m_ofWindow;
    QPointer<QWidget> m_measured;
    std::function<void(int)> m_listener;
    int m_reported = -1;
};

} // namespace

void watchWidth(QWidget* widget, std::function<void(int)> listener) {
    new WidthWatcher(widget, false, std::move(listener));
}

void watchWindowWidth(QWidget* widget, std::function<void(int)> listener) {
    new WidthWatcher(widget, true, std::move(listener));
}

} // namespace veltram::engine
