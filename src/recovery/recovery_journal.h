#pragma once

#include "engine/runtime/task.h"
#include "recovery/recovery_entry.h"

#include <QStringList>

#include <memory>

namespace veltram {

/// Every check-in of a journal folder, as personal sync reads it.
struct RecoveryFolder {
    /// In the order of the folder's listing.
    QList<RecoveryEntry> entries;
    /// The ".json" files whose names are no day, left out and left as they are.
    QStringList strayFiles;
};

/// The profile's check-ins: one document per day, "2025-03-07.json", in the journal folder
/// "recovery-v1" named through the record scope.
///
/// The application has one, `platform::service<RecoveryJournal>()`; a test installs a fresh one
/// with `platform::ScopedService<RecoveryJournal>`. An operation works on the folder of the record
/// scope in force when it is requested, runs after the ones requested before it and holds the
/// folder's lock, which other copies of the application take too. A failed operation changes
/// nothing and holds up nothing after it. A document that cannot be read is a FormatError
/// "Не удалось прочитать отметку" (or the JSON reader's), a change whose premise is gone a
/// StateError; the file system's failures pass unchanged.
class RecoveryJournal {
public:
    static constexpr auto folderName = "recovery-v1";
    static constexpr auto changed = "Обновите отметку";

    RecoveryJournal();
    ~RecoveryJournal();
    Q_DISABLE_COPY_MOVE(RecoveryJournal)

    static std::shared_ptr<RecoveryJournal> createDefault();

    /// The check-ins of the days from `from` to `to`, both included, in date order; none when
    /// `from` is later. The first document of the range that cannot be read fails the whole read;
    /// one gone by the time it is read is skipped.
    Task<QList<RecoveryEntry>> readDays(QDate from, QDate to);

    /// Every check-in of the folder. A listed document gone before it is read is the StateError
    /// "Отметка изменилась".
    Task<RecoveryFolder> readAll();

    /// Stores `next` in place of `previous`, which must be what is stored for the day (none for a
    /// day without a check-in), or removes the day's check-in when `next` is none. A stored entry
    /// that differs, or a `next` of another day than `previous`, is the StateError
    /// "Обновите отметку", and nothing is written.
    Task<> replace(std::optional<RecoveryEntry> previous, std::optional<RecoveryEntry> next);

    /// The documents of days that cannot be read, and whatever stands in a document's place.
    Task<QStringList> damagedFiles();
    /// Takes those of the files that still cannot be read out of the journal, at the user's wish:
    /// they stay in the folder under the names given back, and the days read as without a
    /// check-in.
    Task<QStringList> setDamagedAside(QStringList fileNames);

    /// What an instance's operations share; they hold it until they end.
    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace veltram
