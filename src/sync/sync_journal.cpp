/*
 * Holds the process-wide lists through which features join sync, and answers which entry a record
 * key or storage name belongs to. The add functions fill the lists, replacing an earlier entry of
 * the same identity where it stands, and the lookups return the first match or null. The lists
 * take no lock, so adding and clearing must not overlap a lookup on another thread.
 * `SyncCheckedRecords` does lock, as workers share it. The text checks at the end depend on none
 * of this state.
 */
#include "sync/sync_journal.h"

#include "data/json_members.h"
#include "engine/runtime/text_checks.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

namespace veltram {
namespace {

// A local static is built on the first call, so a registration does not depend on the order in
// which source files initialise.
QList<std::shared_ptr<SyncJournal>>& registered() {
    static QList<std::shared_ptr<SyncJournal>> journals;
    return journals;
}

QList<std::shared_ptr<SyncSetting>>& settings() {
    static QList<std::shared_ptr<SyncSetting>> added;
    return added;
}

QList<std::shared_ptr<SyncReaderState>>& readerStates() {
    static QList<std::shared_ptr<SyncReaderState>> added;
    return added;
}

/// Replaces the one of the same type, else appends.
template <typename Kind>
void addOfKind(QList<std::shared_ptr<Kind>>& added, std::shared_ptr<Kind> item) {
    // `typeid` of a reference to a polymorphic object gives its dynamic type, so two subclasses of
    // `Kind` stay apart. The item must not be null.
    const Kind& kind = *item;
    for (auto& known : added) {
        const Kind& held = *known;
        if (typeid(held) == typeid(kind)) {
            known = std::move(item);
            return;
        }
    }
    added.append(std::move(item));
}

QList<std::pair<QString, SyncImportHook>>& importHooks() {
    static QList<std::pair<QString, SyncImportHook>> added;
    return added;
}

} // namespace

void SyncCheckedRecords::check(const SyncRecordMap& records,
                               const std::function<void(const SyncRecordMap&)>& check) const {
    // The passed map is copied under the lock and `check` runs without it, so a slow check on one
    // worker does not hold up another.
    SyncRecordMap passed;
    {
        const QMutexLocker lock(&m_lock);
        passed = m_passed;
    }
    SyncRecordMap unchecked;
    for (const auto& [key, text] : records) {
        // With {a:1, b:2} passed before, {a:1, b:3, c:4} leaves {b:3, c:4} to check. A record that
        // vanished is not reported.
        const QString* known = passed.find(key);
        if (!known || *known != text)
            unchecked.insert(key, text);
    }
    // Called even when nothing is left to check. If it throws, `m_passed` keeps its former map and
    // the failed records are looked at again next time.
    check(unchecked);
    const QMutexLocker lock(&m_lock);
    // When workers overlap, the last to finish decides which map is remembered; either one has
    // passed in full.
    m_passed = records;
}

SyncRecordMap SyncCheckedRecords::take() {
    const QMutexLocker lock(&m_lock);
    return std::exchange(m_passed, {});
}

Task<std::optional<SyncDigests>> noSyncDigests() {
    co_return std::nullopt;
}

void addSyncImportHook(const QString& name, SyncImportHook hook) {
    auto& added = importHooks();
    for (auto& [known, kept] : added) {
        if (known == name) {
            kept = std::move(hook);
            return;
        }
    }
    added.append({name, std::move(hook)});
}

QList<SyncImportHook> syncImportHooks() {
    QList<SyncImportHook> hooks;
    for (const auto& [name, hook] : importHooks())
        hooks.append(hook);
    return hooks;
}

std::shared_ptr<SyncJournal> syncJournalForOtherFamilies() {
    // Walks the journals by place, unlike `syncJournalFor`, which takes them in the order they
    // were added.
    for (const auto& journal : syncJournals()) {
        if (journal->previewsOtherFamilies())
            return journal;
    }
    return nullptr;
}

void addSyncSetting(std::shared_ptr<SyncSetting> setting) {
    addOfKind(settings(), std::move(setting));
}

void addSyncReaderState(std::shared_ptr<SyncReaderState> state) {
    addOfKind(readerStates(), std::move(state));
}

QList<std::shared_ptr<SyncReaderState>> syncReaderStates() {
    return readerStates();
}

std::shared_ptr<SyncReaderState> syncReaderStateFor(const QString& key) {
    for (const auto& state : readerStates()) {
        if (state->packs(key))
            return state;
    }
    return nullptr;
}

void refuseSyncRecord() {
    throw FormatError(QString::fromUtf8(syncRecordRefused));
}

QList<std::shared_ptr<SyncSetting>> syncSettings() {
    return settings();
}

std::shared_ptr<SyncSetting> syncSettingFor(const QString& name) {
    for (const auto& setting : settings()) {
        if (setting->shows(name))
            return setting;
    }
    return nullptr;
}

void addSyncJournal(std::shared_ptr<SyncJournal> journal) {
    // Registering the features again (as tests do) must not carry a family twice.
    auto& journals = registered();
    // Read before the loop, as `journal` is empty once it has been moved into the list.
    const QString family = journal->family();
    for (auto& known : journals) {
        if (known->family() == family) {
            known = std::move(journal);
            return;
        }
    }
    journals.append(std::move(journal));
}

QList<std::shared_ptr<SyncJournal>> syncJournals() {
    // Sorts a copy: `registered()` keeps the order of adding, which the stable sort falls back on
    // for equal places.
    QList<std::shared_ptr<SyncJournal>> journals = registered();
    std::ranges::stable_sort(journals, std::less(), &SyncJournal::place);
    return journals;
}

std::shared_ptr<SyncJournal> syncJournalFor(const QString& key) {
    for (const auto& journal : registered()) {
        // The prefix counts even where a journal overrides `owns`. The colon belongs to it, so
        // family "sport" does not claim "sports:1".
        if (journal->owns(key) || key.startsWith(journal->family() + u':'))
            return journal;
    }
    return nullptr;
}

std::shared_ptr<SyncJournal> syncJournalOf(const QString& family) {
    for (const auto& journal : registered()) {
        if (journal->family() == family)
            return journal;
    }
    return nullptr;
}

void clearSyncJournals() {
    registered().clear();
    settings().clear();
    readerStates().clear();
    importHooks().clear();
}

QString syncFamilyOf(const QString& key) {
    return key.section(u':', 0, 0);
}

bool isSyncId(const QString& text) {
    static const engine::WholeTextPattern pattern(QStringLiteral("[A-Za-z0-9_-]{1,96}"));
    return pattern.matches(text);
}

bool isSyncGoalId(const QString& text) {
    static const engine::WholeTextPattern pattern(QStringLiteral("[a-f0-9]{32}"));
    return pattern.matches(text);
}

bool isSyncDigest(const QString& text) {
    static const engine::WholeTextPattern pattern(QStringLiteral("[a-f0-9]{64}"));
    return pattern.matches(text);
}

std::optional<double> syncDecimal(const QString& text) {
    static const engine::WholeTextPattern pattern(
        QStringLiteral("-?\\d+(?:\\.\\d+)?(?:[eE][-+]?\\d+)?"));
    if (!pattern.matches(text))
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QStringList syncTextList(const Json& list, std::string_view member) {
    if (!list.is_array())
        throw JsonTypeError(member);
    QStringList texts;
    // One item that is no string fails the whole list; an empty array gives an empty list.
    for (const Json& item : list) {
        if (!item.is_string())
            throw JsonTypeError(member);
        texts.append(item.get<QString>());
    }
    return texts;
}

} // namespace veltram
