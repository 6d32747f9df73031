#include "coach/coach_report_source.h"

#include "body/body_changes.h"
#include "body/body_training.h"
#include "body/measurement_journal.h"
#include "data/browser_records.h"
#include "data/calendar_dates.h"
#include "energy/body_energy.h"
#include "energy/daily_energy_journal.h"
#include "engine/runtime/errors.h"
#include "platform/service.h"
#include "workouts/workout_journal.h"
#include "workouts/workout_week_report.h"

#include <cmath>
#include <map>

namespace veltram {
namespace {

double rounded(double value) {
    return std::round(value * 100) / 100;
}

} // namespace

QString label(ReportSection section) {
    switch (section) {
    case ReportSection::training:
        return "Тренировки";
    case ReportSection::body:
        return "Замеры";
    case ReportSection::food:
        return "Питание";
    }
    return {};
}

QString detailOf(ReportSection section) {
    switch (section) {
    case ReportSection::training:
        return "Занятия, рабочие подходы, повторы и тоннаж";
    case ReportSection::body:
        return "Вес и обхват талии по последним замерам за неделю";
    case ReportSection::food:
        return "Средняя калорийность за день и число учтённых дней";
    }
    return {};
}

Task<CoachReport> CoachReportSource::preview(QDate end, Instant now,
                                             QSet<ReportSection> sections) const {
    if (sections.isEmpty() || end > civil(now))
        throw ArgumentError("Выберите период и показатели");
    const QDate start = end.addDays(-6);
    const auto read = [start, end, now, sections]() -> Task<CoachReport> {
        CoachReport report{.start = start, .end = end};
        if (sections.contains(ReportSection::training)) {
            const Task<WorkoutHistory> reading = platform::service<WorkoutJournal>().readHistory();
            const WorkoutHistory history = co_await reading;
            if (history.unreadable > 0)
                throw FormatError("Не удалось прочитать все тренировки");
            // The figures are those of the workout report and the body analytics, never counted
            // again here.
            const WorkoutReport week(history.sessions, now, WorkoutPeriod(start, end));
            const BodyTraining training = BodyTraining::from(history.sessions, start, end, now);
            report.training = CoachTraining{
                .sessions = week.sessions().size(),
                .sets = qint64(week.totals().sets),
                .reps = week.totals().reps,
                .kg = rounded(week.totals().tonnage),
                .missingBodyWeight = training.current().missingBodyWeight,
            };
        }
        if (sections.contains(ReportSection::body)) {
            const Task<QList<BodyMeasurement>> loading =
                platform::service<MeasurementJournal>().load();
            const BodyChanges changes(co_await loading, BodyWindow(start, end, BodyPeriod::week));
            CoachBody body;
            if (const std::optional<BodySeries> weight = changes.weight())
                body.weightKg = rounded(weight->last().value);
            if (const std::optional<BodySeries> waist = changes.waist())
                body.waistCm = rounded(waist->last().value);
            if (body.weightKg || body.waistCm)
                report.body = body;
        }
        if (sections.contains(ReportSection::food)) {
            const Task<QList<EnergyDay>> reading =
                platform::service<DailyEnergyJournal>().readDays(start, end);
            const BodyEnergy energy = BodyEnergy::from(co_await reading, start, end, false);
            if (energy.partial())
                throw FormatError("Не удалось прочитать все дни дневника энергии");
            if (const std::optional<double> mean = energy.meanKcal())
                report.food = CoachFood{.meanKcal = qint64(std::round(*mean)),
                                        .loggedDays = energy.completeDays()};
        }
        co_return report;
    };
    // Every journal is read under the account that asked, whatever signs in meanwhile.
    const auto bound = bindBrowserRecordScope(read);
    co_return co_await bound();
}

QString label(ReportMetric metric) {
    static constexpr std::array labels = {
        "Тренировки", "Рабочие подходы",     "Повторы", "Тоннаж", "Вес",
        "Талия",      "Калорийность за день"};
    return QString::fromUtf8(labels.at(std::size_t(metric)));
}

QString unit(ReportMetric metric) {
    switch (metric) {
    case ReportMetric::kg:
    case ReportMetric::weight:
        return " кг";
    case ReportMetric::waist:
        return " см";
    case ReportMetric::food:
        return " ккал";
    default:
        return {};
    }
}

std::optional<double> valueOf(ReportMetric metric, const std::optional<CoachReport>& report) {
    if (!report)
        return std::nullopt;
    const std::optional<CoachTraining>& training = report->training;
    switch (metric) {
    case ReportMetric::sessions:
        return training ? std::optional(double(training->sessions)) : std::nullopt;
    case ReportMetric::sets:
        return training ? std::optional(double(training->sets)) : std::nullopt;
    case ReportMetric::reps:
        return training ? std::optional(double(training->reps)) : std::nullopt;
    case ReportMetric::kg:
        return training ? std::optional(training->kg) : std::nullopt;
    case ReportMetric::weight:
        return report->body ? report->body->weightKg : std::nullopt;
    case ReportMetric::waist:
        return report->body ? report->body->waistCm : std::nullopt;
    case ReportMetric::food:
        return report->food ? std::optional(double(report->food->meanKcal)) : std::nullopt;
    }
    return std::nullopt;
}

ReportTrend::ReportTrend(const QList<CoachReport>& reports, const CoachReport& selected) {
    std::map<QDate, const CoachReport*> byStart;
    for (const CoachReport& report : reports)
        byStart[report.start] = &report;
    for (int back = 3; back >= 0; --back) {
        const QDate day = selected.start.addDays(-7 * back);
        m_weeks << day;
        const auto found = byStart.find(day);
        m_reports << (found != byStart.end() ? std::optional(*found->second) : std::nullopt);
    }
}

QList<ReportMetric> ReportTrend::metrics() const {
    QList<ReportMetric> present;
    for (const ReportMetric metric :
         {ReportMetric::sessions, ReportMetric::sets, ReportMetric::reps, ReportMetric::kg,
          ReportMetric::weight, ReportMetric::waist, ReportMetric::food})
        if (std::ranges::any_of(m_reports, [metric](const auto& report) {
                return valueOf(metric, report).has_value();
            }))
            present << metric;
    return present;
}

std::optional<double> ReportTrend::delta(ReportMetric metric) const {
    const std::optional<CoachReport>& current = m_reports[3];
    const std::optional<CoachReport>& previous = m_reports[2];
    const std::optional<double> now = valueOf(metric, current);
    const std::optional<double> before = valueOf(metric, previous);
    if (!now || !before)
        return std::nullopt;
    if (metric == ReportMetric::kg
        && ((current->training && current->training->missingBodyWeight)
            || (previous->training && previous->training->missingBodyWeight)))
        return std::nullopt;
    return *now - *before;
}

} // namespace veltram
