#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "platform/clock.h"
#include "platform/timers.h"
#include "workouts/workout_models.h"

#include <memory>

namespace veltram {

namespace engine {
class Button;
class Text;
class LinearProgressIndicator;
} // namespace engine

/// A pause between repetitions that is being counted down. The exercise card keeps it, so that
/// the countdown outlives a card drawn anew.
struct PauseCountdown {
    /// The exercise it belongs to, and its pause then.
    QString key;
    int seconds = 0;
    std::optional<platform::Clock::Monotonic> startedAt;
    /// What the last firing left; none when nothing is shown.
    std::optional<int> remaining;
};

/// The pause between repetitions of an exercise: it shows and edits the pause and, in a running
/// workout, counts one pause down on request, with the rest signal at its end.
class WorkoutRest : public engine::Column {
    Q_OBJECT

public:
    WorkoutRest(WorkoutExercise exercise, std::function<void(std::optional<int>)> onChanged,
                bool live, std::shared_ptr<PauseCountdown> countdown = {});

    /// Starts a countdown of the exercise's pause; nothing while one runs.
    void start();
    void stop();

private:
    void tick();
    void refresh();
    Task<> editPause();

    WorkoutExercise m_exercise;
    std::function<void(std::optional<int>)> m_onChanged;
    bool m_live;
    std::shared_ptr<PauseCountdown> m_countdown;
    /// Fires once a second while a countdown runs.
    platform::SingleShotTimer m_timer{[this] { tick(); }};
    engine::Button* m_edit;
    engine::Button* m_toggle;
    engine::Text* m_left;
    engine::LinearProgressIndicator* m_bar;
};

/// The pause dialog: the new pause in seconds, 0 to switch it off, none when left otherwise.
Task<std::optional<int>> askPauseSeconds(const QWidget* context, std::optional<int> seconds);

} // namespace veltram
