/*
 * Finds the guide and the title for an exercise from its name, and gives the Russian labels for
 * gear and grip. A typed name is first matched to a preset, and the preset's own name then leads
 * to the guide, so different spellings can reach the same entry. The guides are gathered from four
 * tables into one hash that is never changed afterwards.
 */
#include "workouts/workout_exercise_guide.h"

#include "workouts/workout_exercise_guides.h"

#include <QHash>

namespace veltram {
namespace {

const QHash<QString, ExerciseGuide>& exerciseGuides() {
    // Built on the first call; the language makes this initialization run once even when threads
    // race for it.
    static const QHash<QString, ExerciseGuide> guides = [] {
        QHash<QString, ExerciseGuide> byName;
        for (const guides::GuideTable& table :
             {guides::upperBody(), guides::legsAndHips(), guides::pulls(), guides::trunk()}) {
            for (const auto& [name, guide] : table) {
                // A name may stand in only one of the four tables, as `insert` would replace the
                // earlier guide.
                Q_ASSERT(!byName.contains(name));
                byName.insert(name, guide);
            }
        }
        return byName;
    }();
    return guides;
}

} // namespace

QString label(GuideGear gear) {
    switch (gear) {
    case GuideGear::none:
        return "";
    case GuideGear::barbell:
        return "Штанга";
    case GuideGear::dumbbells:
        return "Гантели";
    case GuideGear::dumbbell:
        return "Гантель";
    case GuideGear::ezBar:
        return "EZ-гриф";
    case GuideGear::machine:
        return "Тренажёр";
    case GuideGear::cable:
        return "Блочный тренажёр";
    case GuideGear::rope:
        return "Канатная рукоять";
    case GuideGear::plate:
        return "Диск";
    case GuideGear::smith:
        return "Тренажёр Смита";
    case GuideGear::landmine:
        return "Лэндмайн";
    case GuideGear::parallelBars:
        return "Брусья";
    case GuideGear::pullupBar:
        return "Перекладина";
    case GuideGear::tBar:
        return "Т-гриф";
    case GuideGear::trapBar:
        return "Трэп-гриф";
    case GuideGear::sliders:
        return "Слайдеры";
    case GuideGear::roller:
        return "Ролик";
    }
    // There is no default case, so a new enumerator needs its own label above; reaching this point
    // is undefined behaviour.
    Q_UNREACHABLE();
}

QString label(GuideGrip grip) {
    switch (grip) {
    case GuideGrip::standard:
        return "";
    case GuideGrip::wide:
        return "Широкий хват";
    case GuideGrip::close:
        return "Узкий хват";
    case GuideGrip::reverse:
        return "Обратный хват";
    case GuideGrip::neutral:
        return "Нейтральный хват";
    case GuideGrip::alternating:
        return "С разворотом кистей";
    case GuideGrip::overhand:
        return "Хват сверху";
    case GuideGrip::supinated:
        return "Ладони вверх";
    }
    Q_UNREACHABLE();
}

// For these five poses the answer is yes whatever `perSide` holds; the flag decides only for the
// others.
bool ExerciseGuide::repsPerSide() const {
    switch (pose) {
    case GuidePose::lunge:
    case GuidePose::lateralLunge:
    case GuidePose::stepUp:
    case GuidePose::pallofPress:
    case GuidePose::rotation:
        return true;
    default:
        return perSide;
    }
}

QString ExerciseGuide::imageAsset() const {
    return "assets/exercise_guides/" + imageId + ".webp";
}

// The result points into the static hash, so the caller must not delete it. It is null both when
// no preset matches and when the matched preset has no guide.
const ExerciseGuide* workoutExerciseGuide(const QString& name) {
    const WorkoutPreset* preset = matchWorkoutPreset(name);
    if (!preset)
        return nullptr;
    // The lookup is exact, so a table key must be spelled just like the preset's name.
    const auto guide = exerciseGuides().find(preset->name());
    return guide == exerciseGuides().end() ? nullptr : &guide.value();
}

QString workoutExerciseTitle(const WorkoutExercise& exercise) {
    const WorkoutPreset* preset = matchWorkoutPreset(exercise.name());
    if (!preset)
        return exercise.name();
    // Both conditions are needed for the plain name: a differing kind without a load example still
    // gets the preset's title.
    if (exercise.kind() != preset->kind() && workoutLoadExample(exercise))
        return preset->name();
    return preset->title();
}

} // namespace veltram
