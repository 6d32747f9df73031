#pragma once

// The rules of the workout editor, apart from its widgets: the draft and how each action
// changes it, the undo steps, the state of the draft writes and what the page may do meanwhile.

#include "data/json.h"
#include "workouts/live_workout_rules.h"
#include "workouts/workout_next_hint.h"
#include "workouts/workout_review.h"

#include <QDate>
#include <QSet>

#include <map>
#include <vector>

namespace veltram {

/// The set text of the exercise cards, such as "60 кг × 8 повт.".
QString exerciseCardSetLabel(const WorkoutSet& set, LoadKind kind);

/// What the card of one exercise of the editor shows.
struct ExerciseCardModel {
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

/// A set completed in the flow of the workout, as the live workout hears of it.
struct WorkoutCompletedSet {
    QString exercise;
    bool record = false;
    /// The rest between sets starts.
    bool rest = false;
};

/// A change of the draft, worked out by the model and made with `WorkoutEditorModel::commit`.
struct WorkoutEdit {
    WorkoutSession session;
    /// The expanded exercise afterwards, -1 for none.
    int expanded = -1;
    /// An undo step is kept, unless the session is the draft itself.
    bool track = true;
    /// The expanded card is brought into view.
    bool reveal = false;
    /// A set completed in the flow of the workout.
    std::optional<WorkoutCompletedSet> completed;
    /// Otherwise, while recording: how far the done sets of the changed exercise moved. Any move
    /// stops the rest; a rise gives the set signal.
    qsizetype doneChange = 0;
};

/// Marking a set as it stood when it was tapped.
struct WorkoutToggle {
    /// The set cannot be done as it is: the set dialog opens for it instead.
    bool opensDialog = false;
    /// The change; none when the set changed meanwhile.
    std::optional<WorkoutEdit> edit;
};

/// An undo step taken back.
struct WorkoutUndo {
    WorkoutEdit edit;
    /// The rest to go on until; none when the rest stops.
    std::optional<Instant> restUntil;
};

/// A question asked before the editor goes on: its title, its text and the action's label.
struct WorkoutQuestion {
    QString title;
    QString text;
    QString action;
};

/// What a back request does on the editor.
enum class WorkoutBack {
    /// The page closes at once.
    close,
    leaveFocus,
    /// "Выйти без сохранения?" on an edit of a finished workout.
    askToLeave,
    /// "Сохраняем изменения" while writes are under way.
    saving,
    /// Nothing: the page stays as it is.
    stay,
};

struct WorkoutEditorSetup {
    /// An open workout is recorded, a finished one edited.
    WorkoutSession session;
    /// Finished workouts, for the previous results and the records.
    QList<WorkoutSession> history;
    bool partialHistory = false;
    /// The live workout is the shell's, so the workout can be minimised into it.
    bool sharedLive = false;
};

/// What the workout editor holds and decides. Recording, every change becomes the draft at once
/// and is written with a generation of its own; only the newest write decides whether saving
/// failed. Editing a finished workout, the changes stay here until the finish stores them.
class WorkoutEditorModel {
public:
    static constexpr auto saveFailedMessage = "Не удалось сохранить тренировку. Попробуйте ещё раз";

    /// `undo` holds the undo steps; the live workout keeps them across reopenings of the draft.
    WorkoutEditorModel(WorkoutEditorSetup setup, std::vector<WorkoutUndoEntry>& undo);

    const WorkoutSession& draft() const { return m_draft; }
    const WorkoutSession& opened() const { return m_opened; }
    const QList<WorkoutSession>& history() const { return m_history; }
    bool recording() const { return m_recording; }
    int expanded() const { return m_expanded; }
    bool focus() const { return m_focus; }
    bool finishing() const { return m_finishing; }
    bool saveFailed() const { return m_saveFailed; }
    int pendingSaves() const { return m_pending; }
    bool sourceOpen() const { return m_sourceOpen; }
    const std::vector<WorkoutUndoEntry>& undoSteps() const { return m_undo; }

    /// The exercise at `index` as the current turn sees it.
    WorkoutExercise visible(int index) const;
    /// Whether `session` is still the draft: the same value, not only an equal one.
    bool isDraft(const WorkoutSession& session) const;

    /// A reopened draft takes the live workout's focus flag, and its expanded exercise when that
    /// is one of the draft's. True when the expanded card is then brought into view.
    bool reopened(bool focus, int expanded);

    // Making changes.

    /// Makes the edit's session the draft; the generation of the write to start while recording.
    std::optional<int> commit(const WorkoutEdit& edit, std::optional<Instant> restUntil);
    /// A write has ended. True when focus mode must now be left: it cannot show a failed save.
    bool writeEnded(int generation, bool failed);
    /// Takes back the newest undo step; none while finishing or without one.
    std::optional<WorkoutUndo> undo(Instant now);
    /// The draft written again, as the retry after a failed save does.
    WorkoutEdit rewrite() const;

    void toggleExpanded(int index);
    void toggleSource() { m_sourceOpen = !m_sourceOpen; }
    /// Focus mode on or off; false when that changes nothing.
    bool setFocus(bool on);
    /// Expands the exercise the focus view moved to; false for an index out of the list.
    bool select(int index);
    void setFinishing(bool finishing) { m_finishing = finishing; }
    /// The question on leaving an edit has closed.
    void leaveQuestionClosed() { m_leaveQuestion = false; }

    // What the actions change.

    /// Stores the visible exercise at `index`; with `advance`, while recording, moves on to the
    /// next station and tells whether the set gives a record and a rest.
    WorkoutEdit replaceExercise(int index, const WorkoutExercise& visible,
                                bool advance = false) const;
    /// Marking set `row` done or open, as it stood in `tapped`, with the body weight suggested
    /// for it.
    WorkoutToggle toggleSet(int index, int row, const WorkoutExercise& tapped,
                            std::optional<double> suggested) const;
    /// A body-weight set without a weight of the body asks for a suggestion first.
    static bool needsBodyWeight(LoadKind kind, const WorkoutSet& set);
    /// The set the set dialog starts from: the row's, the last one, the last working set of the
    /// previous results on the own turn, or an empty one.
    WorkoutSet setToEdit(int index, std::optional<int> row) const;
    /// Whether sets from the set dialog move the workout on: a done working set among them, added
    /// or put in place of an open one.
    static bool dialogAdvances(const WorkoutExercise& current, std::optional<int> row,
                               const QList<WorkoutSet>& sets);
    WorkoutQuestion removeQuestion(int index, std::optional<int> row) const;
    /// Without a row the whole exercise goes, and the expansion stays on its place in the list.
    WorkoutEdit removed(int index, std::optional<int> row) const;
    /// The effort of a set; none when the sets changed since `shownSets` or the effort is the same.
    std::optional<WorkoutEdit> rated(int index, int row, const Json& shownSets,
                                     std::optional<int> rir) const;
    /// The previous results of an exercise key.
    std::optional<WorkoutExercise> previousOf(const QString& key) const;
    /// The done sets of `earlier` as open ones, in place of the sets at `index`.
    WorkoutEdit repeated(int index, const WorkoutExercise& earlier) const;
    /// The load kind may change only while no set of the exercise is done.
    bool kindChangeable(int index) const;
    std::optional<WorkoutEdit> withKind(int index, LoadKind kind) const;
    std::optional<WorkoutEdit> withMuscle(int index, std::optional<MuscleGroup> group) const;
    std::optional<WorkoutEdit> withPause(int index, std::optional<int> seconds) const;
    /// The keys already in the workout, which the picker offers no more.
    QSet<QString> presentKeys() const;
    WorkoutEdit added(const WorkoutExercise& chosen) const;
    std::optional<WorkoutEdit> renamed(const QString& title) const;
    /// The day the date picker starts on.
    QDate dateToAsk(Instant now) const;
    /// The start moved to `day` at the same time of day, never later than now.
    std::optional<WorkoutEdit> redated(QDate day, Instant now) const;
    std::optional<WorkoutEdit> withReadiness(std::optional<WorkoutReadiness> readiness) const;
    WorkoutEdit paired() const;
    bool partnerHasDoneSets() const;
    bool partnerShareable() const;
    /// The workout goes on without the partner's plan.
    WorkoutEdit alone() const;
    /// A turn change, which is no undo step; none when it changes nothing.
    std::optional<WorkoutEdit> turnTo(bool partner) const;
    /// The newest body weight of a set of the current turn.
    std::optional<double> bodyWeightInDraft() const;

    // What may happen now.

    /// The finish starts: nothing finishes or is written, and a working set is done.
    bool mayFinish() const;
    bool canFinish() const;
    bool canMinimize() const;
    bool canCloseDirectly() const;
    bool canUndo() const;
    /// The app bar offers undo on an edit of a finished workout.
    bool undoShown() const;
    /// "Сохранить изменения" of an edit: it can finish, and something changed.
    bool canSave() const;
    /// The question before a finish that leaves sets unmarked.
    std::optional<WorkoutQuestion> finishQuestion() const;
    /// The message of a failed finish, given the journal's sentence when it refused the workout.
    QString finishFailure(const std::optional<QString>& stateError) const;
    /// What a back request does; asking to leave keeps the question open until it closes.
    WorkoutBack back();

    // What the page shows.

    ExerciseCardModel card(int index, bool compact) const;
    /// The title of the app bar at that width.
    QString title(int width, qreal textScale) const;
    QString hint() const;
    /// The title of the plan the workout comes from, if it comes from one.
    std::optional<QString> sourceTitle() const;
    bool canRename() const { return !m_draft.source(); }
    bool canShare() const { return !m_draft.exercises().isEmpty(); }
    QString shareLabel() const;
    QString finishLabel() const;
    bool finishShown() const;
    bool bottomBarShown() const;

    /// Each exercise key's previous results: the latest workout that started and finished
    /// before this one began, where it had done sets.
    const std::map<QString, WorkoutExercise>& previous() const;
    /// The reviews over the same history and start, built with `previous`.
    const WorkoutReview* review() const;

private:
    const WorkoutSession m_opened;
    const QList<WorkoutSession> m_history;
    const bool m_partialHistory;
    const bool m_recording;
    const bool m_sharedLive;
    std::vector<WorkoutUndoEntry>& m_undo;

    WorkoutSession m_draft;
    int m_expanded = -1;
    bool m_focus = false;
    bool m_finishing = false;
    bool m_saveFailed = false;
    bool m_leaveQuestion = false;
    bool m_sourceOpen = false;
    int m_pending = 0;
    int m_saveGeneration = 0;

    /// Both follow the start of the draft, the one thing of it they depend on.
    mutable std::optional<Instant> m_previousStart;
    mutable std::map<QString, WorkoutExercise> m_previous;
    mutable std::optional<WorkoutReview> m_review;
};

} // namespace veltram
