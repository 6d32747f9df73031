#include "scopes/personal_sync_scope.h"

#include "engine/ui/ancestor.h"

namespace veltram {

SyncStatus* PersonalSyncScope::maybeOf(const QWidget* context) {
    const auto* scope = engine::findAncestor<PersonalSyncScope>(context);
    return scope ? &scope->m_sync : nullptr;
}

} // namespace veltram
