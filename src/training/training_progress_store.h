#pragma once

#include "engine/runtime/task.h"

#include <QStringList>

namespace veltram {

/// The done days of the training programs: for each program the list of its day ids, in the
/// scoped record "veltram.training.days.v1." followed by the program id.
class TrainingProgressStore {
public:
    static constexpr auto recordPrefix = "veltram.training.days.v1.";

    virtual ~TrainingProgressStore() = default;

    /// Adds the day to the program's done days, or takes it out, under the record lock; gives the
    /// new list. A damaged record is a FormatError and stays as it is.
    virtual Task<QStringList> mark(QString programId, QString dayId, bool done);
    Task<QStringList> doneDays(QString programId);
};

} // namespace veltram
