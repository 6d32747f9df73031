#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "engine/ui/lazy_list.h"
#include "programs/training_program.h"
#include "widgets/journal_undo.h"
#include "workouts/workout_journal.h"
#include "workouts/workout_review.h"

#include <QDate>
#include <QPointer>

#include <functional>

namespace veltram {

/// The home of the workout journal: the open workout or the way to start one, the progress tools
/// and the finished workouts with delete and undo. It keeps nothing of its own and reads the
/// journal again after every action; the finished workouts are a lazy list, so a build of the
/// page makes only the rows near the view.
class WorkoutJournalScreen : public engine::Column {
    Q_OBJECT

public:
    /// `programsPage` builds the page where a program is chosen; without it "Из программы" only
    /// says where programs are found.
    explicit WorkoutJournalScreen(WorkoutJournal& journal = platform::service<WorkoutJournal>(),
                                  std::function<QWidget*()> programsPage = {},
                                  std::optional<QDate> chosenDay = {});

    /// While an action runs, or only the first rows of the history are read, nothing starts.
    bool busy() const { return !idle(); }
    /// Finishes when the load started last has been applied.
    Task<> refresh();

private:
    using Operation = std::function<Task<>()>;

    void rebuild();
    /// Gives the list the entries of the history, unless it shows the very same.
    void showRows();
    /// Ends the action that waits for this reload, so that its build is the action's last.
    void endReload();
    /// Actions wait for the whole history, and for one another.
    bool idle() const { return !m_busy && m_whole; }
    QWidget* header();
    /// Which of the width rules of the header hold, so that a resize that crosses one is seen.
    int widthKind() const;
    QWidget* progress();
    QWidget* historyHeader();
    QWidget* entry(const WorkoutSession& workout);
    /// Turns on or off what the row of an entry offers, as `idle` says.
    static void enableEntry(QWidget* entry, bool idle);
    /// Brings the rows that are built to the present state, without making them again.
    void setRowsIdle();
    /// The row of the entry with that id, made at once and brought into the view.
    QWidget* revealEntry(const QString& id);
    /// The way to set the files of `m_damaged` aside, with what becomes of them.
    QWidget* damagedAside(const QString& label, const QString& note);
    Task<> action(Operation operation);
    Task<> edit(WorkoutSession workout);
    Task<> repeat(WorkoutSession workout);
    Task<> discard(WorkoutSession draft);
    Task<> confirmDelete(WorkoutSession workout, QString dateText);
    Task<> deleteEntry(WorkoutSession workout);
    Task<> details(WorkoutSession workout);
    Task<> setDamagedAside();
    /// The review page, then the charts of the exercise it closes with.
    Task<> openReview(WorkoutReview review);
    Task<> openMuscles();
    /// The program page over the muscle map's page; gives the journal's workouts read again.
    Task<QList<WorkoutSession>> openPlan(QWidget* page, TrainingProgram program);
    Instant referenceTime() const;
    bool partial() const { return m_message.has_value(); }

    WorkoutJournal& m_journal;
    std::function<QWidget*()> m_programsPage;
    std::optional<QDate> m_chosenDay;
    JournalUndo m_undo;

    std::optional<WorkoutSession> m_draft;
    QList<WorkoutSession> m_history;
    std::optional<QString> m_message;
    std::optional<WorkoutReview> m_review;
    QStringList m_damaged;
    bool m_busy = false;
    bool m_loading = true;
    bool m_failed = false;
    /// False while only the first rows of the history are read.
    bool m_whole = true;
    int m_loads = 0;
    bool m_reloadEndsAction = false;

    /// What stands above the history, made anew by every build.
    engine::Column* m_top;
    /// The finished workouts, which stay across builds with their view and focus.
    engine::LazyList* m_entries;
    /// What the list's rows were made of: the entries, and whether the page was idle then.
    struct ShownRows {
        QList<WorkoutSession> history;
        bool idle = false;
    };
    std::optional<ShownRows> m_shownRows;
    /// The row's control that had the focus as an action turned it off, to have it back after.
    QPointer<QWidget> m_heldFocus;
    /// The block above the history, made again when the width changes what it shows.
    engine::Column* m_header = nullptr;
};

} // namespace veltram
