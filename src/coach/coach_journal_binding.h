#pragma once

#include "engine/runtime/task.h"

#include <QString>

#include <optional>

class QWidget;

namespace veltram {

class SyncStatus;

/// The account under which the personal journals were checked: the sync controller above the
/// screen, the account id it serves and that client's account generation. Equal values mean the
/// journals read belong to the same account.
struct CoachJournalSession {
    const SyncStatus* sync = nullptr;
    std::optional<QString> accountId;
    std::optional<int> generation;

    bool operator==(const CoachJournalSession&) const = default;
};

CoachJournalSession coachJournalSession(const QWidget* context);

/// Whether the personal journals on this device may be used for the signed-in account, after the
/// user claimed the device's shared journals for it when they still were. Never fails: a failure
/// shows its snack bar, and a change of the screen or the account meanwhile answers false.
Task<bool> prepareCoachJournals(const QWidget* context);

} // namespace veltram
