#pragma once

// The backup files of the measurement journal as the user chooses them in the file dialogs.

#include "body/body_measurement.h"
#include "engine/runtime/task.h"

#include <optional>

namespace veltram {

/// Opens and saves backups through the platform's file dialogs.
class MeasurementBackupFiles {
public:
    /// The records of the file the user chose, checked whole; none when the dialog was
    /// cancelled. Fails as `readMeasurementBackup` does.
    Task<std::optional<QList<BodyMeasurement>>> pick() const;

    /// Writes the records as a backup where the user says; false when the dialog was cancelled.
    /// A backup above the limit fails before any dialog opens.
    Task<bool> save(QList<BodyMeasurement> records) const;
};

} // namespace veltram
