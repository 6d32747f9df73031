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
    explicit CoachWidgets(AppBackend& backend) : m_backend(backend) {}

    void openCabinet(const QWidget* context, CoachApi api) override {
        Navigator* navigator = Navigator::of(context);
        if (!navigator || !api.valid())
            return;
        navigator->push(std::make_unique<PageRoute>(
            [api](QWidget*) -> QWidget* { return new CoachCabinet(api); }, "coach"));
    }

    Task<> completeWorkout(QWidget* context, WorkoutSession saved,
                           std::optional<Json> followUp) override {
        const std::optional<PlanFollowUp> kept =
            followUp ? PlanFollowUp::fromJson(*followUp) : std::nullopt;
        // Only the account and the record scope of the start may mark the task.
        if (kept && m_backend.accountId() == kept->accountId) {
            const CoachAssignment assignment{CoachApi(m_backend), *kept};
            if (assignment.valid()) {
                co_await finishCoachAssignment(assignment, context, std::move(saved));
                co_return;
            }
        }
        coachNotice(context, "Тренировка сохранена. Проверьте отметку в кабинете тренера");
    }

private:
    AppBackend& m_backend;
};

} // namespace

std::shared_ptr<CoachViews> makeCoachViews(AppBackend& backend) {
    return std::make_shared<CoachWidgets>(backend);
}

void registerCoach(ToolRegistry&) {
    platform::installService<CoachViews>(makeCoachViews(AppBackend::instance()));
}

} // namespace veltram
