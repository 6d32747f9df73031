#pragma once

// The page of one training program: its days with their plans, the done marks, the pin, and the
// ways from a day into the diary and the calendar.

#include "engine/ui/flex.h"
#include "programs/training_plan_store.h"
#include "programs/training_programs.h"
#include "programs/training_progress.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <memory>

namespace veltram {

class WorkoutJournal;

struct TrainingProgramDetailOptions {
    TrainingProgram program;
    /// Workouts started here begin on this day, and calendar tasks are planned for it.
    QDate day;
    /// Asked at every build: whether the program was answered from the copy on the device.
    std::function<bool()> offline;
    std::shared_ptr<const TrainingCatalog> catalog;
    std::shared_ptr<TrainingProgressStore> progress;
};

class TrainingProgramDetail : public engine::Column {
    Q_OBJECT

public:
    explicit TrainingProgramDetail(TrainingProgramDetailOptions options);

    bool busy() const { return m_busy; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Loaded {
        TrainingProgram details;
        QHash<QString, TrainingDayEdit> edits;
    };

    Task<> restore();
    /// Without details, reads them from the catalogue first; the day plans are read anew always.
    Task<> load(std::optional<TrainingProgram> known);
    /// Runs an action that writes, one at a time; a failure shows in a snack bar.
    Task<> save(std::function<Task<>()> action);
    Task<> startDay(QString dayId);
    Task<> editDay(QString dayId);
    Task<> resetDay(QString dayId);
    void planInCalendar(const QString& dayId);
    /// Scrolls the day's card to the top of the page.
    void showDay(const QString& dayId);
    void rebuild();
    /// The app bar's title follows the width.
    void fitTitle();
    QWidget* programGuide(const TrainingGuide& guide);
    QWidget* marksBlock(const TrainingChecklist& checklist);
    QWidget* dayCard(const TrainingChecklist::Entry& entry,
                     const TrainingChecklist::Entry* previous);
    WorkoutSession dayWorkout(const QString& dayId, bool startOnDay) const;
    const TrainingChecklist::Entry* entryOf(const QString& dayId,
                                            const TrainingChecklist& list) const;

    TrainingProgramDetailOptions m_options;
    TrainingPlanStore m_plans;
    std::optional<Loaded> m_loaded;
    bool m_loadFailed = false;
    int m_loadGeneration = 0;
    QStringList m_done;
    bool m_pinned = false;
    bool m_marksLoaded = false;
    std::optional<QString> m_marksError;
    bool m_busy = false;
    // What the reader opened stays open when the page is built anew.
    bool m_guideOpen = false;
    QSet<QString> m_openNotes;
    /// The next-workout line last read out, so that a rebuild does not read it again.
    QString m_nextLine;
    engine::Column* m_bar;
    engine::Column* m_body;
};

} // namespace veltram
