/*
 * Opens a page for a workout on the navigator around a widget and waits until that page closes;
 * when only a resume is allowed, it first compares the workout with the stored draft.
 */
#include "athlete/gym/workout_launch.h"

#include "engine/ui/app_bar.h"
#include "engine/ui/buttons.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "widgets/page_layout.h"

#include <QPointer>

namespace veltram {

using namespace engine;

namespace {

QWidget* editorPage(const WorkoutSession& workout) {
    // The callback needs the button it belongs to, so both share a pointer that is filled once the
    // button exists.
    const auto self = std::make_shared<QPointer<QWidget>>();
    auto* back = new IconButton(Icons::arrowBack, "Назад", [self] {
        if (Navigator* navigator = *self ? Navigator::of(*self) : nullptr)
            navigator->maybePop();
    });
    *self = back;
    auto* page =
        new Column({new AppBar({.leading = back, .title = AppBar::titleText("Тренировка")}),
                    expanded(new PageLayout(
                        new PageHeading(workout.title(), "Упражнения, подходы и отдых")))});
    page->setObjectName("workoutEditor");
    return page;
}

} // namespace

Task<> openWorkoutEditor(const QWidget* context, WorkoutSession workout,
                         WorkoutLaunchOptions options, WorkoutJournal& journal) {
    // The widget can be destroyed while the draft is read, so after the wait it is reached through
    // this guard.
    const QPointer<const QWidget> guard(context);
    const auto stored = co_await journal.draft();
    if (options.resumeOnly && (!stored || stored->id() != workout.id()))
        co_return;
    Navigator* navigator = guard ? Navigator::of(guard) : nullptr;
    if (!navigator)
        co_return;
    auto route = std::make_unique<PageRoute>([workout](QWidget*) { return editorPage(workout); },
                                             "workout-editor");
    const Route& pushed = navigator->push(std::move(route));
    co_await pushed.closed();
}

} // namespace veltram
