#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/lifecycle.h"
#include "sync/sync_exchange.h"
#include "workspace/sync_status.h"

#include <chrono>
#include <functional>
#include <optional>

namespace veltram {

/// The one controller of personal sync: it follows the account, the workspace and every personal
/// write, runs one exchange at a time, automatically and on the user's request, and holds the
/// state screens see. Its timers come from `platform::Timers`.
class PersonalSync : public SyncStatus {
public:
    /// `canImport` answers whether records from the service may be applied right now. The
    /// controller listens to `backend` and `workspace` before anyone who is made after it, so the
    /// scope has been switched when they hear of a change.
    PersonalSync(AppBackend& backend, PersonalWorkspace& workspace,
                 std::function<bool()> canImport);
    ~PersonalSync() override;

    SyncPhase phase() const override { return m_phase; }
    std::optional<QString> message() const override { return m_message; }
    bool enabled() const override { return m_enabled; }
    bool athleteEnabled() const override { return m_athleteEnabled; }
    std::optional<QString> accountId() const override { return m_accountId; }
    bool available() const override { return m_accountId && m_backend.login(); }
    std::optional<QDateTime> syncedAt() const override { return m_syncedAt; }

    AppBackend& backend() const override { return m_backend; }
    PersonalWorkspace& workspace() const override { return m_workspace; }
    bool canImport() const { return m_canImport(); }

    /// The last exchange's outcome, with its conflicts and backups.
    const std::optional<SyncResult>& result() const { return m_result; }
    /// A run is under way.
    bool running() const { return m_running; }

    Task<> enable();
    Task<> disable();
    Task<> sync();
    /// Record key to true for the device's version, false for the cloud's.
    Task<> resolve(SyncChoices choices);
    /// Only in phase `current`, with a backup of the last result.
    Task<> restore(SyncBackup backup);
    Task<> setAthleteEnabled(bool on);

    void didChangeAppLifecycleState(engine::LifecycleState state);
    /// Nothing of a run under way changes the state any more, and no timer fires.
    void dispose();

    /// The sentence for a failure of a run.
    static QString failureMessage(const std::exception_ptr& failure);

    static constexpr std::chrono::seconds resumeDelay{1};
    static constexpr std::chrono::seconds editDelay{5};
    static constexpr std::chrono::seconds busyDelay{15};
    static constexpr std::chrono::seconds offlineDelay{45};
    static constexpr std::chrono::seconds periodicDelay{120};

private:
    struct RunOptions {
        std::optional<bool> setting;
        std::optional<bool> athleteSetting;
        bool automatic = false;
        std::optional<SyncChoices> choices;
        std::optional<SyncBackup> restore;
    };

    void select(bool force);
    Task<> open(int generation);
    void afterChoice();
    void edited();
    void schedule(std::chrono::milliseconds delay);
    void cancelTimer();
    void fire();
    bool current(int generation, const std::optional<QString>& account) const;
    bool waitingForAccount() const;
    SyncLedger ledger() const;
    Task<> run(RunOptions options);
    Task<> body(RunOptions options, int generation, QString account, SyncLedger ledger,
                std::optional<SyncResult> previous, bool quick, int writes,
                std::chrono::milliseconds* delay);

    AppBackend& m_backend;
    PersonalWorkspace& m_workspace;
    std::function<bool()> m_canImport;

    SyncPhase m_phase = SyncPhase::off;
    std::optional<QString> m_message;
    std::optional<SyncResult> m_result;
    std::optional<QDateTime> m_syncedAt;
    bool m_enabled = false;
    bool m_athleteEnabled = false;
    std::optional<QString> m_accountId;

    int m_generation = 0;
    int m_backendGeneration = -1;
    bool m_running = false;
    bool m_disposed = false;
    bool m_resumed = true;
    std::function<void()> m_cancelTimer;
};

} // namespace veltram
