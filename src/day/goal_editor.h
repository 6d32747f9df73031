#pragma once

#include "day/achievement_book.h"
#include "day/goal_journal.h"
#include "engine/runtime/task.h"

#include <memory>
#include <optional>

class QWidget;

namespace veltram {

/// The page that creates, changes or deletes one sport goal, over the context's navigator: true
/// after a save, false after a deletion, none when the user left it. A new goal starts from the
/// suggested exercise when there is one.
Task<std::optional<bool>> openGoalEditor(const QWidget* context,
                                         std::shared_ptr<const AchievementBook> book,
                                         GoalJournal journal, std::optional<SportGoal> goal,
                                         std::optional<WorkoutExercise> exercise);

/// A number of the goal form: one to nine digits, a point or a comma and up to three more.
std::optional<double> goalNumber(const QString& text);

} // namespace veltram
