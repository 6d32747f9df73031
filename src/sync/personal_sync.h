#pragma once

#include "backend/app_backend.h"
#include "sync/personal_workspace.h"

namespace veltram {

/// The controller of personal sync. It is always off: nothing is exchanged with the service.
class PersonalSync : public engine::ChangeNotifier {
public:
    /// `canImport` answers whether records from the service may be applied right now.
    PersonalSync(AppBackend& backend, PersonalWorkspace& workspace,
                 std::function<bool()> canImport);

    AppBackend& backend() const { return m_backend; }
    PersonalWorkspace& workspace() const { return m_workspace; }
    bool canImport() const { return m_canImport(); }
    /// Whether the profile's sync ledger says sync is on; never while sync is off for all.
    bool enabled() const { return false; }

private:
    AppBackend& m_backend;
    PersonalWorkspace& m_workspace;
    std::function<bool()> m_canImport;
};

} // namespace veltram
