#include "sync/sync_journal.h"

#include <QRegularExpression>

namespace veltram {
namespace {

QList<std::shared_ptr<SyncJournal>>& registered() {
    static QList<std::shared_ptr<SyncJournal>> journals;
    return journals;
}

} // namespace

void addSyncJournal(std::shared_ptr<SyncJournal> journal) {
    registered().append(std::move(journal));
}

QList<std::shared_ptr<SyncJournal>> syncJournals() {
    return registered();
}

void clearSyncJournals() {
    registered().clear();
}

bool isSyncId(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,96}$"));
    return pattern.match(text).hasMatch();
}

bool isSyncGoalId(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[a-f0-9]{32}$"));
    return pattern.match(text).hasMatch();
}

} // namespace veltram
