#pragma once

#include "data/journal_documents_native.h"
#include "day/sport_goal.h"
#include "engine/runtime/task.h"

#include <QList>

namespace veltram {

/// The sport goals of the record scope in force at each call: one file "goal-<id>.json" per goal
/// in the journal folder "sport-goals-v1", named through the record scope. Operations run one
/// after another inside the folder's lock; a save or a deletion first checks that the stored goal
/// is still the one the caller started from, so that an edit and a sync import of the same goal
/// never overwrite each other silently.
class GoalJournal {
public:
    static constexpr auto folderName = "sport-goals-v1";
    static constexpr auto changed = "Цель уже изменилась. Откройте её заново";
    static constexpr auto damaged = "Запись цели повреждена";

    /// Every goal, by due date. One unreadable goal fails the whole load, and so does a folder,
    /// a pipe or a link that leads nowhere readable under a goal's name.
    Task<QList<SportGoal>> load() const;
    /// Writes the goal, provided the stored one is `previous` (none: no such file yet).
    Task<> save(SportGoal goal, std::optional<SportGoal> previous = {}) const;
    /// Removes the goal's file, provided it still holds exactly this goal.
    Task<> remove(SportGoal goal) const;

    /// The goals' files, and whatever else stands under a goal's name, that cannot be read.
    Task<QStringList> damagedFiles() const;
    /// Sets aside those of `fileNames` that still cannot be read, each as
    /// "<name>.<random id>.damaged" in the folder, and gives the names they stay under.
    Task<QStringList> setDamagedAside(QStringList fileNames) const;

    /// "goal-<id>.json"; an ArgumentError for anything that is not a goal id.
    static QString fileName(const QString& id);
};

} // namespace veltram
