/*
 * Keeps one flag by filtering the application's events: a mouse or touch press clears it, and a
 * key press without Alt, Control or Meta sets it.
 */
#include "engine/ui/input_mode.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace veltram::engine {
namespace {

class InputWatcher : public ValueNotifier<bool> {
public:
    InputWatcher() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) {
            setValue(false);
        } else if (event->type() == QEvent::KeyPress) {
            // Shortcuts such as Alt+Tab are not a way around the window.
            constexpr auto shortcut = Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier;
            // Shift is not among these modifiers, so Shift+Tab counts as keyboard use.
            if (!(static_cast<QKeyEvent*>(event)->modifiers() & shortcut))
                setValue(true);
        }
        return false;
    }
};

} // namespace

const ValueNotifier<bool>& keyboardInUse() {
    // Built by the first call, which needs the application object to exist already.
    static InputWatcher watcher;
    return watcher;
}

} // namespace veltram::engine
