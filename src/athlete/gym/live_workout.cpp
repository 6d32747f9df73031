/*
 * Ties one LiveWorkout to a root navigator, where widgets below can find it, and tells listeners
 * when the open editor or focus mode changes.
 */
#include "athlete/gym/live_workout.h"

namespace veltram {

using engine::Navigator;

namespace {

struct LiveWorkoutKey : engine::AttachmentKey<QPointer<LiveWorkout>> {};

} // namespace

LiveWorkout* LiveWorkout::of(const QWidget* context) {
    return Navigator::rootAttachment<LiveWorkoutKey>(context);
}

void LiveWorkout::bind(Navigator& root, LiveWorkout* workout) {
    root.attach<LiveWorkoutKey>(workout);
}

void LiveWorkout::attach(const QObject* editor, bool inShell) {
    m_editor = editor;
    m_inShell = inShell;
    notifyListeners();
}

void LiveWorkout::detach(const QObject* editor) {
    // A late detach from an editor that another has already replaced must leave the newer one
    // attached.
    if (m_editor == editor)
        attach(nullptr, false);
}

void LiveWorkout::setFocus(bool focus) {
    m_focus = focus;
    notifyListeners();
}

} // namespace veltram
