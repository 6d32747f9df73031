#pragma once

// The rows of the athlete's report: one per civil day of the period on which anything was
// recorded, gathered from the workouts, the measurements, the energy diary and the check-ins.

#include "body/body_measurement.h"
#include "energy/daily_energy.h"
#include "engine/runtime/task.h"
#include "recovery/recovery_entry.h"
#include "recovery/report_options.h"
#include "workouts/workout_models.h"

#include <QList>

#include <functional>
#include <map>

namespace veltram {

class DailyEnergyJournal;
class MeasurementJournal;
class RecoveryJournal;
class WorkoutJournal;

/// What one day brings to the report.
struct ReportDay {
    QDate date;
    /// The day's last value of each metric.
    std::map<BodyMetric, double> body;
    qint64 workouts = 0;
    qint64 sets = 0;
    qint64 reps = 0;
    /// Kilograms of the working sets.
    double tonnage = 0;
    /// A working set of a bodyweight exercise lacks the athlete's own weight, so the tonnage is
    /// incomplete.
    bool missingWeight = false;
    /// Minutes, by `recoverySleep`.
    std::optional<int> sleep;
    /// The check-in's score, 1 to 5.
    std::optional<int> wellbeing;
    /// Only from a completed diary day.
    std::optional<double> kcal;

    bool has(ReportPart part) const;
    std::optional<double> weight() const;
};

/// The gathered days of a report and what the layout reads of them.
class AthleteReportData {
public:
    static constexpr auto futurePeriod = "Выберите прошедший период или сегодня";

    /// The pure gathering step. `workouts` in the order of the journal (newest first); a
    /// workout counts on the civil day it started, once per id, when it finished between its
    /// start and `now` and has working sets. A FormatError `futurePeriod` when the period ends
    /// after the day of `now`.
    static AthleteReportData from(ReportOptions options, const QList<EnergyDay>& energyDays,
                                  const QList<BodyMeasurement>& measurements, Instant now,
                                  const QList<RecoveryEntry>& checkins,
                                  const QList<WorkoutSession>& workouts);

    const ReportOptions& options() const { return m_options; }
    /// By date, each with something set.
    const QList<ReportDay>& days() const { return m_days; }
    /// The chosen parts that some day has, in the fixed order: the sections that are printed.
    const QList<ReportPart>& parts() const { return m_parts; }
    /// The chosen parts that no day has.
    const QList<ReportPart>& missing() const { return m_missing; }
    /// The days with measurements.
    const QList<ReportDay>& bodyRows() const { return m_bodyRows; }
    /// "Дней с записями · 5 из 7".
    QString coverage() const;
    bool missingWeight() const;

private:
    AthleteReportData(ReportOptions options, QList<ReportDay> days);

    ReportOptions m_options;
    QList<ReportDay> m_days;
    QList<ReportPart> m_parts;
    QList<ReportPart> m_missing;
    QList<ReportDay> m_bodyRows;
};

/// The journals a report reads.
struct ReportSources {
    WorkoutJournal& workouts;
    MeasurementJournal& measurements;
    DailyEnergyJournal& energy;
    RecoveryJournal& recovery;

    /// The application's journals.
    static ReportSources application();
};

/// Reads the journals of the chosen parts side by side, all under the record scope active at the
/// call, and gathers the report once every read has ended. Of the workouts only the period's days
/// are read
/// (`WorkoutJournal::readDays`); unreadable ones among them, or records that name no start, are
/// the FormatError "Не все тренировки удалось прочитать"; a journal's own failure passes
/// unchanged, the first in the order of the parts when several fail.
Task<AthleteReportData> readAthleteReport(ReportOptions options, ReportSources sources);
/// Over the application's journals.
Task<AthleteReportData> readAthleteReport(ReportOptions options);

using ReadReport = std::function<Task<AthleteReportData>(ReportOptions)>;

} // namespace veltram
