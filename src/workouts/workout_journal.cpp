#include "workouts/workout_journal.h"

#include "data/calendar_dates.h"
#include "platform/clock.h"
#include "workouts/workout_files.h"
#include "workouts/workout_rules.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <string_view>

namespace veltram {

struct WorkoutJournal::State {
    /// The chain of pending operations.
    engine::SerialQueue tail;
    engine::ValueNotifier<int> draftChanged;
    /// What a deleted draft kept beside its workout, for its undo.
    struct Deleted {
        bool backdated = false;
        std::optional<Json> followUp;
    };
    /// The deleted drafts, by the identity of the value that was deleted.
    std::map<std::weak_ptr<const void>, Deleted, std::owner_less<>> undoDeleted;

    /// What the finished workouts' files of one folder, the one read last, decoded to, each with
    /// the stamp its file had before it was read. A file with the same stamp is not read again:
    /// a write by another copy of the application gives its file another one.
    struct Decoded {
        QString folder;
        std::map<QString, std::pair<platform::FileStamp, WorkoutSession>> files;
    };
    /// Replaced whole and never changed, so that workers read it while the UI thread goes on.
    std::shared_ptr<const Decoded> decoded = std::make_shared<const Decoded>();
    /// The record files of one folder as they were listed and stamped, with the time the folder
    /// had just before. Only one listed well after that time is kept: see `listRecords`.
    struct Listed {
        QString folder;
        qint64 folderModified = 0;
        QStringList names;
        QList<std::optional<platform::FileStamp>> stamps;
    };
    std::shared_ptr<const Listed> listed;
    /// The last whole history read from a kept listing of which every file was known or decoded,
    /// with that listing and what was kept of the decoded files: while the journal still holds
    /// those very ones and the folder's time is the same, a whole read gives that history again.
    struct Whole {
        std::shared_ptr<const Listed> listed;
        std::shared_ptr<const Decoded> decoded;
        int recordChanges = 0;
        WorkoutHistory history;
    };
    std::shared_ptr<const Whole> whole;
    /// The whole read on its way, which a whole read asked for meanwhile shares as long as this
    /// journal has changed no file since it began: years of workouts are decoded once, not once
    /// for each screen that opens at the same time.
    struct Reading {
        QString folder;
        int recordChanges = 0;
        int number = 0;
        Task<WorkoutHistory> history;
    };
    std::optional<Reading> reading;
    int readings = 0;
    /// The start and the end that the finished workouts' files of one folder name, as a ranged read
    /// found them, each with the stamp its file had before it was read: a file with the same stamp
    /// names the same, so its day is known without reading it. Only plainly named ones are kept.
    struct Orders {
        using Files = LearnedOrders;
        QString folder;
        Files files;
    };
    /// Replaced whole, like `decoded`. The first ranged read of a folder begins with what the
    /// folder's index holds.
    std::shared_ptr<const Orders> orders = std::make_shared<const Orders>();
    /// What the folder's index holds, as this journal read or wrote it last: a ranged read that
    /// learns otherwise writes it again.
    std::shared_ptr<const Orders> indexed;
    /// The folder's time that the index's listing had, as this journal read or wrote it last.
    std::optional<qint64> indexedListing;
    /// Grows before and after every change this journal makes to a finished workout's file; a
    /// read that began before such a change keeps nothing of what it decoded.
    int recordChanges = 0;

    void raiseDraftChanged() { draftChanged.setValue(draftChanged.value() + 1); }

    void changingRecord(const QString& name) {
        ++recordChanges;
        whole.reset();
        if (decoded->files.contains(name)) {
            Decoded rest = *decoded;
            rest.files.erase(name);
            decoded = engine::freedOnWorker(std::move(rest));
        }
        if (orders->files.contains(name)) {
            auto rest = std::make_shared<Orders>(*orders);
            rest->files.erase(name);
            orders = std::move(rest);
        }
    }
};

static_assert(std::string_view(WorkoutFiles::draftName) == WorkoutJournal::draftFileName);

namespace {

using workout_rules::isSameRecord;
using Journal = std::shared_ptr<WorkoutJournal::State>;

constexpr auto anotherDraftIsOpen = "Сначала завершите или отмените начатую тренировку";
constexpr auto anotherVersionExists = "В дневнике уже есть другая версия";
constexpr auto entryChanged = "Запись уже изменилась";
constexpr auto historyChanged = "История тренировок изменилась";

/// Runs the operation in its turn and under the lock, on the folder of the scope current now.
template <typename T, typename... Arguments>
Task<T> chained(Journal journal, Task<T> (*operation)(Journal, WorkoutFiles, Arguments...),
                Arguments... arguments) {
    const WorkoutFiles files;
    // Run once: the operation takes the arguments over, so large ones are not copied.
    const auto run = [&] { return operation(journal, files, std::move(arguments)...); };
    co_return co_await journal->tail.run([&] { return files.documents().exclusive(run); });
}

bool startsBeforeToday(const WorkoutSession& session) {
    return session.startedAt().localDate() < platform::now().localDate();
}

/// The flag lasts as long as the start, so a workout that runs past midnight is not backdated.
bool isBackdated(const WorkoutSession& session, const std::optional<StoredDraft>& stored) {
    if (stored && stored->session.startedAt() == session.startedAt())
        return stored->backdated;
    return startsBeforeToday(session);
}

Task<> writeDraft(Journal journal, WorkoutFiles files, WorkoutSession session, bool backdated,
                  std::optional<Json> followUp = std::nullopt) {
    const StoredDraft draft{session, backdated, std::move(followUp)};
    co_await files.writeDraft(draft);
    journal->raiseDraftChanged();
}

Task<> removeDraft(Journal journal, WorkoutFiles files) {
    co_await files.documents().remove(WorkoutFiles::draftName);
    journal->raiseDraftChanged();
}

Task<bool> hasRecord(const WorkoutFiles& files, const WorkoutSession& session) {
    return files.documents().exists(WorkoutFiles::recordName(session.id()));
}

/// The changes of finished workouts' files, each dropping what was decoded of the file.
Task<> writeRecordFile(Journal journal, WorkoutFiles files, WorkoutSession record) {
    const QString name = WorkoutFiles::recordName(record.id());
    journal->changingRecord(name);
    const auto changed = qScopeGuard([&] { journal->changingRecord(name); });
    co_await files.writeRecord(record);
}

Task<> removeRecordFile(Journal journal, WorkoutFiles files, QString name) {
    journal->changingRecord(name);
    const auto changed = qScopeGuard([&] { journal->changingRecord(name); });
    co_await files.documents().remove(name);
}

Task<QString> setRecordFileAside(Journal journal, WorkoutFiles files, QString name) {
    journal->changingRecord(name);
    const auto changed = qScopeGuard([&] { journal->changingRecord(name); });
    co_return co_await files.documents().setAside(name);
}

/// The stored draft. One that an interrupted finish left beside its record is removed.
Task<std::optional<StoredDraft>> current(Journal journal, WorkoutFiles files) {
    const auto draft = co_await files.readDraft();
    if (!draft)
        co_return std::nullopt;
    const auto record =
        co_await files.tryReadArchived(WorkoutFiles::recordName(draft->session.id()));
    if (!record.session)
        co_return draft;
    co_await removeDraft(journal, files);
    co_return std::nullopt;
}

Task<> storeDraft(Journal journal, WorkoutFiles files, WorkoutSession session) {
    const auto stored = co_await current(journal, files);
    if (stored && stored->session.id() != session.id())
        throw StateError(anotherDraftIsOpen);
    if (!stored) {
        if (co_await hasRecord(files, session))
            throw StateError("Тренировка уже сохранена в истории");
    }
    // The follow-up belongs to this workout, so it stays while the draft is this workout.
    std::optional<Json> followUp = stored ? stored->followUp : std::nullopt;
    co_await writeDraft(journal, files, session, isBackdated(session, stored), std::move(followUp));
}

Task<std::optional<Json>> readFollowUp(Journal journal, WorkoutFiles files, QString sessionId) {
    const auto stored = co_await current(journal, files);
    if (!stored || stored->session.id() != sessionId)
        co_return std::nullopt;
    co_return stored->followUp;
}

Task<> storeFollowUp(Journal journal, WorkoutFiles files, QString sessionId,
                     std::optional<Json> followUp) {
    const auto stored = co_await current(journal, files);
    if (!stored)
        throw StateError("Черновик этой тренировки уже удалён");
    if (stored->session.id() != sessionId)
        throw StateError(anotherDraftIsOpen);
    if (stored->followUp == followUp)
        co_return;
    co_await writeDraft(journal, files, stored->session, stored->backdated, std::move(followUp));
}

Task<WorkoutSession> finishDraft(Journal journal, WorkoutFiles files, WorkoutSession draft) {
    const QString name = WorkoutFiles::recordName(draft.id());
    const auto stored = co_await current(journal, files);
    // Whatever stands in the record's place counts, even what cannot be looked at.
    const ArchivedWorkout existing = co_await files.tryReadArchived(name);
    const bool fileExists = existing.session || existing.failure;
    if (!stored || stored->session.id() != draft.id()) {
        if (fileExists)
            co_return co_await files.readArchived(name);
        // Without a stored draft the user has deleted it, and finishing must not bring it back.
        throw StateError(stored ? anotherDraftIsOpen : "Черновик этой тренировки уже удалён");
    }

    const Instant finishedAt = isBackdated(draft, stored)
                                   ? draft.startedAt()
                                   : std::max(draft.startedAt(), platform::now());
    const WorkoutSession done = workout_rules::completed(draft, finishedAt);
    const WorkoutSession record =
        done.copyWith({.unfinishedPlan = workout_rules::planGaps(draft.exercises())});
    // A readable record would have made the draft stale, so this file is a damaged one.
    if (fileExists)
        co_await setRecordFileAside(journal, files, name);
    co_await writeRecordFile(journal, files, record);
    co_await removeDraft(journal, files);
    co_return record;
}

Task<WorkoutSession> rewriteRecord(Journal journal, WorkoutFiles files, WorkoutSession read,
                                   WorkoutSession edited) {
    if (read.id() != edited.id() || !read.finishedAt())
        throw StateError("Неизвестная завершённая тренировка");
    const WorkoutSession stored = co_await files.readArchived(WorkoutFiles::recordName(read.id()));
    if (!isSameRecord(stored, read))
        throw StateError("Тренировка уже изменилась. Откройте её заново");

    const WorkoutSession merged = stored.copyWith({
        .title = edited.title(),
        .startedAt = edited.startedAt(),
        .readiness = edited.readiness(),
        .clearReadiness = !edited.readiness(),
        .exercises = edited.exercises(),
        .paired = edited.paired(),
    });
    const auto duration = *stored.finishedAt() - stored.startedAt();
    const WorkoutSession record = workout_rules::completed(merged, edited.startedAt() + duration);
    co_await writeRecordFile(journal, files, record);
    co_return record;
}

Task<> deleteDraft(Journal journal, WorkoutFiles files, WorkoutSession session) {
    const auto stored = co_await current(journal, files);
    if (!stored || !isSameRecord(stored->session, session))
        throw StateError(entryChanged);
    co_await removeDraft(journal, files);
    std::erase_if(journal->undoDeleted, [](const auto& entry) { return entry.first.expired(); });
    journal->undoDeleted[session.identity()] = {stored->backdated, stored->followUp};
}

Task<> deleteRecord(Journal journal, WorkoutFiles files, WorkoutSession session) {
    const QString name = WorkoutFiles::recordName(session.id());
    const WorkoutSession stored = co_await files.readArchived(name);
    if (!isSameRecord(stored, session))
        throw StateError(entryChanged);
    co_await removeRecordFile(journal, files, name);
}

Task<> restoreDraft(Journal journal, WorkoutFiles files, WorkoutSession session) {
    workout_rules::validate(session);
    const bool draftExists = co_await files.documents().exists(WorkoutFiles::draftName);
    const bool recordExists = co_await hasRecord(files, session);
    if (draftExists || recordExists)
        throw StateError(anotherVersionExists);
    const auto remembered = journal->undoDeleted.find(session.identity());
    const bool known = remembered != journal->undoDeleted.end();
    const bool backdated = known ? remembered->second.backdated : startsBeforeToday(session);
    std::optional<Json> followUp = known ? remembered->second.followUp : std::nullopt;
    co_await writeDraft(journal, files, session, backdated, std::move(followUp));
    journal->undoDeleted.erase(session.identity());
}

Task<> restoreRecord(Journal journal, WorkoutFiles files, WorkoutSession session) {
    workout_rules::validateArchive(session);
    if (co_await hasRecord(files, session))
        throw StateError(anotherVersionExists);
    const auto draft = co_await files.readDraft();
    if (draft && draft->session.id() == session.id())
        throw StateError(anotherVersionExists);
    co_await writeRecordFile(journal, files, session);
}

/// `stored` holds what was read for each of `expected`, in the same order.
void checkUnchanged(const WorkoutsById& expected, const QList<ArchivedWorkout>& stored) {
    auto read = stored.begin();
    for (const auto& [id, session] : expected) {
        if (read->failure)
            std::rethrow_exception(read->failure);
        if (!read->session || !isSameRecord(*read->session, session))
            throw StateError(historyChanged);
        ++read;
    }
}

/// Checks those of `next` that are new or differ, and gives them. One that is the same record as
/// the stored one it replaces passed the same checks when the stored one was read.
QList<WorkoutSession> recordsToWrite(const WorkoutsById& expected, const WorkoutsById& next,
                                     const std::optional<StoredDraft>& draft) {
    QList<WorkoutSession> records;
    for (const auto& [id, session] : next) {
        const auto known = expected.find(id);
        if (known != expected.end() && isSameRecord(known->second, session))
            continue;
        workout_rules::validateArchive(session);
        if (draft && draft->session.id() == id)
            throw StateError("Завершите или отмените начатую тренировку");
        records.append(session);
    }
    return records;
}

/// A file that is gone since the listing counts too: whoever relies on a complete history, as
/// sync does, must not go on with one that lacks it.
WorkoutHistory historyOf(const QList<ArchivedWorkout>& records) {
    WorkoutHistory history;
    history.sessions.reserve(records.size());
    for (const ArchivedWorkout& record : records) {
        if (record.session)
            history.sessions.append(*record.session);
        else
            ++history.unreadable;
    }
    sortNewestFirst(history.sessions);
    return history;
}

/// Those of `records` that started on the local days from `first` to `last`, by the start each
/// decoded to, and those that could not be read.
WorkoutHistory historyOn(const QList<ArchivedWorkout>& records, QDate first, QDate last) {
    WorkoutHistory history;
    for (const ArchivedWorkout& record : records) {
        if (!record.session) {
            ++history.unreadable;
            continue;
        }
        const QDate day = civil(record.session->startedAt());
        if (day >= first && day <= last)
            history.sessions.append(*record.session);
    }
    sortNewestFirst(history.sessions);
    return history;
}

/// The history's files, each with its stamp and what was kept of it when its stamp is the same.
struct Listing {
    QString folder;
    int recordChanges = 0;
    /// The kept listing that the names and stamps are, when the journal keeps it.
    std::shared_ptr<const WorkoutJournal::State::Listed> listed;
    QStringList names;
    std::map<QString, platform::FileStamp> stamps;
    /// In the order of the names.
    QList<std::optional<WorkoutSession>> known;
    /// What was kept of the decoded files that `known` was taken from.
    std::shared_ptr<const WorkoutJournal::State::Decoded> decoded;
};

using Decoded = WorkoutJournal::State::Decoded;
using Orders = WorkoutJournal::State::Orders;
using Listed = WorkoutJournal::State::Listed;

/// Finds the keys of a map asked for one after another, mostly in its own order, as the names
/// that a listing taken from the index gives: each is looked for first just after the one found
/// before, which years of names find there at the cost of one comparison instead of a search.
template <typename Map>
class InOrder {
public:
    explicit InOrder(const Map& map) : m_map(map), m_next(map.begin()) {}

    typename Map::const_iterator find(const typename Map::key_type& key) {
        auto found = m_next != m_map.end() && m_next->first == key ? m_next : m_map.find(key);
        if (found != m_map.end())
            m_next = std::next(found);
        return found;
    }

private:
    const Map& m_map;
    typename Map::const_iterator m_next;
};

/// The record files and their stamps, listed anew unless the folder has not changed since the
/// last listing.
///
/// Every copy of the application writes a file by renaming a finished one into its place and
/// removes it by unlinking, and each of these gives the folder the time of the change. A listing
/// made after the folder's time was read holds every change before that time; a change after it
/// gives the folder a later time, unless it falls within the same step of the file system's clock.
/// So a listing is kept only when the clock was already past the folder's time by more than any
/// step: then an unchanged time means unchanged names and stamps, and nothing in the folder needs
/// reading. A listing of a folder changed just before is made again on the next read.
struct Stamped {
    QStringList names;
    QList<std::optional<platform::FileStamp>> stamps;
    /// The listing as the journal keeps it, when it does.
    std::shared_ptr<const Listed> kept;
};

using IndexRead = std::optional<Task<std::shared_ptr<StartsIndex>>>;

/// The folder's index, read while the folder's time settled, as the listing a journal keeps:
/// none when it names no listing of that time.
Task<std::shared_ptr<const Listed>> listedByIndex(WorkoutFiles files, QString folder,
                                                  IndexRead index) {
    if (!index)
        co_return nullptr;
    const std::shared_ptr<StartsIndex> read = co_await *index;
    if (!read->listing)
        co_return nullptr;
    // The folder's time is read by the worker that goes on to make the listing, in one turn.
    co_return co_await engine::runInBackground([&]() -> std::shared_ptr<const Listed> {
        const std::optional<platform::FolderTime> time =
            platform::folderTime(files.documents().folder());
        if (!time || time->modified != read->listing->folderModified || !time->settled())
            return nullptr;
        Listed listed{.folder = folder, .folderModified = time->modified};
        const std::size_t count = read->listing->others.size() + read->orders.size();
        listed.names.reserve(qsizetype(count));
        listed.stamps.reserve(qsizetype(count));
        // The names of both in their order, as one listing: the index holds none twice.
        auto other = read->listing->others.begin();
        for (const auto& [name, learned] : read->orders) {
            for (; other != read->listing->others.end() && other->first < name; ++other) {
                listed.names.append(other->first);
                listed.stamps.append(other->second);
            }
            listed.names.append(name);
            listed.stamps.append(learned.first);
        }
        for (; other != read->listing->others.end(); ++other) {
            listed.names.append(other->first);
            listed.stamps.append(other->second);
        }
        return std::make_shared<const Listed>(std::move(listed));
    });
}

Task<Stamped> stampedNames(Journal journal, WorkoutFiles files, QString folder, IndexRead index) {
    if (const std::shared_ptr<const Listed> listed = journal->listed;
        listed && listed->folder == folder) {
        const std::optional<platform::FolderTime> time = co_await files.folderTime();
        if (time && listed->folderModified == time->modified)
            co_return Stamped{.names = listed->names, .stamps = listed->stamps, .kept = listed};
    } else if (std::shared_ptr<const Listed> indexed =
                   co_await listedByIndex(files, folder, std::move(index))) {
        // A fresh journal: what the index says the folder held when it had this time.
        journal->listed = indexed;
        journal->whole.reset();
        co_return Stamped{.names = indexed->names, .stamps = indexed->stamps, .kept = indexed};
    }
    std::pair<QStringList, std::optional<platform::FolderTime>> timed =
        co_await files.timedRecordNames();
    QList<std::optional<platform::FileStamp>> stamps = co_await files.stamps(timed.first);
    const std::optional<platform::FolderTime>& time = timed.second;
    if (time && time->settled()) {
        journal->listed = std::make_shared<const Listed>(Listed{.folder = folder,
                                                                .folderModified = time->modified,
                                                                .names = timed.first,
                                                                .stamps = stamps});
        journal->whole.reset();
        co_return Stamped{
            .names = std::move(timed.first), .stamps = std::move(stamps), .kept = journal->listed};
    }
    journal->listed.reset();
    journal->whole.reset();
    co_return Stamped{.names = std::move(timed.first), .stamps = std::move(stamps)};
}

/// Held so that years of names, stamps and decoded workouts are freed on a worker.
Task<std::shared_ptr<const Listing>> listRecords(Journal journal, WorkoutFiles files,
                                                 IndexRead index = {}) {
    Listing listing{.folder = files.folderKey(), .recordChanges = journal->recordChanges};
    Stamped listed = co_await stampedNames(journal, files, listing.folder, std::move(index));
    listing.names = std::move(listed.names);
    listing.listed = std::move(listed.kept);
    const QList<std::optional<platform::FileStamp>> stamps = std::move(listed.stamps);
    const std::shared_ptr<const Decoded> decoded = journal->decoded;
    // A change made meanwhile may have left its file's old stamp beside what was decoded before.
    const bool usable =
        decoded->folder == listing.folder && journal->recordChanges == listing.recordChanges;
    if (usable)
        listing.decoded = decoded;
    co_await engine::runInBackground([&] {
        InOrder keptFiles(decoded->files);
        listing.known.reserve(listing.names.size());
        for (qsizetype index = 0; index < listing.names.size(); ++index) {
            const QString& name = listing.names.at(index);
            std::optional<WorkoutSession> known;
            if (const std::optional<platform::FileStamp>& stamp = stamps.at(index)) {
                // Mostly in order: then each goes in at the end, without a search.
                listing.stamps.emplace_hint(listing.stamps.end(), name, *stamp);
                const auto kept = usable ? keptFiles.find(name) : decoded->files.end();
                if (kept != decoded->files.end() && kept->second.first == *stamp)
                    known = kept->second.second;
            }
            listing.known.append(std::move(known));
        }
    });
    co_return engine::freedOnWorker(std::move(listing));
}

/// What of the expected workouts must be read to know that their files hold them, and the
/// files that go.
struct ToCheck {
    WorkoutsById expected;
    QList<std::pair<QString, WorkoutSession>> known;
    QStringList removedNames;
};

Task<> replaceRecords(Journal journal, WorkoutFiles files, WorkoutsById expected,
                      WorkoutsById next) {
    const std::shared_ptr<const Listing> held = co_await listRecords(journal, files);
    const Listing& listing = *held;
    if (listing.names.size() != std::ssize(expected))
        throw StateError(historyChanged);
    // A file whose stamp is the one it had when it was decoded holds what it decoded to, so only
    // the others are read. Years of workouts are sorted out off the UI thread.
    const ToCheck toCheck = co_await engine::runInBackground([&] {
        QHash<QString, const WorkoutSession*> decoded;
        for (qsizetype index = 0; index < listing.names.size(); ++index) {
            if (const std::optional<WorkoutSession>& known = listing.known.at(index))
                decoded.insert(listing.names.at(index), &*known);
        }
        ToCheck result;
        for (const auto& [id, session] : expected) {
            const QString name = WorkoutFiles::recordName(id);
            if (!next.contains(id))
                result.removedNames.append(name);
            const WorkoutSession* known = decoded.value(name);
            if (known && isSameRecord(*known, session))
                continue;
            result.expected.emplace(id, session);
            result.known.append({name, session});
        }
        return result;
    });
    // A stored file that holds the expected text is not decoded again.
    const QList<ArchivedWorkout> stored = co_await files.tryReadKnown(toCheck.known);
    co_await engine::runInBackground([&] { checkUnchanged(toCheck.expected, stored); });
    const auto draft = co_await files.readDraft();
    const QList<WorkoutSession> records =
        co_await engine::runInBackground([&] { return recordsToWrite(expected, next, draft); });

    for (const WorkoutSession& record : records)
        co_await writeRecordFile(journal, files, record);
    for (const QString& name : toCheck.removedNames)
        co_await removeRecordFile(journal, files, name);
    // Years of workouts take long to let go of, too.
    Task<> releasing = engine::runInBackground(
        [held = std::pair(std::move(expected), std::move(next))]() mutable { held = {}; });
    co_await releasing;
}

/// What is kept once `records` of the listed files are decoded: those of `before` and them, or
/// with `whole`, which says that `records` hold every listed file that is still known, only them.
std::shared_ptr<const Decoded> withDecoded(const std::shared_ptr<const Decoded>& before,
                                           const Listing& listing,
                                           const QList<ArchivedWorkout>& records, bool whole) {
    Decoded kept{.folder = listing.folder};
    if (!whole && before->folder == listing.folder)
        kept.files = before->files;
    for (const ArchivedWorkout& record : records) {
        const auto stamp = listing.stamps.find(record.fileName);
        if (record.session && stamp != listing.stamps.end())
            kept.files.insert_or_assign(record.fileName, std::pair(stamp->second, *record.session));
    }
    // What it replaces, years of workouts, is let go of by the UI thread.
    return engine::freedOnWorker(std::move(kept));
}

/// Keeps what `withDecoded` made, unless this journal changed one of the files since the listing.
void keep(const Journal& journal, const Listing& listing, std::shared_ptr<const Decoded> kept) {
    if (journal->recordChanges == listing.recordChanges && journal->decoded != kept) {
        journal->decoded = std::move(kept);
        // What the last whole read was made of is no longer held.
        journal->whole.reset();
    }
}

/// Keeps what the second step of a history read in two steps decoded.
Task<> keepRest(std::weak_ptr<WorkoutJournal::State> owner, std::shared_ptr<const Listing> listing,
                QList<ArchivedWorkout> records) {
    const Journal journal = owner.lock();
    if (!journal || records.isEmpty())
        co_return;
    const std::shared_ptr<const Decoded> before = journal->decoded;
    std::shared_ptr<const Decoded> kept = co_await engine::runInBackground(
        [&] { return withDecoded(before, *listing, records, false); });
    keep(journal, *listing, std::move(kept));
}

/// The first rows of a history read in two steps, and what is kept of it.
struct FirstRows {
    QList<WorkoutSession> newest;
    std::shared_ptr<const Decoded> kept;
};

/// Every listed file, read and decoded unless what it decoded to is known, and what is kept.
struct AllRecords {
    QList<ArchivedWorkout> records;
    std::shared_ptr<const Decoded> kept;
    /// The kept listing they are of, and whether every one of its files had a stamp and
    /// decoded.
    std::shared_ptr<const Listed> listed;
    bool everyOneKept = false;
};

Task<AllRecords> readAll(Journal journal, WorkoutFiles files) {
    const std::shared_ptr<const Listing> held = co_await listRecords(journal, files);
    const Listing& listing = *held;
    const QStringList unknown = co_await engine::runInBackground([&] {
        QStringList names;
        for (qsizetype index = 0; index < listing.names.size(); ++index) {
            if (!listing.known.at(index))
                names.append(listing.names.at(index));
        }
        return names;
    });
    const std::shared_ptr<const QList<ArchivedWorkout>> read =
        engine::freedOnWorker(co_await files.tryReadAll(unknown));
    const std::shared_ptr<const Decoded> before = journal->decoded;
    AllRecords all = co_await engine::runInBackground([&] {
        AllRecords done{.listed = listing.listed};
        done.records.reserve(listing.names.size());
        auto next = read->begin();
        for (qsizetype index = 0; index < listing.names.size(); ++index) {
            if (const std::optional<WorkoutSession>& known = listing.known.at(index))
                done.records.append({.fileName = listing.names.at(index), .session = known});
            else
                done.records.append(*next++);
        }
        // Every listed file known, and nothing else kept: what is kept stays as it is.
        const bool keptAsIs = unknown.isEmpty() && before == listing.decoded
                              && std::ssize(before->files) == listing.names.size();
        done.kept = keptAsIs ? before : withDecoded(before, listing, done.records, true);
        done.everyOneKept = std::ssize(listing.stamps) == listing.names.size()
                            && std::ranges::all_of(done.records, [](const ArchivedWorkout& record) {
                                   return record.session.has_value();
                               });
        return done;
    });
    keep(journal, listing, all.kept);
    co_return all;
}

Task<QList<ArchivedWorkout>> readAllRecords(Journal journal, WorkoutFiles files) {
    AllRecords all = co_await readAll(std::move(journal), std::move(files));
    co_return std::move(all.records);
}

/// How a ranged read sorts the listed files out: those it knows, those whose order it knows, on
/// the days or not, and the rest.
struct DayPick {
    QList<ArchivedWorkout> records;
    /// The orders learned before that still hold, of files that were not decoded before.
    std::vector<Orders::Files::const_iterator> learned;
    /// To be decoded: their start falls on the days, or they name none plainly.
    QStringList wanted;
    QStringList unordered;
    /// The orders of decoded files that were not learned with their stamps before.
    QList<std::pair<QString, WorkoutOrder>> decodedOrders;
};

/// The orders to begin a ranged read of the folder with: those learned in this process, or at
/// its first ranged read of the folder, those of the folder's index, which `index` reads.
Task<std::shared_ptr<const Orders>> ordersToBeginWith(Journal journal, QString folder,
                                                      IndexRead index) {
    if (index && journal->orders->folder != folder) {
        const std::shared_ptr<StartsIndex> read = co_await *index;
        if (journal->orders->folder != folder) {
            journal->orders =
                // The listing took what it needed of the index before: the orders are moved.
                std::make_shared<const Orders>(
                    Orders{.folder = folder, .files = std::move(read->orders)});
            journal->indexed = journal->orders;
            journal->indexedListing =
                read->listing ? std::optional(read->listing->folderModified) : std::nullopt;
        }
    }
    co_return journal->orders;
}

/// The writes of one folder's index by every journal of this process: one after another, in the
/// order they were asked for, and one that a later one follows is left out. Journals come and go
/// (a fresh start may make several), and a write asked for first must not land last, over what a
/// later read learned.
struct IndexWrites {
    engine::SerialQueue queue;
    quint64 asked = 0;
};

/// Touched on the UI thread alone, as the journals are.
std::shared_ptr<IndexWrites> indexWritesOf(const QString& folder) {
    static std::map<QString, std::weak_ptr<IndexWrites>> folders;
    std::erase_if(folders, [](const auto& entry) { return entry.second.expired(); });
    std::shared_ptr<IndexWrites> writes = folders[folder].lock();
    if (!writes) {
        writes = std::make_shared<IndexWrites>();
        folders[folder] = writes;
    }
    return writes;
}

/// The listing that the orders were learned from, as the index names it: none unless the journal
/// keeps it, and every order holds in it.
std::optional<IndexedListing> indexedListingOf(const Listed& listed, const LearnedOrders& orders) {
    IndexedListing indexed{.folderModified = listed.folderModified};
    qsizetype ordered = 0;
    for (qsizetype index = 0; index < listed.names.size(); ++index) {
        const QString& name = listed.names.at(index);
        const std::optional<platform::FileStamp>& stamp = listed.stamps.at(index);
        if (const auto learned = orders.find(name); learned != orders.end()) {
            if (!stamp || learned->second.first != *stamp)
                return std::nullopt;
            ++ordered;
        } else {
            indexed.others.insert_or_assign(name, stamp);
        }
    }
    if (ordered != qsizetype(orders.size()))
        return std::nullopt;
    return indexed;
}

/// Writes what was learned to the folder's index, with the kept listing it was learned from,
/// unless the index holds that already.
void storeOrders(const Journal& journal, const WorkoutFiles& files,
                 std::shared_ptr<const Orders> learned, std::shared_ptr<const Listed> listed,
                 bool indexHoldsThem) {
    const std::optional<qint64> listedTime =
        listed ? std::optional(listed->folderModified) : std::nullopt;
    if (indexHoldsThem && (!listed || journal->indexedListing == listedTime))
        return;
    journal->indexed = learned;
    journal->indexedListing = listedTime;
    const std::shared_ptr<IndexWrites> writes = indexWritesOf(files.folderKey());
    const quint64 turn = ++writes->asked;
    spawn(writes->queue.run([files, learned, listed, writes, turn]() -> Task<> {
        // What a later read learned is written after this: the index would only be replaced.
        if (turn != writes->asked)
            co_return;
        std::optional<IndexedListing> listing;
        if (listed)
            listing = co_await engine::runInBackground(
                [&] { return indexedListingOf(*listed, learned->files); });
        co_await files.writeOrdersIndex(
            std::shared_ptr<const LearnedOrders>(learned, &learned->files), std::move(listing));
    }));
}

Task<bool> draftIsDamaged(const WorkoutFiles& files) {
    try {
        co_await files.readDraft();
    } catch (const Error&) {
        co_return true;
    }
    co_return false;
}

Task<QStringList> findDamaged(Journal journal, WorkoutFiles files) {
    QStringList damaged;
    if (co_await draftIsDamaged(files))
        damaged.append(WorkoutFiles::draftName);
    const QList<ArchivedWorkout> records = co_await readAllRecords(journal, files);
    for (const ArchivedWorkout& record : records) {
        if (record.failure)
            damaged.append(record.fileName);
    }
    co_return damaged;
}

/// Only what still cannot be read moves: a file mended meanwhile stays where it is.
Task<bool> stillDamaged(WorkoutFiles files, QString name) {
    if (name == WorkoutFiles::draftName)
        co_return co_await draftIsDamaged(files);
    if (!WorkoutFiles::isRecordName(name))
        co_return false;
    const ArchivedWorkout record = co_await files.tryReadArchived(name);
    co_return record.failure != nullptr;
}

Task<QStringList> setAsideDamaged(Journal journal, WorkoutFiles files, QStringList chosen) {
    QStringList asideNames;
    chosen.removeDuplicates();
    for (const QString& name : chosen) {
        if (!co_await stillDamaged(files, name))
            continue;
        asideNames.append(co_await setRecordFileAside(journal, files, name));
        if (name == WorkoutFiles::draftName)
            journal->raiseDraftChanged();
    }
    co_return asideNames;
}

} // namespace

WorkoutJournal::WorkoutJournal() : m_state(std::make_shared<State>()) {}

WorkoutJournal::~WorkoutJournal() = default;

std::shared_ptr<WorkoutJournal> WorkoutJournal::createDefault() {
    return std::make_shared<WorkoutJournal>();
}

Task<std::optional<WorkoutSession>> WorkoutJournal::draft() {
    const auto stored = co_await chained(m_state, current);
    co_return stored ? std::optional(stored->session) : std::nullopt;
}

engine::ValueNotifier<int>& WorkoutJournal::draftChanged() {
    return m_state->draftChanged;
}

Task<> WorkoutJournal::saveDraft(WorkoutSession session) {
    if (session.finishedAt())
        throw StateError("Тренировка уже завершена");
    workout_rules::validate(session);
    co_await chained(m_state, storeDraft, session);
}

Task<std::optional<Json>> WorkoutJournal::followUp(QString sessionId) {
    return chained(m_state, readFollowUp, sessionId);
}

Task<> WorkoutJournal::keepFollowUp(QString sessionId, std::optional<Json> followUp) {
    return chained(m_state, storeFollowUp, sessionId, followUp);
}

Task<WorkoutSession> WorkoutJournal::finish(WorkoutSession draft) {
    return chained(m_state, finishDraft, draft);
}

Task<WorkoutSession> WorkoutJournal::updateCompleted(WorkoutSession read, WorkoutSession edited) {
    return chained(m_state, rewriteRecord, read, edited);
}

namespace {

/// The journal holds what a whole read was made of: its names, its files' stamps and what they
/// decoded to are the same, and it has changed no record since.
bool holdsWhatWasRead(const WorkoutJournal::State& journal,
                      const WorkoutJournal::State::Whole& whole) {
    return journal.listed == whole.listed && journal.decoded == whole.decoded
           && journal.recordChanges == whole.recordChanges;
}

/// Every finished workout read anew, as `readHistory` gives it; the `number`th whole read.
Task<WorkoutHistory> readWholeHistory(Journal journal, WorkoutFiles files, int number) {
    const int recordChanges = journal->recordChanges;
    const std::shared_ptr<const AllRecords> all =
        engine::freedOnWorker(co_await readAll(journal, files));
    WorkoutHistory history =
        co_await engine::runInBackground([&] { return historyOf(all->records); });
    WorkoutJournal::State::Whole whole{.listed = all->listed,
                                       .decoded = all->kept,
                                       .recordChanges = recordChanges,
                                       .history = history};
    if (all->everyOneKept && all->listed && holdsWhatWasRead(*journal, whole))
        journal->whole = engine::freedOnWorker(std::move(whole));
    // Ended: a read asked for from now on reads, or takes the whole history kept.
    if (journal->reading && journal->reading->number == number)
        journal->reading.reset();
    co_return history;
}

} // namespace

Task<WorkoutHistory> WorkoutJournal::readHistory() {
    const WorkoutFiles files;
    const Journal journal = m_state;
    // The journal holds what the last whole read was made of, and the folder has the time it had:
    // so is the history the same.
    if (const std::shared_ptr<const State::Whole> whole = journal->whole;
        whole && whole->listed->folder == files.folderKey() && holdsWhatWasRead(*journal, *whole)) {
        const std::optional<platform::FolderTime> time = co_await files.folderTime();
        if (time && whole->listed->folderModified == time->modified
            && holdsWhatWasRead(*journal, *whole))
            co_return whole->history;
    }
    if (const std::optional<State::Reading>& reading = journal->reading;
        reading && reading->folder == files.folderKey()
        && reading->recordChanges == journal->recordChanges && !reading->history.isDone()) {
        Task<WorkoutHistory> shared = reading->history;
        WorkoutHistory history = co_await shared;
        co_return history;
    }
    const int number = ++journal->readings;
    Task<WorkoutHistory> reading = readWholeHistory(journal, files, number);
    if (!reading.isDone())
        journal->reading = State::Reading{.folder = files.folderKey(),
                                          .recordChanges = journal->recordChanges,
                                          .number = number,
                                          .history = reading};
    WorkoutHistory history = co_await reading;
    co_return history;
}

Task<HistoryStart> WorkoutJournal::readHistoryStart(int count) {
    const WorkoutFiles files;
    // Read while the folder is listed: a fresh start learns the files' orders from it, and reads
    // only the newest files before the first rows, the rest behind them.
    IndexRead index;
    if (m_state->orders->folder != files.folderKey())
        index = files.readOrdersIndex();
    const std::shared_ptr<const Listing> listing = co_await listRecords(m_state, files, index);
    const std::shared_ptr<const Orders> orders =
        co_await ordersToBeginWith(m_state, listing->folder, std::move(index));
    const bool ordersUsable =
        orders->folder == listing->folder && m_state->recordChanges == listing->recordChanges;
    // Years of listed files are sorted out on workers, and what is left of them is freed there.
    PendingWorkouts pending;
    struct Sorted {
        qsizetype unknown = 0;
        QStringList toRead;
        /// Not read yet: the index tells their orders.
        QList<RecordText> ordered;
    };
    const Sorted sorted = co_await engine::runInBackground([&] {
        Sorted sorting;
        InOrder stamps(listing->stamps);
        InOrder ordered(orders->files);
        for (qsizetype index = 0; index < listing->names.size(); ++index) {
            const QString& name = listing->names.at(index);
            if (const std::optional<WorkoutSession>& known = listing->known.at(index)) {
                pending.decoded.append({.fileName = name, .session = known});
                continue;
            }
            ++sorting.unknown;
            const auto stamp = stamps.find(name);
            const auto learned = ordersUsable && stamp != listing->stamps.end()
                                     ? ordered.find(name)
                                     : orders->files.end();
            if (learned != orders->files.end() && learned->second.first == stamp->second)
                sorting.ordered.append({.fileName = name, .order = learned->second.second});
            else
                sorting.toRead.append(name);
        }
        return sorting;
    });
    QList<RecordText> texts = co_await files.readTexts(sorted.toRead);

    // What names no start plainly is decoded now, so that it finds its place.
    QList<RecordText> placed;
    QList<RecordText> unplaced;
    QSet<QString> unread;
    co_await engine::runInBackground([&] {
        QList<RecordText> read = std::move(texts);
        for (RecordText& text : read)
            (text.order ? placed : unplaced).append(std::move(text));
        for (const RecordText& text : sorted.ordered)
            unread.insert(text.fileName);
        placed.append(sorted.ordered);
        std::ranges::stable_sort(placed, std::greater(),
                                 [](const RecordText& text) { return *text.order; });
    });
    pending.decoded.append(co_await WorkoutFiles::decodeAll(unplaced));

    // The newest files are decoded until `count` workouts that are known come before the next of
    // them: a damaged one makes room for the next.
    const auto newerThan = [&pending](const WorkoutOrder& order) {
        return std::ranges::count_if(pending.decoded, [&order](const ArchivedWorkout& read) {
            return read.session && orderOf(*read.session) > order;
        });
    };
    qsizetype taken = 0;
    while (taken < placed.size()) {
        const qsizetype newer =
            co_await engine::runInBackground([&] { return newerThan(*placed.at(taken).order); });
        if (newer >= count)
            break;
        const qsizetype more = std::min<qsizetype>(count - newer, placed.size() - taken);
        QList<RecordText> next = placed.mid(taken, more);
        QStringList names;
        for (const RecordText& text : next) {
            if (unread.contains(text.fileName))
                names.append(text.fileName);
        }
        if (!names.isEmpty()) {
            QList<RecordText> read = co_await files.readTexts(names);
            auto from = read.begin();
            for (RecordText& text : next) {
                if (unread.remove(text.fileName))
                    text = std::move(*from++);
            }
        }
        pending.decoded.append(co_await WorkoutFiles::decodeAll(std::move(next)));
        taken += more;
    }
    pending.keep = [journal = std::weak_ptr(m_state), listing](QList<ArchivedWorkout> records) {
        return keepRest(journal, listing, std::move(records));
    };
    pending.read = [files](QStringList names) { return files.readTexts(std::move(names)); };

    const std::shared_ptr<const Decoded> before = m_state->decoded;
    // Every listed file known, and as many as were kept: what was kept is what is kept.
    const bool unchanged = sorted.unknown == 0 && before->folder == listing->folder
                           && std::ssize(before->files) == listing->names.size();
    FirstRows first = co_await engine::runInBackground([&] {
        for (qsizetype at = taken; at < placed.size(); ++at) {
            if (unread.contains(placed.at(at).fileName))
                pending.unread.append(placed.at(at).fileName);
            else
                pending.texts.append(std::move(placed[at]));
        }
        FirstRows rows{.kept = unchanged ? before
                                         : withDecoded(before, *listing, pending.decoded, true)};
        for (const ArchivedWorkout& read : pending.decoded) {
            if (read.session)
                rows.newest.append(*read.session);
        }
        const qsizetype shown = std::min<qsizetype>(count, rows.newest.size());
        std::ranges::partial_sort(rows.newest, rows.newest.begin() + shown, std::greater(),
                                  orderOf);
        rows.newest.erase(rows.newest.begin() + shown, rows.newest.end());
        return rows;
    });
    keep(m_state, *listing, std::move(first.kept));
    co_return HistoryStart{.newest = std::move(first.newest),
                           .rest = engine::freedOnWorker(std::move(pending))};
}

Task<WorkoutHistory> WorkoutJournal::readHistoryRest(HistoryStart start) {
    const std::shared_ptr<const PendingWorkouts> pending = start.rest;
    QList<RecordText> texts = pending->texts;
    if (!pending->unread.isEmpty()) {
        const Task<QList<RecordText>> reading = pending->read(pending->unread);
        const QList<RecordText> read = co_await reading;
        texts.append(read);
    }
    const std::shared_ptr<const QList<ArchivedWorkout>> rest =
        engine::freedOnWorker(co_await WorkoutFiles::decodeAll(std::move(texts)));
    if (pending->keep) {
        const Task<> keeping = pending->keep(*rest);
        co_await keeping;
    }
    co_return co_await engine::runInBackground([&] {
        QList<ArchivedWorkout> records = pending->decoded;
        records.append(*rest);
        return historyOf(records);
    });
}

Task<WorkoutHistory> WorkoutJournal::readDays(QDate first, QDate last) {
    const WorkoutFiles files;
    // Read while the folder is listed.
    IndexRead index;
    if (m_state->orders->folder != files.folderKey())
        index = files.readOrdersIndex();
    const std::shared_ptr<const Listing> held = co_await listRecords(m_state, files, index);
    const Listing& listing = *held;
    const std::shared_ptr<const Orders> orders =
        co_await ordersToBeginWith(m_state, listing.folder, std::move(index));
    const bool ordersUsable =
        orders->folder == listing.folder && m_state->recordChanges == listing.recordChanges;
    // A start two days off the days' midnights is off the days, whatever the changes of summer
    // time: only the others need the local day, which costs a look into the time zone each.
    const Instant surelyAfter = localMidnight(first) - std::chrono::hours(48);
    const Instant surelyBefore = localMidnight(last.addDays(1)) + std::chrono::hours(48);
    const auto onTheDays = [first, last, surelyAfter,
                            surelyBefore](const std::optional<WorkoutOrder>& order) {
        if (!order)
            return true;
        if (order->first < surelyAfter || order->first >= surelyBefore)
            return false;
        const QDate day = civil(order->first);
        return day >= first && day <= last;
    };
    // What was decoded is known; a file whose stamp is the one its order was learned with names
    // that order still; the others' orders are read from their starts.
    DayPick pick = co_await engine::runInBackground([&] {
        DayPick picked;
        picked.learned.reserve(orders->files.size());
        InOrder stamps(listing.stamps);
        InOrder ordered(orders->files);
        for (qsizetype index = 0; index < listing.names.size(); ++index) {
            const QString& name = listing.names.at(index);
            const auto stamp = stamps.find(name);
            const auto learned = ordersUsable && stamp != listing.stamps.end()
                                     ? ordered.find(name)
                                     : orders->files.end();
            const bool holds =
                learned != orders->files.end() && learned->second.first == stamp->second;
            if (holds)
                picked.learned.push_back(learned);
            if (const std::optional<WorkoutSession>& known = listing.known.at(index)) {
                // Years of decoded workouts are sorted out by their starts here, so that only
                // those near the days cost a look into the time zone.
                if (onTheDays(orderOf(*known)))
                    picked.records.append({.fileName = name, .session = known});
                if (!holds && stamp != listing.stamps.end())
                    picked.decodedOrders.append({name, orderOf(*known)});
            } else if (!holds)
                picked.unordered.append(name);
            else if (onTheDays(learned->second.second))
                picked.wanted.append(name);
        }
        return picked;
    });
    const QList<std::optional<WorkoutOrder>> read = co_await files.readOrders(pick.unordered);
    // What names no start plainly, or could not be read, is decoded: it finds its day or counts.
    // The orders learned before stay as they are while every one of them still holds.
    // A decoded file's order is the start and the end it decoded to.
    const std::shared_ptr<const Orders> indexed = m_state->indexed;
    const auto [learned, indexHoldsThem] = co_await engine::runInBackground([&] {
        const auto indexHolds = [&](const std::shared_ptr<const Orders>& kept) {
            return indexed && indexed->folder == kept->folder
                   && (indexed == kept || indexed->files == kept->files);
        };
        if (ordersUsable && pick.unordered.isEmpty() && pick.decodedOrders.isEmpty()
            && std::ssize(pick.learned) == std::ssize(orders->files))
            return std::pair(orders, indexHolds(orders));
        auto kept = std::make_shared<Orders>(Orders{.folder = listing.folder});
        for (const auto& still : pick.learned)
            kept->files.insert(*still);
        for (const auto& [name, order] : pick.decodedOrders)
            kept->files.insert_or_assign(name, std::pair(listing.stamps.at(name), order));
        for (qsizetype index = 0; index < pick.unordered.size(); ++index) {
            const QString& name = pick.unordered.at(index);
            const std::optional<WorkoutOrder>& order = read.at(index);
            if (onTheDays(order))
                pick.wanted.append(name);
            const auto stamp = listing.stamps.find(name);
            if (order && stamp != listing.stamps.end())
                kept->files.insert_or_assign(name, std::pair(stamp->second, *order));
        }
        const std::shared_ptr<const Orders> done = std::move(kept);
        return std::pair(done, indexHolds(done));
    });
    const QList<ArchivedWorkout> decoded =
        co_await files.tryReadAll(pick.wanted, WorkoutFiles::Readers::awaited);

    // Nothing decoded anew adds nothing to what is kept of the same folder.
    const std::shared_ptr<const Decoded> before = m_state->decoded;
    if (!decoded.isEmpty() || before->folder != listing.folder) {
        std::shared_ptr<const Decoded> kept = co_await engine::runInBackground(
            [&] { return withDecoded(before, listing, decoded, false); });
        keep(m_state, listing, std::move(kept));
    }
    if (m_state->recordChanges == listing.recordChanges) {
        m_state->orders = learned;
        storeOrders(m_state, files, learned, listing.listed, indexHoldsThem);
    }
    co_return co_await engine::runInBackground([&] {
        pick.records.append(decoded);
        return historyOn(pick.records, first, last);
    });
}

Task<> WorkoutJournal::deleteEntry(WorkoutSession session) {
    return chained(m_state, session.finishedAt() ? deleteRecord : deleteDraft, session);
}

Task<> WorkoutJournal::restoreEntry(WorkoutSession session) {
    return chained(m_state, session.finishedAt() ? restoreRecord : restoreDraft, session);
}

Task<> WorkoutJournal::applySynced(WorkoutsById expected, WorkoutsById next) {
    return chained(m_state, replaceRecords, std::move(expected), std::move(next));
}

void WorkoutJournal::validateArchive(const WorkoutSession& session) {
    workout_rules::validateArchive(session);
}

Task<QStringList> WorkoutJournal::damagedFiles() {
    return chained(m_state, findDamaged);
}

Task<QStringList> WorkoutJournal::removeDamaged(QStringList fileNames) {
    return chained(m_state, setAsideDamaged, std::move(fileNames));
}

} // namespace veltram
