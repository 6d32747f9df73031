#include "engine/runtime/task.h"

#include "engine/runtime/async.h"

namespace veltram::engine::detail {

StateBase::~StateBase() {
    if (failure && !failureObserved)
        reportFailure(failure);
}

void StateBase::rethrowFailure() {
    failureObserved = true;
    if (failure)
        std::rethrow_exception(failure);
}

void resumeWaiters(std::shared_ptr<StateBase> state) {
    const auto waiters = std::exchange(state->waiters, {});
    state.reset();
    for (const auto waiter : waiters)
        waiter.resume();
}

void finishQueued(std::shared_ptr<StateBase> state) {
    state->done = true;
    if (!state->waiters.empty())
        post([state = std::move(state)]() mutable { resumeWaiters(std::move(state)); });
}

} // namespace veltram::engine::detail
