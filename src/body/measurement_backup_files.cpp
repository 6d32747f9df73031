#include "body/measurement_backup_files.h"

#include "body/measurement_backup.h"
#include "platform/open_file.h"
#include "platform/save_file.h"
#include "platform/service.h"

namespace veltram {

Task<std::optional<QList<BodyMeasurement>>> MeasurementBackupFiles::pick() const {
    const QStringList suffixes = {"json"};
    const std::optional<QString> path =
        co_await platform::service<platform::OpenFile>().choose(measurementImportTitle, suffixes);
    if (!path)
        co_return std::nullopt;
    co_return co_await readMeasurementBackup(*path);
}

Task<bool> MeasurementBackupFiles::save(QList<BodyMeasurement> records) const {
    QByteArray backup = encodeMeasurementBackup(records);
    co_return co_await platform::service<platform::SaveFile>().save(
        std::move(backup), measurementExportTitle, measurementBackupName());
}

} // namespace veltram
