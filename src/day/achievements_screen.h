#pragma once

#include "day/achievement_book.h"
#include "day/goal_journal.h"
#include "engine/runtime/task.h"
#include "engine/ui/flex.h"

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
    /// The chips of the views and the shown view beneath them, with room for an undo offer.
    std::vector<engine::FlexChild> viewParts();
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
};

} // namespace veltram
