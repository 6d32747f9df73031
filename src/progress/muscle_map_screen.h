#pragma once

// The page "Карта мышц": the working sets each muscle group received in a chosen period, on the
// tinted body figures with their legend, in a summary and a ranked list, with the breakdown of one
// group, the programs aimed at it and the load as text to share.

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "progress/progress_options.h"
#include "workouts/workout_muscles.h"
#include "workouts/workout_week_report.h"

#include <functional>

namespace veltram {

/// The period choices of the page, in menu order.
enum class WorkoutMusclePeriod { week, month, quarter, all, custom };

/// "7 дней", "30 дней", "90 дней", "Всё время", "Выбрать даты".
QString label(WorkoutMusclePeriod period);

/// A group's direct sets and half its assisting ones.
double muscleValue(const MuscleSummary& summary, MuscleGroup group);
/// The 15 groups, most sets first, equal ones by label.
QList<MuscleGroup> muscleRanking(const MuscleSummary& summary);
/// 0 for nothing, 3 for the maximum, 2 above its half, 1 otherwise.
int muscleLevel(double value, double maximum);
/// The colour of a level: 0xFFA95659, 0xFF6997BB, 0xFF52BCA6, 0xFFFFAD60.
QColor muscleLevelColor(int level);

struct MuscleLegendEntry {
    QString label;
    int level = 0;

    bool operator==(const MuscleLegendEntry&) const = default;
};

/// The legend for the maximum: 10 gives "0", "0,5–5", "5,5–9,5", "10".
QList<MuscleLegendEntry> muscleLegend(double maximum);

/// The days the page's date range picker offers: from the earlier of a year before today and the
/// first workout's day through the later of today and the last workout's day.
WorkoutDayRange musclePickerBounds(QDate today, const QList<WorkoutSession>& sessions);

/// The text blocks that share the load; `period` is the first block.
std::vector<QString> muscleShareBlocks(const MuscleSummary& summary, const QString& period);

/// The sums of the period are made on a worker: the period row shows at once, with a progress card
/// below it until they land.
class WorkoutMuscleScreen : public engine::Column {
    Q_OBJECT

public:
    explicit WorkoutMuscleScreen(WorkoutMuscleOptions options);

    WorkoutMusclePeriod period() const { return m_period; }
    /// Empty while the sums of the period are made.
    const MuscleSummary& summary() const { return m_summary; }
    /// The sums of the period shown have landed.
    bool counted() const { return m_counted; }
    std::optional<MuscleGroup> selected() const { return m_selected; }
    bool detailsInList() const { return m_detailsInList; }

    /// Sets the period; `custom` takes `range`. The selection is cleared.
    void setPeriod(WorkoutMusclePeriod period, std::optional<WorkoutDayRange> range = {});
    /// A tap on the figures, or on a row of the list.
    void selectOnFigures(MuscleGroup group);
    void tapRow(MuscleGroup group);
    void setFemale(bool female);
    /// New workouts, such as a program's callback gives: period and selection stay.
    void setSessions(QList<WorkoutSession> sessions);
    /// The first and last day of the period; none for all time.
    std::optional<WorkoutDayRange> dates() const;

private:
    /// Starts the sums of the period over; the last one started is the one kept.
    void recount();
    Task<> sum();
    void rebuild();
    QString periodLabel() const;
    QWidget* periodRow();
    QWidget* summaryCard();
    QWidget* figureCard();
    QWidget* listCard();
    QWidget* breakdown(MuscleGroup group);
    QWidget* programChoices(MuscleGroup group);
    Task<> choosePeriod(QWidget* anchor);
    Task<> chooseFigure(QWidget* anchor);
    Task<> runCallback(std::function<Task<QList<WorkoutSession>>(QWidget*)> callback);
    Task<> share();
    Task<> information();

    WorkoutMuscleOptions m_options;
    WorkoutMusclePeriod m_period = WorkoutMusclePeriod::month;
    std::optional<WorkoutDayRange> m_custom;
    bool m_female = false;
    bool m_detailsInList = false;
    std::optional<MuscleGroup> m_selected;
    QList<WorkoutSession> m_sessions;
    MuscleSummary m_summary;
    bool m_counted = false;
    int m_counts = 0;
    /// The selection line as it was last told to screen readers.
    QString m_announced;
    engine::Column* m_body;
    QWidget* m_shareButton;
};

/// Opens the page over `context` and finishes when it has closed.
Task<> showWorkoutMuscles(const QWidget* context, WorkoutMuscleOptions options);

} // namespace veltram
