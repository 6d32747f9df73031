// The workout editor's way to the pages that adapt the open workout, and how it applies what they
// give: the new exercise list becomes the draft as one undo step, and the exercise they name opens.

#include "engine/ui/snack_bar.h"
#include "gym/gym_views.h"
#include "platform/service.h"
#include "workouts/workout_editor_screen.h"

namespace veltram {

Task<> WorkoutEditorScreen::adapt(GymTool tool, std::optional<int> index, WorkoutSession started) {
    const bool forExercise = index && *index >= 0 && *index < started.exercises().size();
    GymViews& gym = platform::service<GymViews>();
    std::optional<WorkoutAdaptation> adaptation;
    if (tool == GymTool::time) {
        auto page = gym.adaptTimeBudget(this, started);
        adaptation = co_await guarded(this, std::move(page));
    } else if (tool == GymTool::busy && forExercise) {
        auto page = gym.adaptBusyMachine(this, started, *index);
        adaptation = co_await guarded(this, std::move(page));
    } else if (tool == GymTool::group && forExercise) {
        auto page = gym.chooseGroup(this, started, *index);
        const std::optional<WorkoutGroupResult> group = co_await guarded(this, std::move(page));
        // The page hands over only valid groups: nothing to normalise, and no message.
        if (group && m_model->isDraft(started) && !m_model->finishing()) {
            const WorkoutSession session = started.copyWith({.exercises = group->items});
            apply(WorkoutEdit{.session = session, .expanded = group->focus, .reveal = true});
        }
        co_return;
    }
    if (!adaptation || !m_model->isDraft(started) || m_model->finishing())
        co_return;
    const WorkoutSession session =
        started.copyWith({.exercises = normalizeBlocks(adaptation->exercises)});
    apply(WorkoutEdit{.session = session, .expanded = adaptation->focus, .reveal = true});
    if (auto* messenger = engine::SnackBarMessenger::of(this)) {
        messenger->hideCurrentSnackBar();
        spawn(messenger->showSnackBar({.message = adaptation->message}));
    }
}

} // namespace veltram
