#pragma once

#include "engine/ui/flex.h"
#include "workouts/workout_format.h"
#include "workouts/workout_models.h"

#include "workouts/workout_format.h"

#include <QDate>

namespace veltram {

/// The left and right repetitions of an exercise's working sets recorded per side over the 30
/// days that end with the day of `now`.
class WorkoutSides {
public:
    struct Totals {
        qint64 left = 0;
        qint64 right = 0;
        qint64 sets = 0;

        bool operator==(const Totals&) const = default;
    };

    /// The draft counts first; a history entry with its id, one that is not finished, one that
    /// finished before it started and, with a draft, one finished after `now` do not count.
    WorkoutSides(Instant now, const std::optional<WorkoutSession>& draft,
                 const WorkoutExercise& exercise, const QList<WorkoutSession>& history);

    /// Oldest first, only days with a counted set.
    const std::vector<std::pair<QDate, Totals>>& days() const { return m_days; }
    const Totals& totals() const { return m_totals; }

private:
    std::vector<std::pair<QDate, Totals>> m_days;
    Totals m_totals;
};

/// The first of the exercise's own sets with a side missing or skipped, as the card says it.
std::optional<QString> missingSideWarning(const WorkoutExercise& exercise);

/// The sides of an exercise under it in the editor: the warning about a side not recorded, and
/// the totals of 30 days that open the day-by-day history. It takes no room with nothing to say.
class WorkoutSidesCard : public engine::Column {
    Q_OBJECT

public:
    WorkoutSidesCard(const WorkoutExercise& exercise, const QList<WorkoutSession>& history,
                     Instant now, const std::optional<WorkoutSession>& draft);

private:
    void openHistory();

    WorkoutExercise m_exercise;
    std::shared_ptr<const WorkoutSides> m_sides;
};

} // namespace veltram
