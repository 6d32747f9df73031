#pragma once

#include "engine/ui/flex.h"
#include "engine/ui/route.h"
#include "workouts/gym_focus.h"
#include "workouts/live_workout.h"
#include "workouts/workout_journal.h"
#include "workouts/workout_next_hint.h"
#include "workouts/workout_rest.h"
#include "workouts/workout_review.h"

#include <map>

namespace veltram {

class ExerciseCard;
class GymFocus;
class GymRestBar;
class HoldToFinish;
class PageLayout;

namespace engine {
class AppBar;
class Button;
class IconButton;
class Tappable;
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

/// What the exercise cards ask of the editor.
class ExerciseCardHost {
public:
    virtual ~ExerciseCardHost() = default;

    virtual void toggleExpanded(int index) = 0;
    virtual void toggleSet(int index, int row) = 0;
    virtual void editSet(int index, std::optional<int> row, bool markDone = false) = 0;
    virtual void removeExercise(int index, std::optional<int> row) = 0;
    virtual void rateSet(int index, int row) = 0;
    virtual void copyPrevious(int index) = 0;
    virtual void changeKind(int index) = 0;
    virtual void setMuscle(int index, std::optional<MuscleGroup> group) = 0;
    virtual void setPause(int index, std::optional<int> seconds) = 0;
    virtual void openTools(int index) = 0;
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

    const WorkoutSession& draft() const { return m_draft; }
    int expanded() const { return m_expanded; }
    bool recording() const { return m_recording; }
    bool saveFailed() const { return m_saveFailed; }
    int pendingSaves() const { return m_pending; }
    bool finishing() const { return m_finishing; }
    /// The one-set-at-a-time view is shown instead of the list.
    bool focusMode() const { return m_focus; }

    /// The set text of the exercise cards.
    static QString setLabel(const WorkoutSet& set, LoadKind kind);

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

    void attachLive();
    void save(const WorkoutSession& session, std::optional<int> priorIndex = std::nullopt,
              bool track = true);
    Task<> write(WorkoutSession session, int generation);
    void undo();
    void replaceExercise(int index, const WorkoutExercise& visible, bool advance = false);
    WorkoutExercise visible(int index) const;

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
    Task<> tools(std::optional<int> index);
    Task<> pair();
    void switchTurn(bool partner);

    Task<> toggleSetTask(int index, int row);
    Task<> editSetTask(int index, std::optional<int> row, bool markDone);
    Task<> removeTask(int index, std::optional<int> row);
    Task<> rateTask(int index, int row);
    Task<> copyPreviousTask(int index);
    Task<> changeKindTask(int index);
    Task<std::optional<double>> suggestBodyWeight();

    bool canMinimize() const;
    bool canFinish() const;
    bool canCloseDirectly() const;
    bool sameDraft(const WorkoutSession& session) const;
    const std::map<QString, WorkoutExercise>& previous();
    void restartBodyWeight();
    void focusCard();
    /// Switches focus mode on or off.
    void setGym(bool on);
    void showFocus();
    GymFocusInputs focusInputs();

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
    const WorkoutSession m_opened;
    const QList<WorkoutSession> m_history;
    const bool m_partialHistory;
    const bool m_recording;

    WorkoutSession m_draft;
    int m_expanded = -1;
    std::optional<std::map<QString, WorkoutExercise>> m_previous;
    /// Built with `m_previous`, over the same history and start.
    std::optional<WorkoutReview> m_review;
    std::optional<Task<std::optional<double>>> m_measuredWeight;
    bool m_finishing = false;
    bool m_saveFailed = false;
    int m_pending = 0;
    int m_saveGeneration = 0;
    bool m_leaveDialogOpen = false;
    bool m_sourceOpen = false;
    bool m_focus = false;

    QPointer<LiveWorkout> m_live;
    std::unique_ptr<LiveWorkout> m_ownedLive;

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
    GymRestBar* m_restBar = nullptr;
    engine::Column* m_bottom = nullptr;
    QWidget* m_bottomFrame = nullptr;
    GymFocus* m_gym = nullptr;
    QPointer<GymRestBar> m_focusRestBar;
    QPointer<HoldToFinish> m_focusHold;
    HoldToFinish* m_hold = nullptr;
    engine::Column* m_switchSlot = nullptr;
    QString m_switchKey;
    std::vector<ExerciseCard*> m_cards;
};

/// One set of an expanded card; it shows a changed set without being built again.
class SetRow : public engine::Row {
    Q_OBJECT

public:
    SetRow(ExerciseCardHost& host, int index, int row);

    void display(const WorkoutExercise& exercise);

private:
    ExerciseCardHost& m_host;
    int m_index;
    int m_row;
    engine::Tappable* m_check;
    engine::Text* m_name;
    engine::Text* m_label;
    engine::Tappable* m_texts;
    engine::Button* m_effort;
    QString m_shown;
};

/// The card of one exercise of the editor.
class ExerciseCard : public engine::Column {
    Q_OBJECT

public:
    struct Model {
        int index = 0;
        /// The exercise as the current turn sees it.
        WorkoutExercise exercise;
        bool expanded = false;
        bool recording = true;
        bool partnerTurn = false;
        /// What the exercise did the last time, on the expanded card.
        std::optional<WorkoutExercise> previous;
        /// What the previous work suggests for today, with `previous`.
        std::optional<WorkoutNextHint> hint;
        /// "Первый подход · …" with the review's advice, and whether it warns.
        std::optional<QString> reviewLine;
        bool reviewWarns = false;
        std::optional<QString> stationLabel;
        bool compact = false;
        /// For the sides of the expanded card on the athlete's own turn.
        const QList<WorkoutSession>* history = nullptr;
        std::optional<WorkoutSession> draft;
    };

    ExerciseCard(ExerciseCardHost& host, Model model);

    const Model& model() const { return m_model; }
    /// Builds the card anew unless it shows that model already.
    void setModel(Model model);

private:
    bool shows(const Model& model) const;
    /// All the card shows but the values of its sets.
    static QString shapeOf(const Model& model);
    void build();
    void fillSides();
    QWidget* buildHeader();
    void buildBody();
    QWidget* buildSetRow(int row);

    ExerciseCardHost& m_host;
    Model m_model;
    engine::Column* m_content;
    std::vector<SetRow*> m_rows;
    engine::Column* m_sidesSlot = nullptr;
    /// The pause between repetitions being counted down, across rebuilds of the card.
    std::shared_ptr<PauseCountdown> m_pause;
};

} // namespace veltram
