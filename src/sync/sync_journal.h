#pragma once

// How a journal that sync does not know by name joins the record map.

#include "engine/runtime/task.h"
#include "sync/sync_records.h"

#include <QStringList>

#include <memory>

namespace veltram {

/// A journal's side of personal sync: its records under keys of its own families, checked and
/// applied by the journal itself. A journal joins with one line in its feature's register
/// function, `addSyncJournal(std::make_shared<...>())`.
class SyncJournal {
public:
    virtual ~SyncJournal() = default;

    /// The family of its keys, such as "sport": every key "sport:<id>" is its.
    virtual QString family() const = 0;
    /// Part of the athlete sections, which travel only while the user has added them.
    virtual bool athlete() const { return false; }

    /// Every record of the journal in its canonical text.
    virtual Task<SyncRecordMap> read() = 0;
    /// A FormatError for the first record it could not store. The key's id has passed
    /// `isSyncId` before.
    virtual void validate(const SyncRecordMap& records) const = 0;
    /// Establishes `after` where the journal still holds `before`, comparing under its own lock;
    /// a StateError otherwise. Both hold only its records.
    virtual Task<> apply(SyncRecordMap before, SyncRecordMap after) = 0;
};

/// Adds the journal to every record map made from now on; one added before with the same family
/// gives way to it, in its place.
void addSyncJournal(std::shared_ptr<SyncJournal> journal);
/// The journals added, in the order they were.
QList<std::shared_ptr<SyncJournal>> syncJournals();
/// Removes every added journal, for tests.
void clearSyncJournals();

/// 1 to 96 ASCII letters, digits, "_" and "-": what a record key may carry as an id.
bool isSyncId(const QString& text);
/// A sport goal's id, which names its file: 32 lowercase hexadecimal digits.
bool isSyncGoalId(const QString& text);

} // namespace veltram
