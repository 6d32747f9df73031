#pragma once

#include "engine/ui/single_child.h"
#include "workspace/sync_status.h"

namespace veltram {

/// Hands personal sync to every screen below it.
class PersonalSyncScope : public engine::SingleChild {
public:
    PersonalSyncScope(SyncStatus& sync, QWidget* parent) : SingleChild(parent), m_sync(sync) {}

    /// Null outside the application. A screen that shows the sync's state listens to it.
    static SyncStatus* maybeOf(const QWidget* context);

private:
    SyncStatus& m_sync;
};

} // namespace veltram
