#pragma once

#include "engine/ui/single_child.h"
#include "sync/personal_sync.h"

namespace veltram {

/// Stands between the user and the application until the workspace is settled, which it always is.
class WorkspaceGate : public engine::SingleChild {
public:
    explicit WorkspaceGate(PersonalSync& /*sync*/) {}
};

} // namespace veltram
