/*
 * Joins the profile's separate stores into one map of record keys and texts, and writes such a map
 * back to them. Reading starts with raw, which lists the carried storage entries; gather then
 * expands them and adds the journals' maps on a worker. Writing starts with a fresh raw: planApply
 * packs and checks everything without touching storage, and only then does apply write the
 * journals, the athlete sections and the storage entries, in that order. No method changes the
 * members, so workers run on copies of the object.
 */
#include "sync/profile_records.h"

#include "data/browser_records_native.h"
#include "data/json_members.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "platform/service.h"
#include "workspace/personal_workspace.h"

#include <algorithm>

namespace veltram {
namespace {

// Counted in UTF-16 units, as QString::size does: a key of 160 passes pack, one of 161 is refused.
constexpr qsizetype keyLimit = 160;

// Kept for keys that are well formed but that no setting, state or journal claims; a malformed key
// goes to refuseSyncRecord instead.
[[noreturn]] void failFamily() {
    throw FormatError(QStringLiteral("Обновите приложение для чтения этих записей"));
}

/// The first of the added settings or states that passes the test, if any.
template <typename Kind, typename Test>
std::shared_ptr<Kind> firstOf(const QList<std::shared_ptr<Kind>>& added, Test test) {
    // When several items pass the test, the order of the list decides.
    const auto found = std::ranges::find_if(added, [&](const auto& item) { return test(*item); });
    return found == added.end() ? nullptr : *found;
}

std::shared_ptr<SyncSetting> settingOf(const QList<std::shared_ptr<SyncSetting>>& settings,
                                       const QString& name) {
    return firstOf(settings, [&](const SyncSetting& setting) { return setting.names(name); });
}

// Looks a setting up by the storage entry it packs records into, while settingOf looks it up by a
// name of its own.
std::shared_ptr<SyncSetting> packerOf(const QList<std::shared_ptr<SyncSetting>>& settings,
                                      const QString& name) {
    return firstOf(settings, [&](const SyncSetting& setting) { return setting.packsInto(name); });
}

/// The state that keeps the device-wide storage key of the reader.
std::shared_ptr<SyncReaderState> storedBy(const QList<std::shared_ptr<SyncReaderState>>& states,
                                          const QString& hash, const QString& key) {
    return firstOf(states, [&](const SyncReaderState& state) { return state.stores(hash, key); });
}

/// What the settings and reader states pack into, gathered over the whole map.
struct Packing {
    // Settings stored under their own names go straight in; what the groups below pack into joins
    // them at the end.
    SyncRecordMap entries;
    // Records are grouped by owner first, because an owner packs all of its records in one call.
    // The pointers are borrowed from the lists of the ProfileRecords, which outlive the packing.
    QHash<const SyncSetting*, SyncRecordMap> packed;
    QHash<const SyncReaderState*, SyncRecordMap> states;
};

} // namespace

[[noreturn]] void failAthlete() {
    throw FormatError(QString::fromUtf8(syncAthleteRefused));
}

ProfileRecords::ProfileRecords(QString origin, QString accountId, bool athlete,
                               std::optional<QList<std::shared_ptr<SyncJournal>>> journals)
    : m_hash(veltram::readerHash(origin, accountId)), m_athlete(athlete),
      m_settings(syncSettings()), m_states(syncReaderStates()) {
    // No list means the default journals, while an empty list given by the caller means none at
    // all.
    QList<std::shared_ptr<SyncJournal>> all = journals ? std::move(*journals) : syncJournals();
    // Sorting before the split leaves both lists ordered by place, and journals of equal place
    // keep the order they came in. The position in m_journals then serves as the index that
    // summary, read and apply match maps by.
    std::ranges::stable_sort(all, std::less(), &SyncJournal::place);
    for (auto& journal : all)
        (journal->athlete() ? m_athleteJournals : m_journals).append(std::move(journal));
}

bool ProfileRecords::isShared(const QString& key) const {
    return storedBy(m_states, m_hash, key) != nullptr;
}

bool ProfileRecords::isAthleteKey(const QString& key) const {
    return key == QLatin1StringView(athleteMarker)
           || std::ranges::any_of(m_athleteJournals,
                                  [&](const auto& journal) { return journal->owns(key); });
}

SyncRecordMap ProfileRecords::athleteSubset(const SyncRecordMap& records) const {
    return records.filtered([this](const QString& key) { return isAthleteKey(key); });
}

// Athlete keys count only while the sections are on. With them off, pack does not skip
// "athlete:v1" but puts it through its own tests, which refuse it unless a setting or state claims
// it.
bool ProfileRecords::isOwnedElsewhere(const QString& key) const {
    return (m_athlete && isAthleteKey(key))
           || std::ranges::any_of(m_journals,
                                  [&](const auto& journal) { return journal->owns(key); });
}

Task<SyncRecordMap> ProfileRecords::raw() const {
    const QString prefix = browserRecordKey(QString());
    const QString hash = m_hash;
    const QList<std::shared_ptr<SyncSetting>> settings = m_settings;
    const QList<std::shared_ptr<SyncReaderState>> states = m_states;
    // The test holds copies instead of this, so it does not depend on the object while the listing
    // runs.
    const SyncStorage::KeyTest carried = [hash, prefix, settings, states](const QString& key) {
        // Device-wide keys are matched whole and before the prefix is looked at, since they need
        // not begin with it.
        if (storedBy(states, hash, key))
            return true;
        if (!key.startsWith(prefix))
            return false;
        const QString name = key.mid(prefix.size());
        return settingOf(settings, name) || packerOf(settings, name);
    };
    const Task<SyncStorage::Listing> listed =
        SyncStorage::matching(ProfileSecureStorage::deviceWide(), carried);
    const SyncStorage::Listing listing = co_await listed;
    // One damaged record fails the whole reading. Left out, it would look like a record the user
    // had removed.
    if (!listing.damaged.isEmpty())
        throw FormatError(QStringLiteral("Не удалось прочитать личную запись"));
    SyncRecordMap entries;
    // Scoped keys lose their prefix here, so that entries carry the same names pack gives them and
    // can be compared with its result.
    for (const auto& [key, text] : listing.records)
        entries.insert(isShared(key) ? key : key.mid(prefix.size()), text);
    co_return entries;
}

// The way back from pack for the storage entries. An entry that neither a packing setting nor a
// state claims is already a record and passes through unchanged.
SyncRecordMap ProfileRecords::expand(const SyncRecordMap& entries) const {
    SyncRecordMap records;
    const auto add = [&records](const SyncRecordMap& unpacked) {
        for (const auto& [record, value] : unpacked)
            records.insert(record, value);
    };
    for (const auto& [key, text] : entries) {
        if (const auto setting = packerOf(m_settings, key))
            add(setting->unpack(key, text));
        else if (const auto state = storedBy(m_states, m_hash, key))
            add(state->unpack(m_hash, key, text));
        else
            records.insert(key, text);
    }
    return records;
}

// Gives each record to the first owner that claims it: a journal, a setting under its own name, a
// setting that packs it, then a reader state. Journal records are skipped, as their journals store
// them; a record nobody claims throws, so none is dropped silently.
SyncRecordMap ProfileRecords::pack(const SyncRecordMap& records) const {
    Packing packing;
    for (const auto& record : records) {
        const QString& key = record.first;
        const QString& value = record.second;
        if (key.size() > keyLimit)
            refuseSyncRecord();
        if (isOwnedElsewhere(key))
            continue;
        if (const auto setting = settingOf(m_settings, key)) {
            setting->validate(key, value);
            packing.entries.insert(key, value);
            continue;
        }
        if (const auto setting =
                firstOf(m_settings, [&](const SyncSetting& one) { return one.packs(key); })) {
            setting->checkPacked(key, value);
            packing.packed[setting.get()].insert(key, value);
            continue;
        }
        // Names of settings were matched above and are exempt from this shape. From here on every
        // part between colons must pass isSyncId.
        if (!std::ranges::all_of(key.split(u':'), isSyncId))
            refuseSyncRecord();
        if (const auto state =
                firstOf(m_states, [&](const SyncReaderState& one) { return one.packs(key); })) {
            state->check(key, value);
            packing.states[state.get()].insert(key, value);
            continue;
        }
        // Tells a malformed key from an unknown family. With parts that pass isSyncId, "a" and
        // "a:b:c" are refused as bad records, while "a:b" reaches failFamily, which asks for an
        // update.
        if (key.count(u':') != 1)
            refuseSyncRecord();
        failFamily();
    }

    for (const auto& setting : m_settings) {
        // An owner without records is not asked to pack and so yields no entry. If the map before
        // had one, planApply sees that as a removal.
        if (const auto packed = packing.packed.constFind(setting.get());
            packed != packing.packed.cend()) {
            for (const auto& [name, text] : setting->pack(*packed))
                packing.entries.insert(name, text);
        }
    }
    for (const auto& state : m_states) {
        if (const auto packed = packing.states.constFind(state.get());
            packed != packing.states.cend()) {
            for (const auto& [key, text] : state->pack(m_hash, *packed))
                packing.entries.insert(key, text);
        }
    }
    return packing.entries;
}

Task<SyncRecordMap> ProfileRecords::readAthlete() const {
    SyncRecordMap records;
    // Put in even when every journal is empty, so that sections that are on but hold nothing still
    // differ from sections that are off.
    records.insert(QString::fromLatin1(athleteMarker), QStringLiteral("1"));
    for (const auto& journal : m_athleteJournals) {
        const SyncRecordMap own = co_await journal->read();
        for (const auto& [key, text] : own)
            records.insert(key, text);
    }
    co_return records;
}

Task<SyncRecordMap> ProfileRecords::gather(SyncRecordMap entries,
                                           QList<SyncRecordMap> parts) const {
    // Years of records take long to gather into one map: off the UI thread, where the journals'
    // own maps are let go of too.
    Task<SyncRecordMap> gathering = engine::runInBackground(
        [profile = *this, entries = std::move(entries), parts = std::move(parts)]() mutable {
            // Moved out of the closure into a local, so the maps are destroyed when the body ends,
            // still on the worker, wherever the closure itself dies.
            const QList<SyncRecordMap> own = std::move(parts);
            SyncRecordMap records = profile.expand(entries);
            for (const SyncRecordMap& part : own) {
                for (const auto& [key, text] : part)
                    records.insert(key, text);
            }
            return records;
        });
    co_return co_await gathering;
}

Task<SyncRecordMap> ProfileRecords::read() const {
    SyncRecordMap entries = co_await raw();
    QList<SyncRecordMap> parts;
    // The stores are read one after another under no common lock, so one may change in between;
    // apply therefore compares again before it writes.
    for (const auto& journal : m_journals)
        parts.append(co_await journal->read());
    if (m_athlete)
        parts.append(co_await readAthlete());
    Task<SyncRecordMap> gathering = gather(std::move(entries), std::move(parts));
    co_return co_await gathering;
}

Task<SyncRecordSummary> ProfileRecords::summary() const {
    SyncRecordSummary summary;
    summary.entries = co_await raw();
    QList<SyncRecordMap> parts;
    for (const auto& journal : m_journals) {
        Task<std::optional<SyncDigests>> digesting = journal->digests();
        std::optional<SyncDigests> digests = co_await std::move(digesting);
        if (digests) {
            summary.digests.append(std::move(*digests));
            // The empty slot keeps the parts aligned with m_journals: read finds the journal to
            // read again by this position alone.
            summary.parts.append(std::nullopt);
            continue;
        }
        SyncRecordMap part = co_await journal->read();
        parts.append(part);
        summary.parts.append(std::move(part));
    }
    // The athlete sections are always taken as texts, never as digests, and land one place past
    // the last journal.
    if (m_athlete) {
        SyncRecordMap part = co_await readAthlete();
        parts.append(part);
        summary.parts.append(std::move(part));
    }
    // The entries are copied here, not moved, because the summary still has to hand them to read
    // later.
    Task<SyncRecordMap> gathering = gather(summary.entries, std::move(parts));
    summary.texts = co_await std::move(gathering);
    co_return summary;
}

// The summary must come from an object with the same journals in the same order. Say the second of
// three gave digests: slots 0 and 2 are moved out as they are, slot 1 is read again, and slot 3
// holds the athlete sections if they are on.
Task<SyncRecordMap> ProfileRecords::read(SyncRecordSummary summary) const {
    QList<SyncRecordMap> parts;
    for (qsizetype index = 0; index < summary.parts.size(); ++index) {
        std::optional<SyncRecordMap>& part = summary.parts[index];
        if (part)
            parts.append(std::move(*part));
        else if (index < m_journals.size())
            parts.append(co_await m_journals.at(index)->read());
    }
    Task<SyncRecordMap> gathering = gather(std::move(summary.entries), std::move(parts));
    co_return co_await std::move(gathering);
}

void ProfileRecords::release() const {
    for (const auto& journal : m_journals)
        journal->release();
    for (const auto& journal : m_athleteJournals)
        journal->release();
}

void ProfileRecords::validateAthlete(const SyncRecordMap& records) const {
    // An empty map passes and stands for sections that are off. Anything else needs the marker
    // with exactly "1"; a missing marker has no value and fails the same comparison.
    if (!records.isEmpty() && records.value(QString::fromLatin1(athleteMarker)) != u"1")
        failAthlete();
    for (const auto& journal : m_athleteJournals) {
        const SyncRecordMap own =
            records.filtered([&](const QString& key) { return journal->owns(key); });
        // Runs the journal's check under the sections' own refusal text, so a bad record is
        // reported as theirs whichever journal found it.
        decodeSyncRecords(syncAthleteRefused, [&] {
            journal->validate(own);
            return true;
        });
    }
}

void ProfileRecords::validate(const SyncRecordMap& records) const {
    for (const auto& journal : m_journals)
        journal->validate(records.filtered([&](const QString& key) { return journal->owns(key); }));
    if (m_athlete)
        validateAthlete(athleteSubset(records));
    // Called for its checks alone, the result being dropped: it tests the records that the
    // journals above do not own.
    pack(records);
}

/// What an apply works out before it writes anything.
struct ProfileRecords::ApplyPlan {
    /// The storage entries after it, and the keys among them that it changes.
    SyncRecordMap afterEntries;
    // Removed keys stand here too. They have no text in afterEntries, and that absence is what
    // apply passes on for them.
    QStringList changed;
    /// Each journal's records before and after, by place.
    QList<std::pair<SyncRecordMap, SyncRecordMap>> journals;
    /// The athlete sections before and after, when they differ.
    std::optional<std::pair<SyncRecordMap, SyncRecordMap>> athlete;
};

ProfileRecords::ApplyPlan ProfileRecords::planApply(const SyncRecordMap& before,
                                                    const SyncRecordMap& after,
                                                    const SyncRecordMap& rawEntries) const {
    ApplyPlan plan;
    const SyncRecordMap beforeEntries = pack(before);
    // Expanding and packing again brings the stored entries to the form of the other two. A stored
    // text that is packed differently but holds the same records then does not count as a change.
    const SyncRecordMap currentEntries = pack(expand(rawEntries));
    plan.afterEntries = pack(after);
    validate(after);

    // This loop finds altered and removed entries, the next one new entries, so no key is listed
    // twice. From {a:1, b:2} to {a:1, c:3}, it adds b, the next adds c, and a is left alone.
    for (const auto& [key, text] : beforeEntries) {
        if (plan.afterEntries.value(key) != text)
            plan.changed.append(key);
    }
    for (const auto& [key, text] : plan.afterEntries) {
        if (!beforeEntries.contains(key))
            plan.changed.append(key);
    }
    // Only keys about to be written are compared, so a change to another entry does not stop the
    // apply. A new key must still be absent, as both sides then give no value.
    for (const QString& key : plan.changed) {
        if (currentEntries.value(key) != beforeEntries.value(key))
            throw StateError(QStringLiteral("Запись уже изменилась"));
    }

    for (const auto& journal : m_journals) {
        const auto own = [&](const QString& key) { return journal->owns(key); };
        plan.journals.append({before.filtered(own), after.filtered(own)});
    }

    if (m_athlete) {
        SyncRecordMap was = athleteSubset(before);
        SyncRecordMap will = athleteSubset(after);
        // Equal sections leave the plan without an athlete part, and apply then neither reads nor
        // writes them.
        if (!(was == will)) {
            validateAthlete(was);
            validateAthlete(will);
            // An empty map passes validateAthlete, so the marker is asked for separately.
            // Otherwise a map without the sections would clear every one of them on the device.
            if (!will.contains(QString::fromLatin1(athleteMarker)))
                failAthlete();
            plan.athlete.emplace(std::move(was), std::move(will));
        }
    }
    return plan;
}

Task<> ProfileRecords::apply(SyncRecordMap before, SyncRecordMap after) const {
    // Read before planning and kept to the end: these texts are what each entry is expected to
    // hold when it is replaced.
    const SyncRecordMap rawEntries = co_await raw();
    // Packing and checking the whole map grows with the history: it is worked out on a worker.
    Task<ApplyPlan> planning = engine::runInBackground(
        [records = *this, before = std::move(before), after = std::move(after), rawEntries] {
            return records.planApply(before, after, rawEntries);
        });
    const ApplyPlan plan = co_await planning;
    const QStringList& changed = plan.changed;
    const SyncRecordMap& afterEntries = plan.afterEntries;

    // The first write happens only here, once the whole plan has passed. Every journal is called,
    // also when its records before and after are equal.
    for (qsizetype index = 0; index < m_journals.size(); ++index) {
        const auto& [was, will] = plan.journals.at(index);
        co_await m_journals.at(index)->apply(was, will);
    }

    if (plan.athlete) {
        const auto& [was, will] = *plan.athlete;
        // The sections are compared as one before the first of them is written.
        const SyncRecordMap current = co_await readAthlete();
        // The marker takes part in the comparison. As readAthlete always includes it, a map before
        // that lacks it never matches.
        if (!(current == was))
            throw StateError(QStringLiteral("Записи уже изменились"));
        for (const auto& journal : m_athleteJournals) {
            const auto own = [&](const QString& key) { return journal->owns(key); };
            co_await journal->apply(was.filtered(own), will.filtered(own));
        }
    }

    for (const QString& key : changed) {
        const ProfileSecureStorage storage =
            isShared(key) ? ProfileSecureStorage::deviceWide() : ProfileSecureStorage::scoped();
        // The entry's own key is the lock unless a setting names another for it; the first setting
        // that does decides.
        QString lock = key;
        for (const auto& setting : m_settings) {
            if (const std::optional<QString> own = setting->lock(key)) {
                lock = *own;
                break;
            }
        }
        // The text exactly as stored, not the repacked form planApply compared, since the
        // replacement is checked against storage itself. No value means the key is expected to be
        // absent.
        const std::optional<QString> expected = rawEntries.value(key);
        const std::optional<QString> text = afterEntries.value(key);
        auto write = [storage, key, expected, text]() -> Task<> {
            co_await SyncStorage::replace(storage, key, expected, text);
        };
        const Task<> written = withBrowserRecordLock(lock, std::move(write));
        co_await written;
    }
}

} // namespace veltram
