#include "sync/sync_journal.h"

#include "engine/runtime/text_checks.h"

#include <algorithm>

namespace veltram {
namespace {

QList<std::shared_ptr<SyncJournal>>& registered() {
    static QList<std::shared_ptr<SyncJournal>> journals;
    return journals;
}

} // namespace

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
