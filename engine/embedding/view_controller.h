#pragma once

#include "engine/embedding/engine.h"

#include <QSize>

class QScreen;

namespace veltram::engine {

/// Runs an engine and gives a window the application's view. Destroying it stops the engine.
class ViewController {
public:
    /// `size` is in widget coordinates, like every size that Qt takes.
    ViewController(QSize size, const EngineProject& project);

    /// Both are null when the application could not be loaded; nothing else may be called then.
    Engine* engine() const { return m_engine.get(); }
    QWidget* view() const;

    void forceRedraw();
    /// Offers an event of the top-level window; true when the window must not handle it.
    bool handleWindowEvent(const QWidget& window, const QEvent& event);

private:
    std::unique_ptr<Engine> m_engine;
};

/// Physical pixels per logical inch; 96 is a scale of 100 %.
int monitorDpi(const QScreen& monitor);

} // namespace veltram::engine
