#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "training/workout_journal.h"

namespace veltram {

/// The workout diary's page until the journal screen comes: it starts a workout or continues the
/// draft through the launch, and lists the finished workouts.
class WorkoutStartScreen : public engine::Column {
    Q_OBJECT

public:
    explicit WorkoutStartScreen(WorkoutJournal& journal = platform::service<WorkoutJournal>());

private:
    Task<> reload();
    Task<> start();

    WorkoutJournal& m_journal;
    engine::Column* m_body;
    int m_generation = 0;
    bool m_starting = false;
    std::optional<WorkoutSession> m_draft;
};

} // namespace veltram
