#include "athlete/gym/live_workout.h"

namespace veltram {

using engine::Navigator;

LiveWorkout* LiveWorkout::of(const QWidget* context) {
    return Navigator::rootAttachment<QPointer<LiveWorkout>>(context);
}

void LiveWorkout::bind(Navigator& root, LiveWorkout* workout) {
    root.attach(QPointer(workout));
}

void LiveWorkout::attach(const QObject* editor, bool inShell) {
    m_editor = editor;
    m_inShell = inShell;
    notifyListeners();
}

void LiveWorkout::detach(const QObject* editor) {
    if (m_editor == editor)
        attach(nullptr, false);
}

void LiveWorkout::setFocus(bool focus) {
    m_focus = focus;
    notifyListeners();
}

} // namespace veltram
