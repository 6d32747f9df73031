#pragma once

// How a journal joins the record map: sync knows no journal by name, each feature adds its own.

#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "engine/runtime/task.h"
#include "sync/sync_format.h"
#include "sync/sync_records.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>

namespace veltram {

class AppBackend;

/// What a journal that keeps no digests gives.
Task<std::optional<SyncDigests>> noSyncDigests();

/// A journal's side of personal sync: its records under keys of its own families, checked and
/// applied by the journal itself. A journal joins with one line in its feature's register
/// function, `addSyncJournal(std::make_shared<...>())`.
class SyncJournal {
public:
    virtual ~SyncJournal() = default;

    /// The family of its keys, such as "sport": every key "sport:<id>" is its.
    virtual QString family() const = 0;
    /// Whether the key is one of its records; by default every key "<family>:…". A key no
    /// journal owns is a setting of the profile or a family this version does not handle.
    virtual bool owns(const QString& key) const { return key.startsWith(family() + u':'); }
    /// Part of the athlete sections, which travel only while the user has added them.
    virtual bool athlete() const { return false; }
    /// Where its records stand in the map, lowest first, the athlete sections after the rest;
    /// journals of one place keep the order they were added in. The order of the map is what
    /// both devices write, so a journal keeps its place once it has travelled.
    virtual int place() const { return 100; }

    /// Every record of the journal in its canonical text.
    virtual Task<SyncRecordMap> read() = 0;
    /// The digests of the records `read` would give, in its order, from what the journal keeps
    /// or can tell without writing its records out; none when it cannot, and its records are
    /// read whole. A run that only finds the map agreed or too large to send needs no more.
    virtual Task<std::optional<SyncDigests>> digests() { return noSyncDigests(); }
    /// Lets go of what it keeps of its records' texts for the next read: a run refused for its
    /// size keeps nothing of years of them.
    virtual void release() {}
    /// A FormatError for the first record it could not store. The key's id has passed
    /// `isSyncId` before.
    virtual void validate(const SyncRecordMap& records) const = 0;
    /// Establishes `after` where the journal still holds `before`, comparing under its own lock;
    /// a StateError otherwise. Both hold only its records; it is called on every apply, also when
    /// they are equal, and decides itself whether an unchanged journal is compared.
    virtual Task<> apply(SyncRecordMap before, SyncRecordMap after) = 0;

    /// The readable kind of its record under the key, which the user sees over a conflict.
    virtual QString label(const QString& key) const = 0;
    /// What one version of its record shows, from the record's JSON: an object, any other value
    /// standing as its "exercises". A record it must read and cannot is `sync_format::refuse`.
    virtual SyncPreview preview(const QString& key, const Json& record) const = 0;
    /// Whether its `preview` also words a record of a family no journal owns, which is read in
    /// the shape of its own records; the first journal that does words them all.
    virtual bool previewsOtherFamilies() const { return false; }
    /// The device's keys of its records that the merge leaves out, being older names of a cloud
    /// record of the same text (another device gave the record its key); none by default.
    virtual QSet<QString> renamedOnCloud(const SyncBase&, const SyncRecordMap&,
                                         const SyncRecordMap&) const {
        return {};
    }
};

/// The last map that a journal's check passed. An exchange checks the device's map, the cloud's
/// and the merged one, which share most of their records, and an import checks the merged one
/// again; a journal that judges a record by its key and text alone need not look again at one
/// that passed. Workers check side by side.
class SyncCheckedRecords {
public:
    /// Hands `check` the records that differ from the last map that passed (a failure of it
    /// passes on); then `records` is that map.
    void check(const SyncRecordMap& records,
               const std::function<void(const SyncRecordMap&)>& check) const;
    /// The last map that passed, which is forgotten: the next check looks at every record.
    SyncRecordMap take();

private:
    mutable QMutex m_lock;
    mutable SyncRecordMap m_passed;
};

/// The records a journal's last read wrote out of its values, each by the identity of the value
/// it was written of (`identity()`, which an immutable value keeps while anything holds it): a read
/// given the very same value again takes its key and text from here rather than writing it out,
/// and one given the very same values in the same order gives the same map. Made whole on a
/// worker, then only read.
template <typename Value>
class SyncWritten {
public:
    struct Record {
        Value value;
        QString key;
        QString text;
    };

    /// The records of `values` in their order: `write` (a value to its key and text) runs only for
    /// those that `last` did not write out. `last` is let go of here.
    template <typename Write>
    static std::shared_ptr<const SyncWritten>
    of(const QList<Value>& values, std::shared_ptr<const SyncWritten> last, Write write) {
        const std::shared_ptr<const SyncWritten> before = std::move(last);
        if (before && before->sameValues(values))
            return before;
        auto written = std::make_shared<SyncWritten>();
        for (const Value& value : values) {
            const Record* known = before ? before->find(value) : nullptr;
            Record record = known ? *known : Record{value, {}, {}};
            if (!known)
                std::tie(record.key, record.text) = write(value);
            written->m_map.insert(record.key, record.text);
            written->m_records.emplace(value.identity(), std::move(record));
        }
        written->m_values = values;
        return written;
    }

    const SyncRecordMap& map() const { return m_map; }
    /// Each value by the key it was written under.
    QHash<QString, const Value*> byKey() const {
        QHash<QString, const Value*> values;
        values.reserve(qsizetype(m_records.size()));
        for (const auto& [identity, record] : m_records)
            values.insert(record.key, &record.value);
        return values;
    }

private:
    const Record* find(const Value& value) const {
        const auto found = m_records.find(value.identity());
        return found == m_records.end() ? nullptr : &found->second;
    }

    bool sameValues(const QList<Value>& values) const {
        return std::ranges::equal(m_values, values, [](const Value& one, const Value& other) {
            return !one.identity().owner_before(other.identity())
                   && !other.identity().owner_before(one.identity());
        });
    }

    std::map<std::weak_ptr<const void>, Record, std::owner_less<>> m_records;
    QList<Value> m_values;
    SyncRecordMap m_map;
};

/// Hands the two states an apply worked out, when it found a change, to `apply` (the journal's
/// own, as `applySynced`), then lets go of them off the UI thread: years of records take long to
/// free.
template <typename Before, typename After, typename Apply>
Task<> applySyncedChange(std::optional<std::pair<Before, After>> change, Apply apply) {
    if (change) {
        Task<> applying = apply(std::move(change->first), std::move(change->second));
        co_await applying;
    }
    Task<> releasing =
        engine::runInBackground([held = std::move(change)]() mutable { held.reset(); });
    co_await releasing;
}

/// A setting of the profile that travels as the encrypted store keeps it: a scoped storage name
/// and its text, written back by compare-and-set under the lock its store takes. A setting joins
/// with one line in its feature's register function, `addSyncSetting(std::make_shared<...>())`.
class SyncSetting {
public:
    virtual ~SyncSetting() = default;

    /// Whether the scoped storage name is one of its records.
    virtual bool names(const QString& name) const = 0;
    /// Whether it words the record under the name over a conflict; by default its own only.
    virtual bool shows(const QString& name) const { return names(name); }
    /// An Error for a value its store would not read.
    virtual void validate(const QString& name, const QString& value) const = 0;
    /// The record lock its store takes for a storage name, also one it stores in another shape
    /// (as program progress); none leaves the name itself as the lock.
    virtual std::optional<QString> lock(const QString&) const { return std::nullopt; }
    /// The readable kind of the record.
    virtual QString label(const QString& name) const = 0;
    /// What one version shows, from the stored text. A record it must read and cannot is
    /// `sync_format::refuse`.
    virtual SyncPreview preview(const QString& name, const QString& text) const = 0;

    /// Whether the scoped storage name is one it keeps packed records in, which travel as records
    /// of a family of their own (as each program's done days, one record per day).
    virtual bool packsInto(const QString&) const { return false; }
    /// The records that the text under such a name stands for, in order; a FormatError for a text
    /// it cannot read.
    virtual SyncRecordMap unpack(const QString&, const QString&) const { return {}; }
    /// Whether the record key is one of its packed records.
    virtual bool packs(const QString&) const { return false; }
    /// A FormatError for a packed record it would not store.
    virtual void checkPacked(const QString&, const QString&) const {}
    /// The storage names and texts of its packed records, each checked before, in the order the
    /// records come.
    virtual SyncRecordMap pack(const SyncRecordMap&) const { return {}; }
};

/// A setting whose rules are the static functions `names`, `validate`, `label` and `preview` of
/// `Rules`, as a setting that packs nothing has them. Its feature's header names it
/// (`using LabSyncSetting = SyncSettingOf<struct LabSyncRules>;`); its source alone defines the
/// rules, includes the members (`sync/sync_rules.h`) and instantiates them
/// (`template class SyncSettingOf<LabSyncRules>;`).
template <typename Rules>
class SyncSettingOf final : public SyncSetting {
public:
    bool names(const QString& name) const override;
    void validate(const QString& name, const QString& value) const override;
    QString label(const QString& name) const override;
    SyncPreview preview(const QString& name, const QString& text) const override;
};

/// What a record that both devices changed becomes without asking the user: its text, or none
/// to delete it.
struct SyncSettled {
    std::optional<QString> text;
};

/// State a feature keeps in the device-wide part of the encrypted store under the reader's hash
/// (`readerHash`), such as where the user stopped reading: each storage entry travels as records
/// of families of its own and is packed again on the way back. A state joins with one line in its
/// feature's register function, `addSyncReaderState(std::make_shared<...>())`.
class SyncReaderState {
public:
    virtual ~SyncReaderState() = default;

    /// Whether the device-wide storage key is one of its entries for the reader with the hash.
    virtual bool stores(const QString& hash, const QString& key) const = 0;
    /// The records that the entry's text stands for, in order; a FormatError for a text it
    /// cannot read.
    virtual SyncRecordMap unpack(const QString& hash, const QString& key,
                                 const QString& text) const = 0;
    /// Whether the record key is one of its records.
    virtual bool packs(const QString& key) const = 0;
    /// A FormatError for a record it would not store; each part of the key between ":" has
    /// passed `isSyncId` before.
    virtual void check(const QString& key, const QString& value) const = 0;
    /// The storage keys and texts of its records, each checked before, in the order they come;
    /// nothing for no records.
    virtual SyncRecordMap pack(const QString& hash, const SyncRecordMap& records) const = 0;

    /// The readable kind of its record; none leaves the wording of a family no journal owns.
    virtual std::optional<QString> label(const QString&) const { return std::nullopt; }
    /// What one version of its record shows, from its text; none words it as a record of a family
    /// no journal owns. A record it must read and cannot is `sync_format::refuse`.
    virtual std::optional<SyncPreview> preview(const QString&, const QString&) const {
        return std::nullopt;
    }
    /// Its record that both devices changed, settled without asking the user (the device's place
    /// stands, two histories join); none leaves the choice to the user.
    virtual std::optional<SyncSettled> settle(const QString&, const std::optional<QString>&,
                                              const std::optional<QString>&) const {
        return std::nullopt;
    }
};

/// A reader state whose rules are the static functions `stores`, `unpack`, `packs`, `check` and
/// `pack` of `Rules`, and `label`, `preview` and `settle` where it has them (else the defaults).
/// Its feature's header names it (`using NewsSpotSyncState = SyncReaderStateOf<struct
/// NewsSpotRules>;`); its source alone defines the rules, includes the members
/// (`sync/sync_rules.h`) and instantiates them (`template class
/// SyncReaderStateOf<NewsSpotRules>;`).
template <typename Rules>
class SyncReaderStateOf final : public SyncReaderState {
public:
    bool stores(const QString& hash, const QString& key) const override;
    SyncRecordMap unpack(const QString& hash, const QString& key,
                         const QString& text) const override;
    bool packs(const QString& key) const override;
    void check(const QString& key, const QString& value) const override;
    SyncRecordMap pack(const QString& hash, const SyncRecordMap& records) const override;
    std::optional<QString> label(const QString& key) const override;
    std::optional<SyncPreview> preview(const QString& key, const QString& text) const override;
    std::optional<SyncSettled> settle(const QString& key, const std::optional<QString>& device,
                                      const std::optional<QString>& cloud) const override;
};

/// What a record of the profile that cannot be stored is refused with.
inline constexpr auto syncRecordRefused = "Неизвестный формат личной записи";
/// Throws the FormatError `syncRecordRefused`.
[[noreturn]] void refuseSyncRecord();

/// What the journals outside the athlete sections refuse a record with.
inline constexpr auto syncJournalRefused = "Не удалось проверить записи журналов";
/// What they refuse an apply with when they changed since the read.
inline constexpr auto syncJournalChanged = "Записи на этом устройстве изменились";

/// What the journals of the athlete sections refuse a record with.
inline constexpr auto syncAthleteRefused = "Проверьте данные календаря, целей и самочувствия";

/// Runs `decode`; an Error or a JSON failure in it becomes the FormatError `refused`.
template <typename Decode>
auto decodeSyncRecords(const char* refused, Decode decode) -> decltype(decode()) {
    try {
        return decode();
    } catch (const Error&) {
    } catch (const nlohmann::json::exception&) {
    }
    throw FormatError(QString::fromUtf8(refused));
}

/// Adds the journal to every record map made from now on; one added before with the same family
/// gives way to it, in its place.
void addSyncJournal(std::shared_ptr<SyncJournal> journal);
/// The journals added, by place and then in the order they were.
QList<std::shared_ptr<SyncJournal>> syncJournals();
/// The added journal whose record the key is, by what it owns or by its family; none for a
/// setting of the profile or a family no journal added.
std::shared_ptr<SyncJournal> syncJournalFor(const QString& key);
/// The added journal of the family, if any.
std::shared_ptr<SyncJournal> syncJournalOf(const QString& family);
/// Adds the setting to every record map made from now on; one added before of the same type gives
/// way to it, in its place.
void addSyncSetting(std::shared_ptr<SyncSetting> setting);
/// The settings added, in the order they were.
QList<std::shared_ptr<SyncSetting>> syncSettings();
/// The added setting that words the record under the name (`SyncSetting::shows`), if any.
std::shared_ptr<SyncSetting> syncSettingFor(const QString& name);
/// The added journal that words the records of families no journal owns, if any.
std::shared_ptr<SyncJournal> syncJournalForOtherFamilies();

/// What a feature does once a run has written the account's records into this device, such as
/// reading again what it shows from them; awaited before the run counts as current.
using SyncImportHook = std::function<Task<>(AppBackend& backend)>;
/// Adds the state to every record map made from now on; one added before of the same type gives
/// way to it, in its place.
void addSyncReaderState(std::shared_ptr<SyncReaderState> state);
/// The states added, in the order they were.
QList<std::shared_ptr<SyncReaderState>> syncReaderStates();
/// The added state whose record the key is, if any.
std::shared_ptr<SyncReaderState> syncReaderStateFor(const QString& key);

/// Adds the hook under the name; one added before under the same name gives way to it, in its
/// place.
void addSyncImportHook(const QString& name, SyncImportHook hook);
/// The hooks added, in the order they were.
QList<SyncImportHook> syncImportHooks();

/// Removes every added journal, setting, state and hook, for tests.
void clearSyncJournals();

/// The family a record key names before its first ":", or the whole key ("history").
QString syncFamilyOf(const QString& key);
/// 1 to 96 ASCII letters, digits, "_" and "-": what a record key may carry as an id.
bool isSyncId(const QString& text);
/// A sport goal's id, which names its file: 32 lowercase hexadecimal digits.
bool isSyncGoalId(const QString& text);
/// 64 lowercase hexadecimal digits, as a content digest in a record key.
bool isSyncDigest(const QString& text);
/// A decimal as JSON writes one, finite: "0.25", "-1", "2e-3"; none for anything else.
std::optional<double> syncDecimal(const QString& text);
/// The texts of a JSON array; the JsonTypeError of the member for anything else.
QStringList syncTextList(const Json& list, std::string_view member);

} // namespace veltram
