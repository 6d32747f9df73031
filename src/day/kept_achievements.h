#pragma once

// What the achievements page counted last, kept beside the workout journal's files so that a
// fresh start draws the page's figures before it has read years of workouts again.

#include "day/achievement_book.h"
#include "engine/runtime/task.h"
#include "workouts/workout_files.h"

#include <QByteArray>

#include <memory>
#include <optional>

namespace veltram {

/// The record files of the journal's folder as they were listed and stamped.
struct RecordListing {
    /// The length of a file's key: a hash of its name and stamp.
    static constexpr qsizetype keyLength = 16;

    /// Of the files' keys in ascending order, whatever order the folder lists them in: the same
    /// digest means the same names with the same stamps.
    QByteArray digest;
    /// The folder's time read just before the listing, when it had settled then: while the
    /// folder keeps it, its names and stamps are the listed ones, as for the journal's own
    /// listing.
    std::optional<qint64> settledAt;
    /// The files listed, none when only the folder's time was read.
    QStringList names;
    /// The key of each of `names`, in their order.
    QByteArray keys;

    bool operator==(const RecordListing&) const = default;
};

/// What was kept, as read back.
struct KeptBook {
    KeptAchievements figures;
    /// The figures' stored form, which `keptForm` of a book with the same figures gives again.
    QByteArray form;
    /// The files the figures were counted from.
    RecordListing listing;
    /// The keys of those files, in ascending order; none in a file that holds none.
    std::optional<QByteArray> keys;
};

/// The stored form of a book's figures (`AchievementBook::kept`).
QByteArray keptForm(const AchievementBook& book);

/// The file `achievement-book/index.json` within the workout journal's folder of the record scope
/// current when this is made: the figures of one book with the listing of the record files it
/// was counted from. Only the user reads it, as the records. Another version's, a damaged one or
/// one with anything in doubt is not used; a failure to write it is dropped, as it only saves
/// counting before the first rows.
class AchievementsKeeper {
public:
    static constexpr auto folderName = "achievement-book";
    static constexpr auto fileName = "index.json";

    /// The record files as they are now, off the UI thread.
    Task<RecordListing> listing() const;
    /// The folder's time now, when it has settled: while the folder keeps it, no file was
    /// written or removed. A listing is taken only when it has not settled.
    Task<RecordListing> timeOrListing() const;
    /// Whether the folder still has the settled time of `listing`, and so its names and stamps.
    Task<bool> unchangedSince(RecordListing listing) const;
    /// What is kept, none when nothing is or anything of it is in doubt. Whether it holds for
    /// the files as they are is the caller's to check. Read once while the file keeps its stamp.
    Task<std::shared_ptr<const KeptBook>> read() const;
    /// The workouts of the files of `now` that those `kept` was counted from lack, when every
    /// one of those is still there with its stamp and each of the others reads: none otherwise.
    Task<std::optional<QList<WorkoutSession>>> added(std::shared_ptr<const KeptBook> kept,
                                                     RecordListing now) const;
    /// Keeps `form` as the figures of the files of `listing` (or of `timeOrListing`) in the
    /// keeper's folder, unless they have changed since it was taken.
    static Task<> keep(AchievementsKeeper keeper, QByteArray form, RecordListing listing);

private:
    WorkoutFiles m_files;
};

} // namespace veltram
