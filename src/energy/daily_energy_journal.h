#pragma once

// The store of the energy diary: one record per calendar day with entries and one for the energy
// profile, in the scoped encrypted store.

#include "energy/daily_energy.h"
#include "engine/runtime/task.h"
#include "platform/secure_store.h"

#include <QDate>

#include <map>
#include <memory>

namespace veltram {

/// A failure of the journal, with the sentence to show.
class EnergyJournalException : public Error {
public:
    using Error::Error;

    /// The store could not be opened, read or written.
    static EnergyJournalException unavailable();
    /// A stored value cannot be read; it stays as it is.
    static EnergyJournalException unreadable();

    /// Whether a stored value cannot be read, so that setting it aside lets the journal go on.
    bool damaged() const { return m_damaged; }

private:
    bool m_damaged = false;
};

/// The stored day is no longer the one the caller started from; nothing was written.
class EnergyDayChanged : public EnergyJournalException {
public:
    EnergyDayChanged();
};

/// The text records behind the journal, named before scoping.
class EnergyJournalStorage {
public:
    using Listing = platform::SecureStore::Listing;

    virtual ~EnergyJournalStorage() = default;

    virtual Task<std::optional<QString>> read(QString key) = 0;
    virtual Task<> write(QString key, QString text) = 0;
    virtual Task<> remove(QString key) = 0;
    /// Moves the record as it is stored, one that cannot be opened too, under `target`.
    virtual Task<> rename(QString key, QString target) = 0;
    /// The journal's own records (its days and its profile), by key.
    virtual Task<Listing> list() = 0;
};

/// The energy records that personal sync carries: the canonical text of each record with entries,
/// by its key before scoping.
using EnergyRecords = std::map<QString, QString>;

/// The energy diary's days and profile.
///
/// The application has one, `platform::service<DailyEnergyJournal>()`, over the scoped encrypted
/// store; a test installs a fresh one with `platform::ScopedService<DailyEnergyJournal>`. The
/// operations of every instance run one after another on one chain of the process, each under
/// the record scope of its call and the record lock "daily-energy-journal" of that scope, which
/// personal sync takes as well. A failure of the storage is "Не удалось открыть защищённое
/// хранилище дневника. Попробуйте ещё раз", a stored value that cannot be read (its text, or its
/// sealed record) blocks whatever needs it and is never written over, until the user sets it
/// aside. The operations take the lock themselves: one called while
/// the lock is held by its caller fails.
class DailyEnergyJournal {
public:
    static constexpr auto recordLock = "daily-energy-journal";
    static constexpr auto profileKey = "veltram.energy.v1.profile";
    static constexpr auto dayKeyPrefix = "veltram.energy.v1.day.";

    /// Over the scoped encrypted store.
    DailyEnergyJournal();
    explicit DailyEnergyJournal(std::shared_ptr<EnergyJournalStorage> storage);
    ~DailyEnergyJournal();
    Q_DISABLE_COPY_MOVE(DailyEnergyJournal)

    static std::shared_ptr<DailyEnergyJournal> createDefault();

    /// The stored days from `from` to `to`, both included, in date order; dates without a record
    /// are skipped, and none at all when `to` lies before `from`. One record that cannot be read
    /// fails the whole call.
    Task<QList<EnergyDay>> readDays(QDate from, QDate to);
    Task<std::optional<EnergyDay>> readDay(QDate date);
    Task<std::optional<EnergyProfile>> readProfile();

    /// Stores `next` in place of `previous`, the version the caller read or made for that day,
    /// when the store still holds it: records compare by their canonical text, and a day without
    /// entries as no record. A day without entries is removed, never written. Otherwise fails
    /// with EnergyDayChanged; an invalid day fails with its ArgumentError before anything runs.
    Task<> replaceDay(EnergyDay previous, EnergyDay next);
    /// Fails over a stored profile that cannot be read, which stays as it is.
    Task<> saveProfile(EnergyProfile profile);

    /// Every record of the scope, for personal sync. One that cannot be read fails the call.
    /// Shared, since years of days take long to copy; the last holder lets go of them on a worker.
    Task<std::shared_ptr<const EnergyRecords>> syncRecords();
    /// Establishes `after` where the journal holds exactly `before` (as `syncRecords` gives it),
    /// else fails with EnergyDayChanged. Each record of `after` must be the text of a valid
    /// record under its key, else a FormatError before anything runs; it is stored in its
    /// canonical text, and a day without entries as no record.
    Task<> applySynced(EnergyRecords before, EnergyRecords after);

    /// At the user's wish, moves every record of the journal that cannot be read out of its way:
    /// under "veltram.energy.v1.aside.", the rest of its key, a dot and 16 random digits, a text
    /// as it was and a sealed record that cannot be opened unopened. The keys they stay under,
    /// without the scope; none when everything reads.
    Task<QStringList> setAsideDamaged();

    /// "veltram.energy.v1.day." and the ISO date.
    static QString dayKey(QDate date);
    /// The date of a day's key, if it is one.
    static std::optional<QDate> dateOfKey(const QString& key);
    /// {"version":1,"data":...} in the canonical text.
    static QString encodeRecord(const Json& data);

    /// What the operations of an instance share; they hold it until they end.
    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace veltram
