#pragma once

#include "day/day_data.h"
#include "engine/ui/flex.h"
#include "platform/timers.h"

#include <QDate>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace veltram {

class DayPicker;

namespace engine {
class IconButton;
class LinearProgressIndicator;
class Text;
} // namespace engine

/// The athlete's day: the week or month to choose a day from, the day's summary, its agenda and
/// the tools. It follows today across midnight and reads the journals again whenever the user
/// comes back to it, to the application, or sync brought records.
class TodayScreen : public engine::Column {
public:
    using Load = std::function<Task<DayData>(QDate date)>;

    struct Options {
        /// The month's grid, or one week.
        bool month = false;
        /// The day data; `DayData::load` with the application's journals when none.
        Load load;
        /// The day data shown until `load` has given it: the grid's days alone, quick to read.
        /// `DayData::loadGrid` with the application's journals when `load` is none too; a load
        /// in one step when only `load` is given.
        Load first;
        /// The whole day data from what `first` gave, which reads the whole history alone; `load`
        /// when none. `DayData::withHistory` when `load` is none too.
        std::function<Task<DayData>(DayData grid)> complete;
        /// Ticks the tasks.
        DayTaskStore store = DayTaskStore();
    };

    explicit TodayScreen(Options options);
    ~TodayScreen() override;

    QDate selected() const { return m_date; }
    QDate today() const { return m_today; }
    bool month() const { return m_month; }
    /// The last load is running: until what it counts over the whole history has landed too.
    bool loading() const { return m_loading; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Task<> refresh();
    void tick();
    void checkDate();
    void select(QDate date);
    void toggle();
    Task<> plan(std::optional<DayTask> task);
    Task<> mark(DayTask task);
    Task<> start(WorkoutSession workout);
    Task<> open(QString route);
    Task<> showWorkout(WorkoutSession workout);
    void message(const QString& text);

    void rebuild();
    void rebuildBar();
    /// Shows the day chosen in the grid already shown: the selection, the summary and the day's
    /// column change, the rest of the page stays.
    void showDay(QDate before);
    QWidget* pickerColumn();
    QWidget* dayColumn();
    void fillSummary();
    void fillDay();
    /// The day's title, agenda and tools in the day's column built last.
    void fillAgenda();
    QWidget* summary(const DayLog& day);
    QWidget* links();
    /// The day the tools are opened for: today for a day still to come.
    QDate through() const;
    bool twoColumns() const;

    Options m_options;
    QDate m_today;
    QDate m_date;
    bool m_month;
    std::optional<DayData> m_data;
    bool m_loading = true;
    bool m_failed = false;
    bool m_busy = false;
    int m_generation = 0;
    std::optional<bool> m_builtTwoColumns;
    std::optional<bool> m_builtNarrowBar;
    QDate m_builtToday;
    bool m_builtMonth = false;
    platform::SingleShotTimer m_midnight;
    engine::Column* m_bar;
    engine::Column* m_body;
    /// Of the page built last.
    QPointer<DayPicker> m_picker;
    QPointer<engine::Column> m_summary;
    QPointer<engine::Column> m_day;
    QPointer<engine::Text> m_dayTitle;
    QPointer<engine::Column> m_agenda;
    QPointer<engine::Column> m_links;
    /// What the tools shown say of the day: its records, and whether it is today.
    std::optional<std::pair<int, bool>> m_linksShown;
};

} // namespace veltram
