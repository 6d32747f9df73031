#pragma once

// What the exercise picker offers: the exercises recorded before and the catalog presets, and
// which of them answer a search. Free of widgets.

#include "workouts/workout_catalog.h"
#include "workouts/workout_models.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace veltram {

class ExerciseChoices {
public:
    struct Choice {
        /// Without sets, partner sets or a block, not deferred.
        WorkoutExercise exercise;
        QString key;
        /// Recorded before, in `history`.
        bool recent = false;
        MuscleProfile muscles;
    };

    /// `history` newest first.
    ExerciseChoices(QList<WorkoutSession> history, QSet<QString> presentKeys);

    /// The search text as it is matched: trimmed, every run of blanks one space.
    static QString cleanQuery(const QString& text);

    /// Recent exercises, newest first, then the presets that are not among them; built once.
    const std::vector<Choice>& choices() const;
    bool present(const QString& key) const { return m_present.contains(key); }

    /// Indexes into `choices` of the exercises that answer the query and the filter.
    std::vector<int> matches(const QString& query, std::optional<MuscleGroup> group,
                             std::optional<MuscleFocus> region) const;
    /// Whether some choice, whatever the filter, is the exercise the query names.
    bool exactMatch(const QString& query) const;
    /// The user's own exercise as the query and the choices make it.
    static WorkoutExercise custom(const QString& query, LoadKind kind,
                                  std::optional<MuscleGroup> group);
    /// Whether that exercise may be added.
    bool canAdd(const QString& query, LoadKind kind) const;

private:
    void build() const;

    QList<WorkoutSession> m_history;
    QSet<QString> m_present;
    mutable std::optional<std::vector<Choice>> m_choices;
    mutable QSet<QString> m_names;
    mutable QSet<QString> m_keys;
};

} // namespace veltram
