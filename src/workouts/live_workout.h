#pragma once

#include "engine/runtime/notifier.h"
#include "engine/runtime/task.h"
#include "engine/ui/navigator.h"
#include "workouts/live_workout_rules.h"
#include "workouts/workout_journal.h"
#include "workouts/workout_views.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace veltram {

/// The haptic signals of a workout, from the lightest impact to the heaviest.
enum class GymSignal { set, rest, record };

struct ResumeFinishPair {
    ResumeFinish callback;
    /// The draft the callback belongs to.
    QString sessionId;
};

/// What the application knows of the workout being recorded while the user moves around: the
/// draft as the journal or the open editor last gave it, the editor's expanded exercise, focus
/// mode and undo history, the rest between sets and the rest settings. It never writes the
/// draft. The shell owns one for its whole life; an editor without the shell makes its own.
class LiveWorkout : public engine::ChangeNotifier {
    Q_OBJECT

public:
    /// The rest settings' record, under the record scope of the moment of construction.
    static constexpr auto restRecordName = "veltram.gym.rest.v1";
    static constexpr int maxUndo = maxWorkoutUndo;
    static constexpr int defaultRestSeconds = 90;

    explicit LiveWorkout(WorkoutJournal& journal = platform::service<WorkoutJournal>());
    ~LiveWorkout() override;

    WorkoutJournal& journal() const { return m_journal; }

    /// The live workout of the root navigator of `context`, or null.
    static LiveWorkout* of(const QWidget* context);
    /// Null unbinds. The binding keeps neither side alive.
    static void bind(engine::Navigator& root, LiveWorkout* workout);

    /// Follows the journal's draft when `listen`, then reads the rest settings.
    void start(bool listen = true);
    /// Final: nothing is read, counted or notified afterwards.
    void dispose();
    bool disposed() const { return m_disposed; }

    // Draft tracking.
    /// Reads the draft again, unless an editor is attached by the time it is read.
    Task<> refresh();
    void attach(const QObject* editor, const WorkoutSession& draft, bool inShell);
    void detach(const QObject* editor);
    /// The attached editor's working copy, expanded exercise and focus flag.
    void remember(const WorkoutSession& draft, int expanded, bool focus);
    /// The editor has finished the workout.
    void finished();
    /// Reads the settings record; the private live workout of an editor does only this.
    Task<> readSettings();

    // Rest between sets.
    void beginRest(std::optional<Instant> until = std::nullopt);
    void stopRest();
    /// A second has passed, or the application came back to the foreground.
    void tick();
    /// Seconds of rest left, rounded up.
    int remaining() const;
    /// `remaining` as "1:30".
    QString countdown() const;
    /// A set was completed in the flow of the workout.
    void completedSet(const QString& exerciseName, bool record, bool rest);
    /// Applies new rest settings at once and stores them; false when they could not be stored.
    Task<bool> configure(int seconds, bool vibrate);

    /// A haptic signal when vibration is on.
    Task<> signal(GymSignal kind);

    const std::optional<WorkoutSession>& draft() const { return m_draft; }
    /// The journal's draft could not be read when it was last read.
    bool draftUnreadable() const { return m_draftUnreadable; }
    int expanded() const { return m_expanded; }
    bool focus() const { return m_focus; }
    const QObject* editor() const { return m_editor; }
    bool inShell() const { return m_inShell; }
    int seconds() const { return m_seconds; }
    bool vibrate() const { return m_vibrate; }
    std::optional<Instant> restUntil() const { return m_restUntil; }
    bool restEnded() const { return m_restEnded; }
    const std::optional<QString>& recordName() const { return m_recordName; }
    void clearRecordName() { m_recordName.reset(); }
    const QString& restKey() const { return m_restKey; }

    std::vector<WorkoutUndoEntry>& undoStack() { return m_undoStack; }
    std::optional<ResumeFinishPair>& resumeFinish() { return m_resumeFinish; }

    // Set by the shell.
    std::function<void()> showUseful;
    std::function<void()> showNews;
    std::function<engine::Navigator*()> sectionNavigator;

    /// The device's haptic feedback, by strength from 0 (light) to 2 (heavy). Desktops have
    /// none, so it does nothing unless a test or a platform sets it.
    std::function<Task<>(int strength)> haptics;

private:
    void accept(const std::optional<WorkoutSession>& session);
    void clearRest();
    void changed();
    void notifyAfterFrame();

    WorkoutJournal& m_journal;
    QString m_restKey;
    bool m_disposed = false;
    int m_refreshGeneration = 0;
    int m_settingsGeneration = 0;
    bool m_listening = false;
    std::optional<WorkoutSession> m_draft;
    bool m_draftUnreadable = false;
    std::optional<ResumeFinishPair> m_resumeFinish;
    int m_expanded = -1;
    bool m_focus = false;
    std::vector<WorkoutUndoEntry> m_undoStack;
    int m_seconds = defaultRestSeconds;
    bool m_vibrate = true;
    std::optional<Instant> m_restUntil;
    std::unique_ptr<QTimer> m_restTimer;
    bool m_restEnded = false;
    QPointer<const QObject> m_editor;
    bool m_inShell = false;
    std::optional<QString> m_recordName;
};

} // namespace veltram
