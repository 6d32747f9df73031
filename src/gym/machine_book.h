#pragma once

#include "data/journal_documents_native.h"
#include "engine/runtime/task.h"
#include "workouts/workout_models.h"

#include <utility>
#include <vector>

namespace veltram {

/// The machines of each exercise, by the exercise's base key, in the order the exercises first
/// appeared; each exercise's machines newest first.
class MachineLists {
public:
    using Entry = std::pair<QString, QList<MachineStamp>>;

    const std::vector<Entry>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.empty(); }
    /// The machines of an exercise, empty when it has none.
    QList<MachineStamp> of(const QString& baseKey) const;
    /// The exercise's list, added at the end when it has none.
    QList<MachineStamp>& listOf(const QString& baseKey);

    /// The file's form: one compact object, a member per exercise.
    static MachineLists fromJson(const Json& json);
    Json toJson() const;

private:
    std::vector<Entry> m_entries;
};

/// The machine book: for each exercise, the gym machines the athlete does it on and their
/// settings, in "machines.json" of the journal folder "gym-equipment-v1", named through the record
/// scope. It keeps nothing but its folder: every operation reads the file again. A file it cannot
/// read fails every operation and is never written over.
class MachineBook {
public:
    static constexpr auto folderName = "gym-equipment-v1";
    static constexpr auto fileName = "machines.json";

    /// The book of the record scope in force now.
    MachineBook();
    explicit MachineBook(JournalDocuments folder) : m_folder(std::move(folder)) {}

    /// The stored book and, after each exercise's stored machines, those that only the finished
    /// `sessions` recorded, newest workout first. Writes nothing.
    Task<MachineLists> load(QList<WorkoutSession> sessions) const;
    /// Saves the machine as the exercise's newest, in place of any with its id, under the
    /// folder's lock from the read to the write.
    Task<> put(QString baseKey, MachineStamp stamp) const;

    /// What the file holds now; empty without one.
    Task<MachineLists> read() const;

    /// At the user's wish, moves a file that cannot be read, or whatever stands in its place,
    /// aside as "machines.json.<random id>.damaged", so that the book starts empty. The name it
    /// stays under; none, and nothing done, when the file reads or is absent.
    Task<std::optional<QString>> setAsideDamaged() const;

private:
    JournalDocuments m_folder;
};

} // namespace veltram
