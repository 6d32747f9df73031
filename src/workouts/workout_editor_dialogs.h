#pragma once

// The questions and choices that the workout editor asks. None of them stores anything.

#include "engine/runtime/task.h"
#include "workouts/workout_models.h"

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

/// What "Тренировка вдвоём" offers a paired workout.
enum class PartnerAction { switchTurn, goSolo, share };

/// The partner-mode actions; `solo` and `share` say whether those two are offered.
Task<std::optional<PartnerAction>> askPartnerAction(const QWidget* context, bool partnerTurn,
                                                    bool solo, bool share);

/// "Учёт веса": the chosen load kind.
Task<std::optional<LoadKind>> askLoadKind(const QWidget* context, LoadKind current);

/// The title of a load kind in "Учёт веса".
QString loadKindTitle(LoadKind kind);
/// What the user types as the weight of that load kind.
QString loadKindExplanation(LoadKind kind);

} // namespace veltram
