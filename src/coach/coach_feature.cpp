#include "coach/coach_feature.h"

#include "coach/coach_cabinet.h"
#include "coach/coach_views.h"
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

} // namespace

void registerCoach(ToolRegistry&) {
    platform::installService<CoachViews>(std::make_shared<CoachWidgets>());
}

} // namespace veltram
