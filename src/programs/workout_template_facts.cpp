#include "programs/workout_template_facts.h"

#include "programs/training_templates.h"

namespace veltram {

WorkoutTemplateFacts workoutTemplateFacts(const WorkoutSession& workout) {
    const auto& source = workout.source();
    if (!source)
        return {};
    const std::optional<TrainingProgram> program = trainingTemplateById(source->programId);
    if (!program)
        return {};
    WorkoutTemplateFacts facts{.group = program->group(), .region = program->region()};
    for (const TrainingDay& day : program->days()) {
        if (day.id() != source->dayId)
            continue;
        // A later prescription of the same exercise has the last word.
        for (const TrainingPrescription& prescription : day.prescriptions())
            facts.restByKey.insert(prescription.exercise.baseKey(), prescription.rest);
        break;
    }
    return facts;
}

} // namespace veltram
