#pragma once

#include "day/achievement_book.h"
#include "day/achievement_cards.h"
#include "day/goal_journal.h"
#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "engine/ui/focus_handover.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace veltram {

namespace engine {
class IconButton;
} // namespace engine

class JournalUndo;
class WorkoutJournal;

/// "Достижения": the summary of an achievement book built for one day, then the goals, the
/// records or the awards. Goals are added, changed and deleted through the goal editor, with an
/// offer to undo a deletion; the shown view can be shared as text. The page belongs to the record
/// scope of its last load: after a profile switch it reloads instead of editing or sharing.
class AchievementsScreen : public engine::Column {
    Q_OBJECT

public:
    enum class View { goals, records, awards };

    /// Counts through the local day of `through`.
    AchievementsScreen(Instant through, GoalJournal goals, WorkoutJournal& workouts);
    ~AchievementsScreen() override;

    View view() const { return m_view; }
    /// None while a load runs or after it failed.
    const std::shared_ptr<const AchievementBook>& book() const { return m_book; }
    /// What was kept of the last count over the same files, day and goals, drawn while the load
    /// runs; none once the load has ended.
    const std::shared_ptr<const AchievementBook>& preview() const { return m_preview; }

    /// Starts a new load and finishes when it has been shown, or dropped for a newer one.
    Task<> refresh();
    Task<> setDamagedAside();

    /// The state line of a goal card: "Выполнено …", "Срок истёк", "Последний день" or "До …".
    static QString stateOf(const GoalProgress& progress, Instant day);
    /// The texts that sharing the view hands over: a title and its blocks.
    static std::pair<QString, std::vector<QString>> shareText(const AchievementBook& book,
                                                              View view);

private:
    /// The book drawn: the loaded one, else the preview.
    const AchievementBook* shown() const;
    bool available() const;
    void rebuild();
    /// Shows `view` beneath the figures, which stay as they stand.
    void switchTo(View view);
    /// The chips of the views and the shown view beneath them, with room for an undo offer; the
    /// chips made go to `chips` when asked for.
    std::vector<engine::FlexChild> viewParts(QWidget** chips = nullptr);
    /// The load gave the figures drawn from the preview: what needs the workouts opens.
    void complete();
    QWidget* scoreboard() const;
    QWidget* goals();
    QWidget* goalCard(const GoalProgress& progress);
    QWidget* milestones() const;
    Task<> edit(std::optional<SportGoal> goal, std::optional<WorkoutExercise> exercise);
    void share();
    /// Writes the view's text away from the UI thread, then offers it.
    Task<> shareView();
    static Task<> offerUndo(QPointer<AchievementsScreen> page,
                            std::shared_ptr<const JournalUndo> undo, GoalJournal goals,
                            SportGoal deleted);
    /// Notes where the goal or record cards stand in the view, which control has the focus and
    /// what the records view was searched for and showed, as the page is made anew; what was
    /// noted before holds until cards are drawn again.
    void holdPlace();
    /// Gives the focus and the view back to the same goals, or to those next to the ones gone;
    /// the current view, which follows `chips`, takes the focus when every goal noted has gone.
    void restorePlace(QWidget* chips);

    Instant m_through;
    GoalJournal m_goals;
    WorkoutJournal& m_workouts;
    View m_view = View::goals;
    /// What stands above the chips, made by the last rebuild.
    std::vector<QPointer<QWidget>> m_head;
    QString m_scope;
    int m_generation = 0;
    bool m_failed = false;
    /// The goals' files that could not be read at the last failure.
    QStringList m_damaged;
    std::shared_ptr<const AchievementBook> m_book;
    std::shared_ptr<const AchievementBook> m_preview;
    std::shared_ptr<const JournalUndo> m_undo;
    /// While the text to share is being written.
    bool m_sharing = false;

    engine::IconButton* m_share;
    engine::Column* m_body;

    /// The goal cards drawn, with their goals' ids, in reading order.
    std::vector<std::pair<QString, QPointer<QWidget>>> m_cards;
    /// The records view drawn, in the records view.
    QPointer<AchievementRecords> m_records;
    /// Where the page stood as it was last made anew over goal or record cards, until cards stand
    /// there again.
    struct Place {
        View view = View::goals;
        /// The goals as they were drawn, or the keys of the records shown, to find the next one of
        /// one gone.
        std::vector<QString> order;
        /// The goal or record whose card stood at the top of the view, and how far below the top,
        /// when the page was scrolled.
        QString top;
        int offset = 0;
        /// The control with the focus, and the goal or record whose card holds it, when it was on
        /// the page.
        std::optional<engine::FocusKey> focus;
        QString focusGoal;
        /// The search, the mode and the number shown of the records view.
        std::optional<AchievementRecords::State> records;
        /// Where the cursor stood in the records' search field, when it had the focus.
        std::optional<int> searchCursor;
        /// While the cards drawn over it are held in the view as the page is laid out.
        int hold = 0;
    };
    std::optional<Place> m_place;
    /// Shows the records as they were searched, paged and scrolled at `place`, and gives the
    /// focus back to the same record's control, or to the next one's when it went (else the one
    /// before).
    void restoreRecords(const Place& place);
    int m_holds = 0;
    /// The control that gets the focus back once the count opens it, disabled over the kept
    /// figures meanwhile.
    QPointer<QWidget> m_focusOnCompletion;
};

} // namespace veltram
