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
    // A guarded waiter keeps the state alive through the Task in its frame.
    StateBase& finished = *state;
    state.reset();
    for (const Waiter& waiter : waiters) {
        // The owner is looked at now: a waiter resumed before may have destroyed it.
        if (!waiter.ownTask || waiter.owner) {
            waiter.handle.resume();
        } else {
            finished.failureObserved = true;
            endQuietly(waiter.handle, waiter.ownTask);
        }
    }
}

void finishQueued(std::shared_ptr<StateBase> state) {
    state->done = true;
    if (!state->waiters.empty())
        post([state = std::move(state)]() mutable { resumeWaiters(std::move(state)); });
}

void abandon(const std::shared_ptr<StateBase>& state) {
    if (state->done)
        return;
    state->failure = std::make_exception_ptr(CancelledError());
    finishQueued(state);
}

void endQuietly(std::coroutine_handle<> frame, std::shared_ptr<StateBase> ownTask) {
    Q_ASSERT(!ownTask->done);
    frame.destroy();
    ownTask->failure = std::make_exception_ptr(CancelledError());
    ownTask->done = true;
    resumeWaiters(std::move(ownTask));
}

} // namespace veltram::engine::detail
