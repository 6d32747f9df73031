#pragma once

// The finished workouts as sync records: one record "workout:<SHA-256 of the id>" per workout.

#include "sync/sync_journal.h"
#include "workouts/workout_journal.h"

namespace veltram {

/// The workout journal's side of personal sync. A record's value is the canonical text of the
/// workout's JSON form, and nothing but that exact text of a finished workout whose every own set
/// is done is accepted back.
class WorkoutSyncJournal final : public SyncJournal {
public:
    /// Over the application's journal, or the one given. Its files are digested from `digestFrom`
    /// bytes of them on: below that they are read whole.
    explicit WorkoutSyncJournal(WorkoutJournal* workouts = nullptr,
                                qint64 digestFrom = maxSyncBodyBytes / 2)
        : m_workouts(workouts), m_digestFrom(digestFrom) {}

    QString family() const override { return QStringLiteral("workout"); }
    /// "workout:" and 64 lowercase hexadecimal digits.
    bool owns(const QString& key) const override;
    int place() const override { return 20; }

    /// Finished workouts newest first. One unreadable workout fails it with the FormatError
    /// "Не удалось прочитать все тренировки".
    Task<SyncRecordMap> read() override;
    /// From each file's stamp, once the files have been digested: only the files that are new or
    /// changed since are read. Until their bytes come to `digestFrom`, and for a file that cannot
    /// be read, none.
    Task<std::optional<SyncDigests>> digests() override;
    /// How many files its digests were read from, over its life.
    int filesDigested() const { return m_filesDigested; }
    /// Lets go of the records the last read wrote out and of the map the check last passed; the
    /// digests stay.
    void release() override;
    /// The FormatError `syncJournalRefused` for the first bad record. A record is judged by its
    /// key and text alone, so those of the map it last passed are not decoded again.
    void validate(const SyncRecordMap& records) const override;
    /// Compares the journal with `before` even when nothing changes (the StateError
    /// `syncJournalChanged`), then hands a changed state to the journal.
    Task<> apply(SyncRecordMap before, SyncRecordMap after) override;

    QString label(const QString& key) const override;
    SyncPreview preview(const QString& key, const Json& record) const override;
    /// A record of a further family reads as a workout.
    bool previewsOtherFamilies() const override { return true; }

    /// "workout:" and the SHA-256 of the workout's id.
    static QString key(const QString& workoutId);
    /// Every record rebuilt into a workout; the first bad one fails them all (`validate`).
    static WorkoutsById decode(const SyncRecordMap& records);

private:
    using Written = SyncWritten<WorkoutSession>;

    WorkoutJournal& journal() const;
    /// `read`, with the workouts that it wrote out.
    Task<std::shared_ptr<const Written>> readWritten();

    /// The digests of the records of the files last digested, by file, with the stamp each
    /// file had before it was read. Kept beside the files too, for the next start.
    struct Digested;
    /// What was kept beside the folder's files, if it reads as `keep` wrote it.
    static Task<std::shared_ptr<const Digested>> kept(QString folder, QString path);
    static Task<> keep(std::shared_ptr<const Digested> digested, QString folder);

    WorkoutJournal* m_workouts;
    qint64 m_digestFrom;
    std::shared_ptr<const Digested> m_digested;
    /// The folder whose kept digests were looked for.
    QString m_keptLookedFor;
    /// The time of the folder last listed, once it had settled, and whether its files were
    /// digested or are read whole.
    struct Listed {
        QString folder;
        qint64 modified = 0;
        bool digested = false;
    };
    std::optional<Listed> m_listed;
    int m_filesDigested = 0;
    /// The records of the workouts the last read wrote out.
    std::shared_ptr<const Written> m_written;
    SyncCheckedRecords m_checked;
};

/// The readable fields of a workout's JSON (or of a planned workout or program day): its
/// finish, readiness and plan, then each exercise and set. A member it must read and cannot is
/// `sync_format::refuse`.
void workoutPreviewFields(const Json& workout, SyncFields& fields);

} // namespace veltram
