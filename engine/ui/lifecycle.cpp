#include "engine/ui/lifecycle.h"

namespace veltram::engine {

Lifecycle& Lifecycle::instance() {
    static Lifecycle lifecycle;
    return lifecycle;
}

void Lifecycle::report(LifecycleState state) {
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

} // namespace veltram::engine
