#pragma once

// The 28-day review on the journal: the tile with its three counts, and the page "Разбор
// упражнений" with the 7-day effort summary, the filters, the search and one card per exercise.

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "engine/ui/lazy_list.h"
#include "workouts/workout_review.h"

#include <functional>

namespace veltram {

namespace engine {
class Text;
}

/// The journal's card "Разбор упражнений"; without `onTap` it is disabled.
QWidget* workoutReviewTile(const WorkoutReview& review, std::function<void()> onTap);

/// The filters of the page, in their order.
enum class WorkoutReviewFilter { all, progress, flat, recovery };

/// Whether the filter and the search text keep the exercise: the text ignores case, "ё" against
/// "е" and the spaces around it.
bool workoutReviewMatches(const ExerciseReview& review, WorkoutReviewFilter filter,
                          const QString& search);

/// The page's exercises as the filter and the search keep them, the latest performance first.
QList<const ExerciseReview*> workoutReviewShown(const WorkoutReview& review,
                                                WorkoutReviewFilter filter, const QString& search);

/// The page "Разбор упражнений"; closing it by a card gives the exercise's key.
class WorkoutReviewScreen : public engine::Column {
    Q_OBJECT

public:
    WorkoutReviewScreen(WorkoutReview review, std::function<void(QString key)> onChosen,
                        std::function<void()> onBack);

    WorkoutReviewFilter filter() const { return m_filter; }
    void setFilter(WorkoutReviewFilter filter);
    void setSearch(const QString& text);

private:
    void refill();

    WorkoutReview m_review;
    std::function<void(QString)> m_onChosen;
    WorkoutReviewFilter m_filter = WorkoutReviewFilter::all;
    QString m_search;
    engine::Column* m_chips;
    /// The exercises that the filter and the search keep, in the order of the cards.
    QList<const ExerciseReview*> m_shown;
    /// Says that none are kept.
    engine::Text* m_none;
    engine::LazyList* m_cards;
    QWidget* m_clear = nullptr;
};

/// Opens the page over `context` and gives the key of the exercise tapped, or none.
Task<std::optional<QString>> showWorkoutReview(const QWidget* context, WorkoutReview review);

} // namespace veltram
