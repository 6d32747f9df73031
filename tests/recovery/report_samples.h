#pragma once

#include "recovery/athlete_report_data.h"
#include "tests/recovery/recovery_samples.h"

namespace veltram::test {

inline BodyMeasurement measurement(qint64 id, QDate date, BodyValues values,
                                   std::optional<qint64> created = {}) {
    return BodyMeasurement(BodyMeasurement::Fields{
        .id = id, .date = date, .createdMicros = created, .values = std::move(values)});
}

inline EnergyDay diaryDay(QDate date, std::optional<double> kcal, bool complete,
                          QList<EnergyActivity> activities = {}) {
    return EnergyDay(EnergyDay::Fields{.date = date,
                                       .intakeKcal = kcal,
                                       .activities = std::move(activities),
                                       .isComplete = complete});
}

/// A year of 2024 as a keen athlete records it: workouts on most days, a finished diary day,
/// on three days of five, and a measurement every tenth day, read at the start of 2025.
inline AthleteReportData yearReport(const QString& name = "Анна Петрова") {
    const QDate first(2024, 1, 1);
    QList<WorkoutSession> workouts;
    QList<EnergyDay> energy;
    QList<RecoveryEntry> checkins;
    QList<BodyMeasurement> measurements;
    for (int day = 0; day < 366; ++day) {
        const QDate date = first.addDays(day);
        const QString start = date.toString(Qt::ISODate) + "T18:00:00";
        if (day % 5 == 2 || day % 5 == 4)
            continue;
        if (day % 7 != 3)
            workouts.append(
                finishedOn(start, {lift("Жим лёжа", sets(4, 80 + day % 20, 8)),
                                   lift("Подтягивания", sets(3, 0, 10), LoadKind::bodyweight)}));
        if (day % 3 != 0)
            energy.append(diaryDay(
                date, 2100 + (day * 37) % 600, true,
                {EnergyActivity({.kind = EnergyActivityKind::sleep, .minutes = 400 + day % 90})}));
        checkins.append(RecoveryEntry(date, 1 + day % 5, std::nullopt));
        if (day % 10 == 0)
            measurements.append(measurement(day + 1, date,
                                            {{BodyMetric::weight, 82 - day * 0.01},
                                             {BodyMetric::height, 180},
                                             {BodyMetric::waist, 84 - day * 0.005}}));
    }
    const ReportOptions options(first, QDate(2024, 12, 31), ReportReader::self, name,
                                defaultParts(ReportReader::self));
    return AthleteReportData::from(options, energy, measurements, instant("2025-01-02T10:00:00"),
                                   checkins, workouts);
}

} // namespace veltram::test
