#pragma once

// How the workout journal opens a training program: its muscle map offers the program of a
// muscle group or region. The workouts know a program only as its record; the feature that shows
// programs installs the page as a platform service (`registerPrograms`), so the journal opens it
// as `platform::service<JournalProgramPage>()` without knowing that feature's screens.

#include "engine/runtime/task.h"
#include "programs/training_program.h"

#include <QDate>

class QWidget;

namespace veltram {

class JournalProgramPage {
public:
    virtual ~JournalProgramPage() = default;

    /// Pushes the page of `program` over `context`, its workouts started on `day`, and finishes
    /// when the page has closed.
    virtual Task<> open(const QWidget* context, TrainingProgram program, QDate day) = 0;
};

} // namespace veltram
