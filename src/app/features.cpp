#include "app/features.h"

#include "body/body_feature.h"
#include "calculators/calculators_feature.h"
#include "coach/coach_feature.h"
#include "day/day_feature.h"
#include "energy/energy_feature.h"
#include "gym/gym_feature.h"
#include "library/library_feature.h"
#include "medications/medications_feature.h"
#include "news/news_feature.h"
#include "profile/profile_feature.h"
#include "programs/programs_feature.h"
#include "progress/progress_feature.h"
#include "recovery/recovery_feature.h"
#include "references/references_feature.h"
#include "sync/sync_feature.h"
#include "workouts/workouts_feature.h"

namespace veltram {

// One line per feature.
void registerFeatures(ToolRegistry& tools) {
    registerWorkouts(tools);
    registerGym(tools);
    registerProgress(tools);
    registerPrograms(tools);
    registerEnergy(tools);
    registerBody(tools);
    registerReferences(tools);
    registerDay(tools);
    registerRecovery(tools);
    registerCalculators(tools);
    registerMedications(tools);
    registerLibrary(tools);
    registerNews(tools);
    registerProfile(tools);
    registerSync(tools);
    registerCoach(tools);
}

} // namespace veltram
