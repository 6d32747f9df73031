#pragma once

// The questions and choices that the workout editor asks. None of them stores anything.

#include "engine/runtime/task.h"
#include "training/workout_models.h"

#include <QDate>

#include <vector>

class QWidget;

namespace veltram {

/// A sheet of marks to choose from, as the effort and the readiness are chosen.
struct MarkSheet {
    struct Choice {
        QString key;
        QString title;
        QString subtitle;
        int value = 0;
    };

    QString key;
    QString title;
    QString text;
    std::vector<Choice> choices;
    /// The value marked now; with one, the sheet offers to remove it.
    std::optional<int> current;
    QString clearLabel;
};

/// The chosen value, -1 when the mark was removed, none when the sheet was dismissed.
Task<std::optional<int>> pickFromSheet(const QWidget* context, MarkSheet sheet);

/// A question with "Отмена" and the action; true only when the action was pressed.
Task<bool> confirmWorkoutStep(const QWidget* context, QString title, QString text, QString action);

/// "Название тренировки": the trimmed new title, never an empty one.
Task<std::optional<QString>> askWorkoutTitle(const QWidget* context, QString title);

/// A day from 1 January 1900 to today, starting at `initial`.
Task<std::optional<QDate>> askWorkoutDate(const QWidget* context, QDate initial);

/// The readiness sheet: a value, or none inside the optional when the mark is removed.
Task<std::optional<std::optional<WorkoutReadiness>>>
askWorkoutReadiness(const QWidget* context, std::optional<WorkoutReadiness> current);

/// "Учёт веса": the chosen load kind.
Task<std::optional<LoadKind>> askLoadKind(const QWidget* context, LoadKind current);

/// The title of a load kind in "Учёт веса".
QString loadKindTitle(LoadKind kind);

/// Picks an exercise to add: one of the catalog or one of the user's own name.
Task<std::optional<WorkoutExercise>> pickWorkoutExercise(const QWidget* context,
                                                         QStringList presentKeys);

} // namespace veltram
