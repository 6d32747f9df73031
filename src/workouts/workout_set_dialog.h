#pragma once

#include "engine/runtime/task.h"
#include "workouts/workout_set_form.h"

#include <functional>

class QWidget;

namespace veltram {

/// Opens the set dialog; none when it was closed without a submit.
Task<std::optional<WorkoutSetResult>> showWorkoutSetDialog(QWidget* context,
                                                           WorkoutSetDialogParams params);

/// The effort sheet. `chosen` gets the new effort, or none when the mark was removed; it is not
/// called when the sheet is dismissed or the context is gone.
Task<> showWorkoutEffortPicker(QWidget* context, std::optional<int> rir,
                               std::function<void(std::optional<int>)> chosen);

} // namespace veltram
