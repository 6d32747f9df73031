#pragma once

#include "engine/runtime/notifier.h"
#include "engine/ui/navigator.h"
#include "training/workout_models.h"

namespace veltram {

/// What the application knows of the workout being recorded. It belongs to the shell. It does not
/// follow the journal, so there is never a draft or a rest.
class LiveWorkout : public engine::ChangeNotifier {
public:
    /// The live workout of the root navigator of `context`, or null.
    static LiveWorkout* of(const QWidget* context);
    /// Null unbinds.
    static void bind(engine::Navigator& root, LiveWorkout* workout);

    void start() {}
    /// Reads the draft again.
    void refresh() {}
    /// Ends a rest whose time is up.
    void tick() {}

    /// The workout in progress.
    std::optional<WorkoutSession> draft() const { return std::nullopt; }
    /// The open workout editor, or null.
    const QObject* editor() const { return m_editor; }
    /// That editor is a page of the shell's useful section.
    bool inShell() const { return m_inShell; }
    /// That editor is in focus mode.
    bool focus() const { return m_focus; }

    void attach(const QObject* editor, bool inShell);
    void detach(const QObject* editor);
    void setFocus(bool focus);

    // Set by the shell.
    std::function<void()> showUseful;
    std::function<void()> showNews;
    std::function<engine::Navigator*()> sectionNavigator;

private:
    const QObject* m_editor = nullptr;
    bool m_inShell = false;
    bool m_focus = false;
};

} // namespace veltram
