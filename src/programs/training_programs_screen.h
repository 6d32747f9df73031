#pragma once

// Choosing a training program: by goal or by muscle group, the pinned program with its next
// workout, and the author's published programs with their offline copy.

#include "engine/ui/flex.h"
#include "programs/athlete_goal_preference.h"
#include "programs/training_offline_pack.h"
#include "programs/training_progress.h"

#include <QDate>
#include <memory>

namespace veltram {

class WorkoutJournal;

struct TrainingProgramsOptions {
    /// The catalogue's reader: the service's public read, or the offline copy's alone.
    TrainingFetch fetch;
    /// Opened over the offline copy alone: no refresh, and every program reads as offline.
    bool offlineOnly = false;
    /// The day a program workout would be started for; today when none.
    std::optional<QDate> day;
    std::shared_ptr<TrainingProgressStore> progress;
};

/// The body of the programs page; the page around it belongs to the caller.
class TrainingProgramsScreen : public engine::Column {
    Q_OBJECT

public:
    explicit TrainingProgramsScreen(TrainingProgramsOptions options);

    TrainingGoal goal() const { return m_goal; }
    bool offlineShown() const { return m_offlineShown; }

private:
    struct ListState {
        bool loading = true;
        bool failed = false;
        QList<TrainingProgram> programs;
    };

    Task<> restoreGoal();
    Task<> restorePin();
    Task<> loadList();
    Task<> forgetMissingPin(QString id);
    void select(TrainingGoal goal);
    void reload();
    void open(const TrainingProgram& program);
    std::optional<TrainingProgram> pinnedProgram() const;
    void rebuild();
    void rebuildPinned();
    QWidget* publishedPart();
    QWidget* muscleEntry(const TrainingProgram& focus);

    TrainingProgramsOptions m_options;
    TrainingGoal m_goal = TrainingGoal::muscleGain;
    bool m_goalChosen = false;
    bool m_byMuscles = false;
    OfflinePack m_pack;
    bool m_offlineShown = false;
    TrainingCatalog m_catalog;
    ListState m_list;
    int m_listGeneration = 0;
    std::optional<QString> m_pinnedId;
    int m_pinRevision = 0;
    QWidget* m_offlineNotice;
    engine::Column* m_pinnedArea;
    engine::Column* m_rest;
};

/// The programs page as the shell, the useful section and the offline page open it.
/// The programs page; for a chosen day, titled "Моя программа", its workouts start and plan on it.
QWidget* buildTrainingProgramsPage(bool offlineOnly = false, std::optional<QDate> day = {});

} // namespace veltram
