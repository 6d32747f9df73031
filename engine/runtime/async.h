#pragma once

#include "engine/runtime/task.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QObject;
class QThreadPool;

namespace veltram::engine {

/// Runs `callback` on the UI thread in a later turn of the event loop. Callable from any thread.
void post(std::function<void()> callback);

/// Finishes in a later turn of the event loop.
Task<> nextTurn();

/// For the end of the program, once its event loop has ended: runs what was handed to `atFinish`,
/// then `settleQueuedWork`, so that coroutines that still waited on workers end instead of
/// staying suspended.
void finishQueuedWork(std::chrono::milliseconds limit = std::chrono::seconds(5));

/// Waits for the standard workers of this library and runs the events they and finished tasks
/// queued, until all is idle: work already under way, and whatever it goes on to, ends. Timers are
/// not waited for. Gives up when the workers are still busy after `limit`.
void settleQueuedWork(std::chrono::milliseconds limit = std::chrono::seconds(5));

Task<> delay(std::chrono::milliseconds duration);

/// Finishes after `duration`, or fails with a CancelledError once `owner` is gone: nothing waits
/// on a timer that outlives what it was for.
Task<> delay(std::chrono::milliseconds duration, QObject* owner);

/// Finishes with `task` and drops its outcome, a failure included.
template <typename T>
Task<> ignoringFailure(Task<T> task) {
    try {
        co_await task;
    } catch (...) {
        // The caller asked for the outcome to be dropped, whatever it is.
    }
}

/// The outcome of `task`, or nothing when it fails with an `Error`. Whatever else it throws, a
/// cancellation included, goes on to the caller.
template <typename T>
Task<std::optional<T>> orNothing(Task<T> task) {
    try {
        co_return co_await std::move(task);
    } catch (const Error&) {
        co_return std::nullopt;
    }
}

enum class Worker {
    /// The shared pool, for computing and for file work.
    pooled,
    /// A thread of its own, for a wait without a known end that must not starve the pool.
    dedicated,
};

/// Where background work runs: on a standard worker or in a pool of the caller's.
using Executor = std::variant<Worker, QThreadPool*>;

namespace detail {

/// Runs `work` on a worker; the task finishes on the UI thread afterwards. The callback posted
/// for it holds the only copy of its Completer, so when that callback is dropped the task fails
/// with a CancelledError instead of staying open.
Task<> runOnWorker(Executor executor, std::function<void()> work);

template <typename T>
Task<> forward(Task<T> task, Completer<T> target) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            target.complete();
        } else {
            target.complete(co_await task);
        }
    } catch (...) {
        // Every outcome, a cancellation too, goes to the target unchanged.
        target.fail(std::current_exception());
    }
}

void after(std::chrono::milliseconds duration, std::function<void()> callback);

/// Runs `work` on the shared pool without waiting for it; at once when there is no pool.
void runDetached(std::function<void()> work);

} // namespace detail

/// Holds `value` so that the last holder to let go of it, the UI thread included, has it freed on
/// a worker: years of decoded records would otherwise be freed between two frames.
template <typename T>
std::shared_ptr<const T> freedOnWorker(T value) {
    return {new const T(std::move(value)),
            [](const T* dropped) { detail::runDetached([dropped] { delete dropped; }); }};
}

/// The outcome of `task`, or a TimeoutError when it takes longer. The task itself runs on.
template <typename T>
Task<T> withTimeout(Task<T> task, std::chrono::milliseconds limit) {
    const Completer<T> outcome;
    spawn(detail::forward(std::move(task), outcome));
    if (!outcome.isCompleted())
        detail::after(limit, [outcome] { outcome.fail(TimeoutError()); });
    return outcome.task();
}

/// Runs `work(0)` … `work(count - 1)` side by side, `work(0)` on the calling thread and the others
/// on dedicated workers, and returns once every one has ended, throwing the first failure (of the
/// lowest share) then. For a worker that splits its own job in shares: waiting for threads of the
/// shared pool from one of them could wait for ever.
void runInParallel(int count, const std::function<void(int)>& work);

/// Runs a plain function off the UI thread. It sees no TaskContext and must not touch tasks,
/// notifiers or widgets: whatever depends on the record scope is worked out beforehand.
template <std::invocable F, typename T = std::invoke_result_t<F&>>
Task<T> runInBackground(F work, Executor executor = Worker::pooled) {
    std::optional<detail::Stored<T>> value;
    std::exception_ptr failure;
    const auto run = [&] {
        try {
            if constexpr (std::is_void_v<T>)
                work();
            else
                value.emplace(work());
        } catch (...) {
            // The worker thread's entry: the failure is carried back to the UI thread.
            failure = std::current_exception();
        }
    };
    // No Completer in this frame: one kept here would hold the task open for ever.
    const Task<> finished = detail::runOnWorker(executor, run);
    co_await finished;
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*value);
}

} // namespace veltram::engine
