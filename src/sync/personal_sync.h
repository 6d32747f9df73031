#pragma once

#include "workspace/sync_status.h"

namespace veltram {

/// The controller of personal sync. It keeps the workspace's choice in step with the account the
/// client holds; it is always off: nothing is exchanged with the service.
class PersonalSync : public SyncStatus {
public:
    /// `canImport` answers whether records from the service may be applied right now. The
    /// controller listens to `backend` and `workspace` before anyone who is made after it, so the
    /// scope has been switched when they hear of a change.
    PersonalSync(AppBackend& backend, PersonalWorkspace& workspace,
                 std::function<bool()> canImport);

    SyncPhase phase() const override { return SyncPhase::off; }
    std::optional<QString> message() const override { return std::nullopt; }
    bool enabled() const override { return false; }
    bool athleteEnabled() const override { return false; }
    std::optional<QString> accountId() const override { return m_accountId; }
    bool available() const override { return m_accountId && m_backend.login(); }

    AppBackend& backend() const override { return m_backend; }
    PersonalWorkspace& workspace() const override { return m_workspace; }
    bool canImport() const { return m_canImport(); }

private:
    void select(bool force);

    AppBackend& m_backend;
    PersonalWorkspace& m_workspace;
    std::function<bool()> m_canImport;
    std::optional<QString> m_accountId;
    int m_backendGeneration = -1;
};

} // namespace veltram
