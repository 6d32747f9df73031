#pragma once

#include "engine/runtime/task.h"
#include "references/lab_checks.h"

namespace veltram {

/// The user's one mark per test and scenario, in the encrypted store under the record scope. It
/// keeps no cache, and a failure of the store reaches the caller.
class LabCheckMarks {
public:
    /// `none` when nothing, or anything that names no mark, is stored.
    static Task<LabMark> read(QString scenarioId, QString checkId);
    /// `none` removes the record.
    static Task<> write(QString scenarioId, QString checkId, LabMark mark);

    /// The record's name before the scope is applied.
    static QString key(const QString& scenarioId, const QString& checkId);
};

} // namespace veltram
