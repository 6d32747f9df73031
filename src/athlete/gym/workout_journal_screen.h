#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "training/workout_journal.h"
#include "training/workout_review.h"
#include "widgets/journal_undo.h"

#include <QDate>

#include <functional>

namespace veltram {

/// The home of the workout journal: the open workout or the way to start one, the progress tools
/// and the finished workouts with delete and undo. It keeps nothing of its own and reads the
/// journal again after every action.
class WorkoutJournalScreen : public engine::Column {
    Q_OBJECT

public:
    /// `programsPage` builds the page where a program is chosen; without it "Из программы" only
    /// says where programs are found.
    explicit WorkoutJournalScreen(WorkoutJournal& journal = platform::service<WorkoutJournal>(),
                                  std::function<QWidget*()> programsPage = {},
                                  std::optional<QDate> chosenDay = {});

    bool busy() const { return m_busy; }
    /// Finishes when the load started last has been applied.
    Task<> refresh();

private:
    using Operation = std::function<Task<>()>;

    void rebuild();
    QWidget* header();
    /// Which of the width rules of the header hold, so that a resize that crosses one is seen.
    int widthKind() const;
    QWidget* progress();
    QWidget* historyHeader();
    QWidget* entry(const WorkoutSession& workout);
    Task<> action(Operation operation);
    Task<> edit(WorkoutSession workout);
    Task<> repeat(WorkoutSession workout);
    Task<> discard(WorkoutSession draft);
    Task<> confirmDelete(WorkoutSession workout, QString dateText);
    Task<> deleteEntry(WorkoutSession workout);
    Task<> details(WorkoutSession workout);
    Task<> setDamagedAside();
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
    int m_loads = 0;

    engine::Column* m_body;
    /// The block above the history, made again when the width changes what it shows.
    engine::Column* m_header = nullptr;
};

} // namespace veltram
