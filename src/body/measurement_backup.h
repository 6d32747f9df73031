#pragma once

// Backup files of the measurement journal, and measurements as plain text for sharing.

#include "body/body_measurement.h"
#include "engine/runtime/task.h"

#include <QByteArray>
#include <QList>

namespace veltram {

/// The most a backup file may hold: 8 MiB.
constexpr qint64 measurementBackupLimit = 8 * 1024 * 1024;

/// The records as a backup file, in the order given, each with its identity when it has one.
/// A file above the limit is the FormatError "Файл превышает 8 МБ".
QByteArray encodeMeasurementBackup(const QList<BodyMeasurement>& records);

/// The records of a backup file, newest first, or nothing at all: a file above the limit is the
/// FormatError "Файл превышает 8 МБ", and whatever else is wrong with it, a record dated after
/// the clock's local today or before 1900 included, the FormatError "Выберите действительный файл
/// замеров Divarivu".
QList<BodyMeasurement> decodeMeasurementBackup(const QByteArray& bytes);

/// Reads and decodes the file at `path` on a worker. The reading stops as soon as the file holds
/// more than the limit; a file that cannot be read fails with its PlatformError.
Task<QList<BodyMeasurement>> readMeasurementBackup(QString path);

/// "veltram-measurements-2024-03-05.json", after the clock's local day.
QString measurementBackupName();

/// What the measurement journal's backups are titled in the file dialogs.
constexpr auto measurementImportTitle = "Импорт журнала замеров";
constexpr auto measurementExportTitle = "Экспорт журнала замеров";

/// A measurement as lines of text: the day, every metric given, the sex and the body fat.
QString measurementShareText(const MeasurementInput& measurement);
QString savedMeasurementShareText(const BodyMeasurement& record);

} // namespace veltram
