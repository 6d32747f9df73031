#include "sync/personal_sync.h"

namespace veltram {

PersonalSync::PersonalSync(AppBackend& backend, PersonalWorkspace& workspace,
                           std::function<bool()> canImport)
    : m_backend(backend), m_workspace(workspace), m_canImport(std::move(canImport)) {
    m_backend.addListener(this, [this] { select(false); });
    m_workspace.addListener(this, [this] { select(true); });
    select(false);
}

/// The workspace works out the scope for the account held now; the state is that account's.
void PersonalSync::select(bool force) {
    const bool first = m_backendGeneration < 0;
    m_workspace.select(m_backend);
    if (!force && !first && m_backend.accountId() == m_accountId
        && m_backend.accountGeneration() == m_backendGeneration)
        return;
    m_accountId = m_backend.accountId();
    m_backendGeneration = m_backend.accountGeneration();
    if (!first)
        notifyListeners();
}

} // namespace veltram
