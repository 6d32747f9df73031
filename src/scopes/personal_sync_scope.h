#pragma once

#include "engine/ui/single_child.h"
#include "sync/personal_sync.h"

namespace veltram {

/// Hands personal sync to every screen below it.
class PersonalSyncScope : public engine::SingleChild {
public:
    PersonalSyncScope(PersonalSync& sync, QWidget* parent) : SingleChild(parent), m_sync(sync) {}

    /// Null outside the application. A screen that shows the sync's state listens to it.
    static PersonalSync* maybeOf(const QWidget* context);

private:
    PersonalSync& m_sync;
};

} // namespace veltram
