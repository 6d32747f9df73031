#pragma once

#include "body/measurement_journal.h"
#include "energy/daily_energy_journal.h"
#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "engine/ui/focus_handover.h"
#include "widgets/journal_undo.h"
#include "workouts/workout_journal.h"

#include <QDate>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace veltram {

namespace engine {
class IconButton;
} // namespace engine

struct EnergyWorkout;

/// Workouts shared by their holders and freed on a worker by the last of them.
using SharedSessions = std::shared_ptr<const QList<WorkoutSession>>;

/// "Энергия за день": the energy diary of one calendar day. Every change is stored at once as the
/// whole day, against the version the screen read; while a load or a save runs every control that
/// loads or changes data is disabled, so operations never overlap. A change of the active record
/// scope silences its saving, and its undo offers are refused.
class DailyEnergyScreen : public engine::Column {
    Q_OBJECT

public:
    /// `date` none opens today; one after today opens today, one before 2000 the first of 2000.
    /// `profile` only fills the profile form while none is stored.
    DailyEnergyScreen(std::optional<QDate> date, std::optional<EnergyProfile> profile,
                      DailyEnergyJournal& journal, MeasurementJournal& measurements,
                      WorkoutJournal& workouts);

    QDate date() const { return m_date; }
    const EnergyDay& day() const { return m_day; }
    bool loading() const { return m_loading; }
    bool busy() const { return m_loading || m_saving; }
    /// The whole workout history is being read, after the day showed from its own workouts.
    bool counting() const { return m_counting; }
    /// The measurements are being read, after the day showed with the weight it had before.
    bool measuring() const { return m_measuring; }

private:
    static QDate today();

    Task<> load(QDate date, bool refreshSources);
    /// Reads the whole history for the days the screen steps to, while the shown day is in use.
    Task<> readHistory();
    /// Lands the measurements of the `reading`th read, unless a later one started meanwhile.
    Task<> readMeasurements(int reading, Task<std::optional<QList<BodyMeasurement>>> read);
    /// Rebuilds while the day is in use: the keyboard stays where it was.
    void rebuildInUse();
    Task<> setDamagedAside();
    Task<> save(EnergyDay next, std::optional<QString> success = {});
    Task<> undo(EnergyDay saved, EnergyDay previous);
    void message(const QString& text);
    void rebuild();

    /// A part of the page, one below the other, known across builds by its name.
    struct Section {
        QString name;
        std::function<QWidget*()> make;
    };
    /// Shows the first `count` of `made`, the newly made parts of `sections`; where the others
    /// stand, those the page showed before under the same names stay until they are made too.
    void place(const std::vector<Section>& sections, const QList<QWidget*>& made);
    /// The parts below the first screenful, each made in a turn of its own, as long as the page
    /// is not built anew meanwhile.
    Task<> makeLater(int build, std::vector<Section> sections, QList<QWidget*> made);
    /// Gives the keyboard back to the control that had it before a busy build, once the page is
    /// idle and the control's part has been made; `complete` gives up on it.
    void restoreBusyFocus(bool complete);

    QList<EnergyActivity> journalActivities(const EnergyDay& day) const;
    std::optional<double> measuredWeight() const;
    std::optional<EnergySummary> summary(const EnergyDay& day) const;

    QWidget* dateBar();
    /// The parts of the shown day, from the top; the first `firstScreenful` make the first
    /// screenful.
    std::vector<Section> daySections(std::size_t& firstScreenful);
    QWidget* sourcesCard(const std::optional<EnergySummary>& summary);
    QWidget* routineCard(const std::optional<EnergySummary>& summary);
    QWidget* activitiesCard(bool hasJournal);
    QWidget* workoutsCard(const QList<EnergyWorkout>& workouts, bool hasJournal);
    QWidget* workoutTile(const EnergyWorkout& workout);
    QWidget* methodCard();

    void go(QDate date);
    Task<> pickDate();
    Task<> editIntake();
    Task<> editWeight();
    Task<> editSteps();
    Task<> editActivity(std::optional<EnergyActivityKind> fixedKind,
                        std::optional<qsizetype> index);
    Task<> editWorkout(EnergyWorkout workout);
    Task<> editProfile();
    void toggleWorkout(const QString& id);
    void share();

    DailyEnergyJournal& m_journal;
    MeasurementJournal& m_measurementJournal;
    WorkoutJournal& m_workoutJournal;
    std::optional<EnergyProfile> m_offeredProfile;
    /// Also the proof that the record scope did not change.
    JournalUndo m_undo;

    QDate m_date;
    EnergyDay m_day;
    QList<EnergyDay> m_days;
    QList<BodyMeasurement> m_measurements;
    /// The whole history, for the days the screen steps to without reading it again, once
    /// `m_historyKnown`; until then each day reads its own workouts.
    SharedSessions m_sessions = std::make_shared<const QList<WorkoutSession>>();
    bool m_historyKnown = false;
    bool m_counting = false;
    /// Grows with every read of the whole history: only the last one lands.
    int m_historyReads = 0;
    bool m_measuring = false;
    /// Grows with every read of the measurements: only the last one lands.
    int m_measurementReads = 0;
    /// Those of `m_sessions` that the shown day counts (`energySessionsOn`): what its sums scan.
    QList<WorkoutSession> m_daySessions;
    std::optional<EnergyProfile> m_profile;
    bool m_loading = true;
    bool m_saving = false;
    /// The control that had the keyboard when a busy rebuild disabled it: it gets it back once
    /// the screen is idle again.
    engine::FocusKey m_busyFocus;
    bool m_loadFailed = false;
    /// Why the day could not be read, and whether setting the damaged records aside may help.
    QString m_failure;
    bool m_damaged = false;
    bool m_weekUnavailable = false;
    bool m_profileFailed = false;
    bool m_measurementsUnavailable = false;
    bool m_workoutsUnavailable = false;

    engine::IconButton* m_refresh;
    engine::Column* m_body;
    /// What `m_body` shows, by the names of the sections.
    std::vector<std::pair<QString, QPointer<QWidget>>> m_shown;
    /// Grows with every build: the parts of an earlier one that are still to come are not made.
    int m_builds = 0;
};

} // namespace veltram
