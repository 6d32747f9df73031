#include "sync/personal_sync.h"

namespace veltram {

PersonalSync::PersonalSync(AppBackend& backend, PersonalWorkspace& workspace,
                           std::function<bool()> canImport)
    : m_backend(backend), m_workspace(workspace), m_canImport(std::move(canImport)) {}

} // namespace veltram
