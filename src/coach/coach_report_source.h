#pragma once

// The figures of a weekly report to the coach, read from the athlete's own journals on this
// device, and the four weeks a report is compared with.

#include "coach/coach_records.h"
#include "engine/runtime/task.h"
#include "platform/instant.h"

#include <QDate>
#include <QList>
#include <QSet>

#include <optional>

namespace veltram {

/// What a report may hold, in this order.
enum class ReportSection { training, body, food };

QString label(ReportSection section);
QString detailOf(ReportSection section);

/// Reads the workout journal, the measurements and the energy diary of the application.
class CoachReportSource {
public:
    /// The report of the seven days that end on the day of `end`, with the chosen sections
    /// that have something to say; read under the record scope of the call, one journal after
    /// another. The ArgumentError "Выберите период и показатели" at once for no section or a week
    /// that ends after today; unreadable workouts or an invalid intake fail the preview.
    Task<CoachReport> preview(QDate end, Instant now, QSet<ReportSection> sections) const;
};

/// The seven figures a weekly report compares.
enum class ReportMetric { sessions, sets, reps, kg, weight, waist, food };

QString label(ReportMetric metric);
/// "", " кг", " см" or " ккал".
QString unit(ReportMetric metric);
std::optional<double> valueOf(ReportMetric metric, const std::optional<CoachReport>& report);

/// The selected report and the three weeks before it, exactly seven days apart.
class ReportTrend {
public:
    /// `selected` is one of `reports`, which may come in any order.
    ReportTrend(const QList<CoachReport>& reports, const CoachReport& selected);

    /// Oldest first; the last is the selected report's start.
    const QList<QDate>& weeks() const { return m_weeks; }
    const QList<std::optional<CoachReport>>& reports() const { return m_reports; }
    /// The figures some of the four weeks hold, in their order.
    QList<ReportMetric> metrics() const;
    /// The selected week's value less that of the week before; none when either lacks it, and
    /// for the tonnage when either week lacked a body weight.
    std::optional<double> delta(ReportMetric metric) const;

private:
    QList<QDate> m_weeks;
    QList<std::optional<CoachReport>> m_reports;
};

} // namespace veltram
