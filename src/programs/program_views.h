#pragma once

// What other features open of the training programs. The programs' views implement it and install
// it as a platform service (`platform::service<ProgramViews>()`).

#include "engine/runtime/task.h"
#include "programs/training_program.h"

#include <QDate>

class QWidget;

namespace veltram {

class ProgramViews {
public:
    virtual ~ProgramViews() = default;

    /// Pushes the page of `program` over `context`, its workouts started on `day`, and finishes
    /// when the page has closed.
    virtual Task<> openProgram(const QWidget* context, TrainingProgram program, QDate day) = 0;
};

} // namespace veltram
