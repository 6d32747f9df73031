#pragma once

// What an earlier run of the program leaves in a workouts' folder beside the records, so that a
// benchmark's "fresh" process meets the folder as a person's next start does.

#include "engine/runtime/async.h"
#include "tests/support/await.h"
#include "workouts/workout_journal.h"

#include <QDate>

namespace veltram {

/// Leaves the starts index, which the day's screen writes at every start by reading `day`.
inline void leaveStartsIndex(QDate day) {
    WorkoutJournal earlier;
    test::await(earlier.readDays(day, day));
    engine::settleQueuedWork();
}

} // namespace veltram
