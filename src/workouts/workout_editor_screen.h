#pragma once

#include "engine/ui/flex.h"
#include "engine/ui/route.h"
#include "workouts/exercise_card.h"
#include "workouts/focus_mode.h"
#include "workouts/live_workout.h"
#include "workouts/session_tools.h"
#include "workouts/workout_editor_model.h"
#include "workouts/workout_journal.h"
#include "workouts/workout_rest.h"

namespace veltram {

class FocusMode;
class RestBar;
class HoldToFinish;
class PageLayout;

namespace engine {
class AppBar;
class IconButton;
class Text;
} // namespace engine

struct WorkoutEditorOptions {
    WorkoutJournal& journal = platform::service<WorkoutJournal>();
    /// An open workout is recorded, a finished one edited.
    WorkoutSession session;
    /// Finished workouts, for the previous results and the records.
    QList<WorkoutSession> history;
    bool partialHistory = false;
};

/// The page on which one workout is recorded, or a finished one edited. Recording, it writes
/// every change to the journal's draft at once and shares its state with the live workout;
/// editing, it keeps the changes until "Сохранить изменения". It closes with the stored workout,
/// or with none when it is left otherwise.
class WorkoutEditorScreen : public engine::Column, private ExerciseCardHost {
    Q_OBJECT

public:
    WorkoutEditorScreen(engine::TypedRoute<WorkoutSession> route, WorkoutEditorOptions options);
    ~WorkoutEditorScreen() override;

    const WorkoutSession& draft() const { return m_model->draft(); }
    int expanded() const { return m_model->expanded(); }
    bool recording() const { return m_model->recording(); }
    bool saveFailed() const { return m_model->saveFailed(); }
    int pendingSaves() const { return m_model->pendingSaves(); }
    bool finishing() const { return m_model->finishing(); }
    /// The one-set-at-a-time view is shown instead of the list.
    bool focusMode() const { return m_model->focus(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What the cards ask.
    void toggleExpanded(int index) override;
    void toggleSet(int index, int row) override;
    void editSet(int index, std::optional<int> row, bool markDone = false) override;
    void removeExercise(int index, std::optional<int> row) override;
    void rateSet(int index, int row) override;
    void copyPrevious(int index) override;
    void changeKind(int index) override;
    void setMuscle(int index, std::optional<MuscleGroup> group) override;
    void setPause(int index, std::optional<int> seconds) override;
    void openTools(int index) override;
    void openTool(int index, GymTool tool) override;

    void attachLive();
    /// Makes the edit: the draft, its write, what the live workout hears, the rebuild.
    void apply(const WorkoutEdit& edit);
    void apply(const std::optional<WorkoutEdit>& edit);
    Task<> write(WorkoutSession session, int generation);
    void undo();

    Task<> finish();
    Task<bool> confirm(QString title, QString text, QString action);
    void minimize();
    bool handleBack();
    Task<> leaveCompletedEdit();
    Task<> leaveAfterFailure();
    Task<> rename();
    Task<> changeDate();
    Task<> checkIn();
    Task<> addExercise();
    Task<> openMenu();
    Task<> share();
    /// The gym tools menu, or the tool given as `action` at once.
    Task<> tools(std::optional<int> index, std::optional<GymTool> action = std::nullopt);
    /// The time budget, the busy machine and the groups: their pages and the change they give.
    Task<> adapt(GymTool tool, std::optional<int> index, WorkoutSession started);
    Task<> pair();
    /// "Мой зал" for the exercise at `index`: binds it to the machine chosen there, or to none.
    Task<> chooseMachineFor(int index, WorkoutSession started);
    void switchTurn(bool partner);

    Task<> toggleSetTask(int index, int row);
    Task<> editSetTask(int index, std::optional<int> row, bool markDone);
    Task<> removeTask(int index, std::optional<int> row);
    Task<> rateTask(int index, int row);
    Task<> copyPreviousTask(int index);
    Task<> changeKindTask(int index);
    Task<std::optional<double>> suggestBodyWeight();

    void focusCard();
    /// Switches focus mode on or off.
    void setGym(bool on);
    void showFocus();
    FocusModeInputs focusInputs();

    void rebuild();
    void updateActions();
    void updateFooter();
    QString headerSignature() const;
    QWidget* buildHeader();
    QWidget* buildSource();
    void buildBottomBar();
    void updateBottomBar();
    QString titleText() const;

    engine::TypedRoute<WorkoutSession> m_route;
    WorkoutJournal& m_journal;
    QPointer<LiveWorkout> m_live;
    std::unique_ptr<LiveWorkout> m_ownedLive;
    /// Set up once the live workout that keeps its undo steps is known.
    std::optional<WorkoutEditorModel> m_model;

    engine::AppBar* m_appBar = nullptr;
    engine::Text* m_title = nullptr;
    engine::IconButton* m_minimizeAction = nullptr;
    engine::IconButton* m_undoAction = nullptr;
    engine::IconButton* m_menu = nullptr;
    engine::IconButton* m_toolsAction = nullptr;
    QString m_headerKey;
    PageLayout* m_page = nullptr;
    engine::Column* m_list = nullptr;
    engine::Column* m_top = nullptr;
    engine::Column* m_foot = nullptr;
    RestBar* m_restBar = nullptr;
    engine::Column* m_bottom = nullptr;
    QWidget* m_bottomFrame = nullptr;
    FocusMode* m_gym = nullptr;
    QPointer<RestBar> m_focusRestBar;
    QPointer<HoldToFinish> m_focusHold;
    HoldToFinish* m_hold = nullptr;
    engine::Column* m_switchSlot = nullptr;
    QString m_switchKey;
    std::vector<ExerciseCard*> m_cards;
};

} // namespace veltram
