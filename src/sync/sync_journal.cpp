#include "sync/sync_journal.h"

#include "engine/runtime/text_checks.h"

#include <algorithm>
#include <typeinfo>

namespace veltram {
namespace {

QList<std::shared_ptr<SyncJournal>>& registered() {
    static QList<std::shared_ptr<SyncJournal>> journals;
    return journals;
}

QList<std::shared_ptr<SyncSetting>>& settings() {
    static QList<std::shared_ptr<SyncSetting>> added;
    return added;
}

QList<std::pair<QString, SyncImportHook>>& importHooks() {
    static QList<std::pair<QString, SyncImportHook>> added;
    return added;
}

} // namespace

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
    for (const auto& journal : syncJournals()) {
        if (journal->previewsOtherFamilies())
            return journal;
    }
    return nullptr;
}

void addSyncSetting(std::shared_ptr<SyncSetting> setting) {
    auto& added = settings();
    const SyncSetting& kind = *setting;
    for (auto& known : added) {
        const SyncSetting& held = *known;
        if (typeid(held) == typeid(kind)) {
            known = std::move(setting);
            return;
        }
    }
    added.append(std::move(setting));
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
    QList<std::shared_ptr<SyncJournal>> journals = registered();
    std::ranges::stable_sort(journals, std::less(), &SyncJournal::place);
    return journals;
}

std::shared_ptr<SyncJournal> syncJournalFor(const QString& key) {
    for (const auto& journal : registered()) {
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
    importHooks().clear();
}

bool isSyncId(const QString& text) {
    static const engine::WholeTextPattern pattern(QStringLiteral("[A-Za-z0-9_-]{1,96}"));
    return pattern.matches(text);
}

bool isSyncGoalId(const QString& text) {
    static const engine::WholeTextPattern pattern(QStringLiteral("[a-f0-9]{32}"));
    return pattern.matches(text);
}

} // namespace veltram
