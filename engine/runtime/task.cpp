#include "engine/runtime/task.h"

#include "engine/runtime/async.h"

namespace veltram::engine::detail {

StateBase::~StateBase() {
    if (failure && !failureObserved)
        reportFailure(failure);
}

void StateBase::resumeWaiters() {
    for (const auto waiter : std::exchange(waiters, {}))
        waiter.resume();
}

void StateBase::rethrowFailure() {
    failureObserved = true;
    if (failure)
        std::rethrow_exception(failure);
}

void finishQueued(std::shared_ptr<StateBase> state) {
    state->done = true;
    if (!state->waiters.empty())
        post([state = std::move(state)] { state->resumeWaiters(); });
}

} // namespace veltram::engine::detail
