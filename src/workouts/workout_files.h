#pragma once

#include "data/journal_documents_native.h"
#include "workouts/workout_models.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>

namespace veltram {

struct StoredDraft {
    WorkoutSession session;
    /// It records a workout of an earlier day rather than one in progress.
    bool backdated = false;
    /// What the feature that started the workout keeps beside it, to complete its finish after a
    /// restart; none in drafts written before it existed. Never a secret.
    std::optional<Json> followUp;
};

/// The outcome of reading a finished workout's file. With neither a session nor a failure, there
/// is no such file.
struct ArchivedWorkout {
    QString fileName;
    std::optional<WorkoutSession> session;
    std::exception_ptr failure;
};

/// How the history orders workouts: by start, then by end, newest first.
using WorkoutOrder = std::pair<Instant, std::optional<Instant>>;
WorkoutOrder orderOf(const WorkoutSession& session);
void sortNewestFirst(QList<WorkoutSession>& sessions);

/// The order that record files named, by file name, each with the stamp its file had before its
/// order was read: a file with the same stamp names the same order.
using LearnedOrders = std::map<QString, std::pair<platform::FileStamp, WorkoutOrder>>;

/// The listing of the records' folder that an index was written from: the folder's time then, long
/// settled, and the names listed beside those whose orders the index holds, each with its stamp
/// (none for what is not a regular file). While the folder keeps that time, the index's names and
/// stamps are the folder's.
struct IndexedListing {
    qint64 folderModified = 0;
    std::map<QString, std::optional<platform::FileStamp>> others;
};

/// What the folder's index holds.
struct StartsIndex {
    LearnedOrders orders;
    std::optional<IndexedListing> listing;
};

/// A finished workout's file as read, before it is decoded.
struct RecordText {
    QString fileName;
    /// None when the file was gone or could not be read.
    std::optional<QByteArray> content;
    std::exception_ptr failure;
    /// The start and the end the file names, found without decoding the whole of it: none when it
    /// names no start in the plain form the journal writes.
    std::optional<WorkoutOrder> order;
};

/// A history read in two steps: the files not decoded yet and the outcomes of those that are.
struct PendingWorkouts {
    QList<RecordText> texts;
    /// The files not read yet either, whose orders the folder's index told, and how to read them.
    QStringList unread;
    std::function<Task<QList<RecordText>>(QStringList)> read;
    QList<ArchivedWorkout> decoded;
    /// Given what the second step decoded, so that the journal keeps it.
    std::function<Task<>(QList<ArchivedWorkout>)> keep;
};

/// The workout journal's folder under the record scope that was current when this was made: the
/// names and contents of its files. Only WorkoutJournal uses it, WorkoutSyncJournal to digest
/// the files it would otherwise read whole, and the achievements page to list and stamp them for
/// the figures it keeps beside them. It must outlive its operations.
class WorkoutFiles {
public:
    static constexpr auto draftName = "draft.json";
    /// Where `readOrdersIndex` reads, within the journal's folder: no record, and no file of the
    /// journal's own. A folder of its own, so that writing the index leaves the time of the
    /// records' folder, by which a listing of it is known to hold, as it was.
    static constexpr auto ordersIndexFolder = "record-starts";
    static constexpr auto ordersIndexName = "index.json";
    /// The file of the finished workout with that id.
    static QString recordName(const QString& id);
    /// The name of some finished workout's file.
    static bool isRecordName(const QString& name);

    const JournalDocuments& documents() const { return m_documents; }

    Task<std::optional<StoredDraft>> readDraft() const;
    Task<> writeDraft(const StoredDraft& draft) const;

    /// The files of all finished workouts, and whatever else stands in the place of one.
    Task<QStringList> recordNames() const;
    /// `recordNames`, with the folder's time read just before they were listed.
    Task<std::pair<QStringList, std::optional<platform::FolderTime>>> timedRecordNames() const;
    Task<std::optional<platform::FolderTime>> folderTime() const {
        return m_documents.folderTime();
    }
    /// The stamp of each named file, in the order of the names: none for what is not a regular
    /// file.
    Task<QList<std::optional<platform::FileStamp>>> stamps(QStringList names) const;
    /// Names the folder, and so the record scope, the files are in.
    QString folderKey() const { return m_documents.pathOf(draftName); }
    /// Fails for a missing file as for a damaged one.
    Task<WorkoutSession> readArchived(QString name) const;
    Task<ArchivedWorkout> tryReadArchived(QString name) const;
    /// How many workers share a read of many files.
    enum class Readers {
        /// A few, whatever the machine: the whole history is read on many screens' refreshes.
        few,
        /// A few more on a machine of many cores, within a bound: for the files of a period,
        /// which a screen waits for.
        awaited,
    };
    /// In the order of the names, read and decoded by a few workers, each taking a share.
    Task<QList<ArchivedWorkout>> tryReadAll(QStringList names,
                                            Readers readers = Readers::few) const;
    /// Reads the files named beside each workout. One that holds exactly that workout's text,
    /// when it may be stored, gives that very workout without being decoded.
    Task<QList<ArchivedWorkout>>
    tryReadKnown(QList<std::pair<QString, WorkoutSession>> known) const;
    /// The files' contents and the order each names, in the order of the names, without decoding.
    Task<QList<RecordText>> readTexts(QStringList names) const;
    /// The order each file names, in the order of the names, as `readTexts` finds it, but read
    /// from the start of the file alone where that names it: none where the file names none
    /// plainly, or could not be read.
    Task<QList<std::optional<WorkoutOrder>>> readOrders(QStringList names) const;
    /// Decodes what `readTexts` gave, in its order, on the same few workers.
    static Task<QList<ArchivedWorkout>> decodeAll(QList<RecordText> texts);
    Task<> writeRecord(const WorkoutSession& record) const;

    /// The orders a read of the history learned before, by this copy of the application or
    /// another: empty when the index is missing, unreadable, damaged or of another form. Its
    /// entries hold only while their files keep their stamps, which the caller checks.
    Task<std::shared_ptr<StartsIndex>> readOrdersIndex() const;
    /// Replaces the index atomically, by way of a temporary file of its own, so that the writes of
    /// several copies of the application overlap: whichever comes last stays. Readable by the
    /// user alone. A failure is dropped: the index only saves reading the files' starts. It is no
    /// change of the journal: nothing is synced for it.
    /// With a listing, the orders are those of its names beside its others.
    Task<> writeOrdersIndex(std::shared_ptr<const LearnedOrders> orders,
                            std::optional<IndexedListing> listing) const;

private:
    /// The paths of `names` in the folder, made on a worker: years of them take frames to make.
    Task<QStringList> pathsOf(QStringList names) const;

    JournalDocuments m_documents{browserRecordKey("workouts-v1"), true};
};

} // namespace veltram
