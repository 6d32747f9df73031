#include "coach/coach_feature.h"

#include "coach/coach_cabinet.h"
#include "coach/coach_components.h"
#include "coach/coach_plan.h"
#include "coach/coach_views.h"
#include "data/browser_records.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "platform/service.h"

namespace veltram {
namespace {

using namespace engine;

class CoachWidgets : public CoachViews {
public:
    void openCabinet(const QWidget* context, CoachApi api) override {
        Navigator* navigator = Navigator::of(context);
        if (!navigator || !api.valid())
            return;
        navigator->push(std::make_unique<PageRoute>(
            [api](QWidget*) -> QWidget* { return new CoachCabinet(api); }, "coach"));
    }
};

Task<> completeCoachWorkout(AppBackend& backend, QWidget* context, WorkoutSession saved,
                            std::optional<Json> followUp) {
    const std::optional<PlanFollowUp> kept =
        followUp ? PlanFollowUp::fromJson(*followUp) : std::nullopt;
    // Only the account and the record scope of the start may mark the task.
    if (kept && backend.accountId() == kept->accountId) {
        const CoachAssignment assignment{CoachApi(backend), *kept};
        if (assignment.valid()) {
            co_await finishCoachAssignment(assignment, context, std::move(saved));
            co_return;
        }
    }
    coachNotice(context, "Тренировка сохранена. Проверьте отметку в кабинете тренера");
}

} // namespace

FinishedWorkoutFollowUp coachWorkoutFollowUp(AppBackend& backend) {
    return [&backend](QWidget* context, WorkoutSession saved, std::optional<Json> followUp) {
        return completeCoachWorkout(backend, context, std::move(saved), std::move(followUp));
    };
}

void registerCoach(ToolRegistry&) {
    platform::installService<CoachViews>(std::make_shared<CoachWidgets>());
    // The program id of no room is the prefix of every room's.
    platform::service<FinishedWorkoutFollowUps>().add(planProgramId({}),
                                                      coachWorkoutFollowUp(AppBackend::instance()));
}

} // namespace veltram
