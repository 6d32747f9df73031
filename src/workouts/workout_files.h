#pragma once

#include "data/journal_documents_native.h"
#include "workouts/workout_models.h"

#include <exception>

namespace veltram {

struct StoredDraft {
    WorkoutSession session;
    /// It records a workout of an earlier day rather than one in progress.
    bool backdated = false;
};

/// The outcome of reading a finished workout's file. With neither a session nor a failure, there
/// is no such file.
struct ArchivedWorkout {
    QString fileName;
    std::optional<WorkoutSession> session;
    std::exception_ptr failure;
};

/// The workout journal's folder under the record scope that was current when this was made: the
/// names and contents of its files. Only WorkoutJournal uses it. It must outlive its operations.
class WorkoutFiles {
public:
    static constexpr auto draftName = "draft.json";
    /// The file of the finished workout with that id.
    static QString recordName(const QString& id);
    /// The name of some finished workout's file.
    static bool isRecordName(const QString& name);

    const JournalDocuments& documents() const { return m_documents; }

    Task<std::optional<StoredDraft>> readDraft() const;
    Task<> writeDraft(const StoredDraft& draft) const;

    /// The files of all finished workouts, and whatever else stands in the place of one.
    Task<QStringList> recordNames() const;
    /// Fails for a missing file as for a damaged one.
    Task<WorkoutSession> readArchived(QString name) const;
    Task<ArchivedWorkout> tryReadArchived(QString name) const;
    /// In the order of the names, a few files at a time.
    Task<QList<ArchivedWorkout>> tryReadAll(QStringList names) const;
    Task<> writeRecord(const WorkoutSession& record) const;

private:
    JournalDocuments m_documents{browserRecordKey("workouts-v1"), true};
};

} // namespace veltram
