#pragma once

#include "day/day_data.h"
#include "day/day_picker.h"
#include "engine/ui/flex.h"
#include "platform/timers.h"

#include <QDate>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace veltram {

namespace engine {
class IconButton;
class LinearProgressIndicator;
class Text;
} // namespace engine

class DayAgenda;
struct DayAgendaActions;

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
    /// Sets a task list that cannot be read aside at the user's wish, and reads again.
    Task<> setTasksAside();
    Task<> start(WorkoutSession workout);
    Task<> open(QString route);
    Task<> showWorkout(WorkoutSession workout);
    void message(const QString& text);

    void rebuild();
    void rebuildBar();
    /// The page was built for the width it has now and the day it shows: its columns and its
    /// bar stay.
    bool builtForWidth() const;
    /// The same, for the day shown now, with its controls as enabled as they are to be.
    bool builtForDay() const;
    /// Fills the day's summary and details anew, for the day shown and the data read.
    void refillDay();
    QWidget* pickerColumn();
    void fillSummary(engine::Column& column);
    QWidget* dayColumn();
    void fillDay(engine::Column& column);
    void fillDayHeader(engine::Column& column);
    /// What the head of the day says besides its title: the bar of the load and what is missing.
    QString headerKey() const;
    /// What the tools under the agenda say of the day.
    QString linksKey() const;
    DayAgendaActions agendaActions();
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
    /// The page has had its first size: until then it builds nothing.
    bool m_sized = false;
    std::optional<bool> m_builtTwoColumns;
    std::optional<bool> m_builtNarrowBar;
    std::optional<bool> m_builtBarForToday;
    platform::SingleShotTimer m_midnight;
    engine::Column* m_bar;
    engine::Column* m_body;
    /// The day and today the page shows, whether its controls were built disabled, and the parts
    /// of it that are built again on their own: the strip marks another of its days in place;
    /// the day's summary, its details and their head (its title and what is said of the load)
    /// are filled anew.
    QDate m_shownDate;
    QDate m_shownToday;
    bool m_shownBusy = false;
    QPointer<DayPicker> m_picker;
    QPointer<engine::Column> m_pickerColumn;
    QPointer<engine::Column> m_daySummary;
    QPointer<engine::Column> m_dayDetails;
    QPointer<engine::Column> m_dayHeader;
    /// What the day's column holds that another day fills in place: the title, the agenda and
    /// the tools, with what their head and the tools were built to say.
    QPointer<engine::Text> m_dayTitle;
    QString m_headerKey;
    QPointer<DayAgenda> m_agenda;
    QPointer<engine::Column> m_links;
    QString m_linksKey;
};

} // namespace veltram
