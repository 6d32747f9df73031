#include "workouts/exercise_choices.h"

#include "workouts/workout_muscles.h"

#include <QRegularExpression>

namespace veltram {

namespace {

/// Recorded with sets of its own; one the partner alone did says nothing of the athlete.
bool counts(const WorkoutExercise& exercise) {
    return !(exercise.sets().isEmpty() && !exercise.partnerSets().isEmpty());
}

WorkoutExercise bare(const WorkoutExercise& exercise) {
    return exercise.copyWith({.clearBlock = true,
                              .deferred = false,
                              .sets = QList<WorkoutSet>(),
                              .partnerSets = QList<WorkoutSet>()});
}

} // namespace

ExerciseChoices::ExerciseChoices(QList<WorkoutSession> history, QSet<QString> presentKeys)
    : m_history(std::move(history)), m_present(std::move(presentKeys)) {}

QString ExerciseChoices::cleanQuery(const QString& text) {
    static const QRegularExpression blanks("\\s+");
    return text.trimmed().replace(blanks, " ");
}

const std::vector<ExerciseChoices::Choice>& ExerciseChoices::choices() const {
    if (!m_choices)
        build();
    return *m_choices;
}

void ExerciseChoices::build() const {
    // The newest occurrence of each exercise: the history walked from its oldest workout.
    QHash<QString, WorkoutExercise> recent;
    for (auto workout = m_history.crbegin(); workout != m_history.crend(); ++workout)
        for (const WorkoutExercise& exercise : workout->exercises())
            if (counts(exercise))
                recent.insert(exercise.key(), exercise);

    std::vector<Choice> list;
    QHash<QString, std::size_t> places;
    for (const WorkoutSession& workout : m_history)
        for (const WorkoutExercise& exercise : workout.exercises()) {
            const QString key = exercise.key();
            if (!counts(exercise) || places.contains(key))
                continue;
            places.insert(key, list.size());
            list.push_back({bare(recent.value(key, exercise)), key, true, {}});
        }
    for (const WorkoutPreset& preset : workoutPresets()) {
        const QString key = preset.key();
        const WorkoutExercise exercise = bare(preset);
        if (const auto place = places.find(key); place != places.end()) {
            list[*place].exercise = exercise;
        } else {
            places.insert(key, list.size());
            list.push_back({exercise, key, false, {}});
        }
    }
    m_names.clear();
    m_keys.clear();
    for (Choice& choice : list) {
        choice.muscles = exerciseMuscles(choice.exercise);
        m_names.insert(WorkoutExercise::normalizedName(choice.exercise.name()));
        m_keys.insert(choice.key);
    }
    m_choices = std::move(list);
}

std::vector<int> ExerciseChoices::matches(const QString& query, std::optional<MuscleGroup> group,
                                          std::optional<MuscleFocus> region) const {
    const QString cleaned = cleanQuery(query);
    std::vector<int> found;
    const auto& list = choices();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Choice& choice = list[i];
        if (group && !choice.muscles.primary.contains(*group))
            continue;
        if (region && !choice.muscles.primaryFocus.contains(*region))
            continue;
        if (!workoutNameMatches(choice.exercise.name(), cleaned, choice.exercise.primaryMuscle()))
            continue;
        found.push_back(int(i));
    }
    return found;
}

bool ExerciseChoices::exactMatch(const QString& query) const {
    const QString cleaned = cleanQuery(query);
    if (cleaned.isEmpty())
        return false;
    choices();
    if (m_names.contains(WorkoutExercise::normalizedName(cleaned)))
        return true;
    const WorkoutPreset* preset = matchWorkoutPreset(cleaned);
    return preset && m_keys.contains(preset->key());
}

WorkoutExercise ExerciseChoices::custom(const QString& query, LoadKind kind,
                                        std::optional<MuscleGroup> group) {
    return WorkoutExercise({.name = cleanQuery(query), .kind = kind, .primaryMuscle = group});
}

bool ExerciseChoices::canAdd(const QString& query, LoadKind kind) const {
    return !cleanQuery(query).isEmpty() && !exactMatch(query)
           && !m_present.contains(custom(query, kind, std::nullopt).key());
}

} // namespace veltram
