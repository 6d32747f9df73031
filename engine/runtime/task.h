#pragma once

#include "engine/runtime/errors.h"
#include "engine/runtime/task_context.h"

#include <QObject>
#include <QPointer>

#include <concepts>
#include <coroutine>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace QCoro::detail {
template <typename T>
struct awaiter_type;
}

namespace veltram::engine {

template <typename T = void>
class Task;

template <typename T = void>
class Completer;

namespace detail {

template <typename T>
class Guarded;

struct StateBase;

/// A coroutine suspended on a task. A guarded one also names the object it needs and its own
/// task, which it fails with a cancellation when it is ended instead of resumed.
struct Waiter {
    std::coroutine_handle<> handle;
    std::shared_ptr<StateBase> ownTask;
    QPointer<const QObject> owner;
};

/// What a task's producer and its awaiters share.
struct StateBase {
    StateBase() = default;
    /// Reports a failure that nobody has looked at.
    ~StateBase();
    Q_DISABLE_COPY_MOVE(StateBase)

    void rethrowFailure();

    std::vector<Waiter> waiters;
    std::exception_ptr failure;
    bool done = false;
    bool failureObserved = false;
};

template <typename T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <typename T>
struct State : StateBase {
    std::optional<Stored<T>> value;
};

/// Lets go of the state first, so that a sole waiter finds itself the only owner of the value.
/// A guarded waiter whose object has gone is ended instead.
void resumeWaiters(std::shared_ptr<StateBase> state);

/// Marks the state done and resumes its waiters from the event loop.
void finishQueued(std::shared_ptr<StateBase> state);

/// Fails a task that was never finished with a CancelledError, from the event loop.
void abandon(const std::shared_ptr<StateBase>& state);

/// Destroys the frame of a suspended coroutine without resuming it and fails its task with a
/// CancelledError; the task's own awaiters resume at once.
void endQuietly(std::coroutine_handle<> frame, std::shared_ptr<StateBase> ownTask);

template <typename T>
concept Awaiter = requires(T& value) {
    value.await_ready();
};

/// The half of a promise that carries the context: the task's own values are installed while it
/// runs, and those of whoever resumed it are put back when it suspends.
class ContextCarrier {
public:
    template <typename Awaitable>
    auto await_transform(Awaitable&& awaitable) {
        using Plain = std::remove_cvref_t<Awaitable>;
        if constexpr (Awaiter<Plain>) {
            return Carrying<Plain>(*this, std::forward<Awaitable>(awaitable));
        } else if constexpr (requires { awaitable.operator co_await(); }) {
            return await_transform(awaitable.operator co_await());
        } else {
            // A Qt object that an included QCoro header knows how to await.
            return Carrying<typename QCoro::detail::awaiter_type<Plain>::type>(*this, awaitable);
        }
    }

protected:
    /// Hands the thread back to the resumer's context and keeps the task's, or the reverse.
    void swapContext() { m_parked = TaskContext::exchange(std::move(m_parked)); }

private:
    template <typename Inner>
    class Carrying {
    public:
        template <typename Source>
        Carrying(ContextCarrier& carrier, Source&& source)
            : m_carrier(carrier), m_inner(std::forward<Source>(source)) {}

        bool await_ready() { return m_inner.await_ready(); }

        template <typename Promise>
        auto await_suspend(std::coroutine_handle<Promise> handle) {
            m_carrier.swapContext();
            m_suspended = true;
            return m_inner.await_suspend(handle);
        }

        auto await_resume() {
            if (m_suspended)
                m_carrier.swapContext();
            return m_inner.await_resume();
        }

    private:
        ContextCarrier& m_carrier;
        Inner m_inner;
        bool m_suspended = false;
    };

    /// The context that is not installed: the resumer's while running, the task's while suspended.
    TaskContext m_parked = TaskContext::current();
};

template <typename T>
class PromiseBase : public ContextCarrier {
public:
    Task<T> get_return_object() { return Task<T>(m_state); }
    /// The outcome of this coroutine; null once it has finished.
    std::shared_ptr<StateBase> sharedState() const { return m_state; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() { m_state->failure = std::current_exception(); }

    auto final_suspend() noexcept {
        swapContext();
        return Finish(*this);
    }

protected:
    std::shared_ptr<State<T>> m_state = std::make_shared<State<T>>();

private:
    /// Frees the frame first, so that waiters never see the task's arguments still alive.
    class Finish : public std::suspend_always {
    public:
        explicit Finish(PromiseBase& promise) : m_promise(promise) {}

        void await_suspend(std::coroutine_handle<> handle) noexcept {
            std::shared_ptr<StateBase> state = std::move(m_promise.m_state);
            handle.destroy();
            state->done = true;
            resumeWaiters(std::move(state));
        }

    private:
        PromiseBase& m_promise;
    };
};

template <typename T>
struct Promise : PromiseBase<T> {
    void return_value(T value) { this->m_state->value.emplace(std::move(value)); }
};

template <>
struct Promise<void> : PromiseBase<void> {
    void return_void() {}
};

} // namespace detail

/// The result of an asynchronous operation on the UI thread.
///
/// A coroutine that returns a Task starts at once, runs until its first suspension and keeps the
/// TaskContext it started in. Copies share one result, and any number of coroutines may await it.
/// When the coroutine ends, its awaiters resume at once, inside the call that resumed it last.
/// Dropping a Task does not cancel the work; hand work that nobody awaits to `spawn`.
/// A coroutine takes its parameters by value: a reference would dangle after the first await.
template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using value_type = T;

    bool isDone() const { return m_state->done; }

    /// The value of a finished task, or its failure thrown. A move-only value is taken out.
    T result() const {
        Q_ASSERT(isDone());
        m_state->rethrowFailure();
        if constexpr (std::is_copy_constructible_v<T>)
            return *m_state->value;
        else if constexpr (!std::is_void_v<T>)
            return std::move(*m_state->value);
    }

    bool await_ready() const { return isDone(); }
    void await_suspend(std::coroutine_handle<> waiter) const {
        m_state->waiters.push_back({.handle = waiter});
    }

    /// A value that nobody else can ask for is moved up a chain of awaits, not copied at each.
    T await_resume() const {
        if constexpr (!std::is_void_v<T>) {
            if (m_state.use_count() == 1 && !m_state->failure)
                return std::move(*m_state->value);
        }
        return result();
    }

private:
    friend class detail::PromiseBase<T>;
    friend class detail::Guarded<T>;
    friend class Completer<T>;

    explicit Task(std::shared_ptr<detail::State<T>> state) : m_state(std::move(state)) {}

    std::shared_ptr<detail::State<T>> m_state;
};

namespace detail {

/// What the copies of one Completer share. Tasks hold the state alone, so this goes with the
/// last copy of the Completer and fails a task that is still open.
template <typename T>
struct Producer {
    Producer() = default;
    ~Producer() { abandon(state); }
    Q_DISABLE_COPY_MOVE(Producer)

    const std::shared_ptr<State<T>> state = std::make_shared<State<T>>();
};

} // namespace detail

/// Finishes a Task from a callback. Copies share the task, and the first outcome wins. When the
/// last copy goes without an outcome, the task fails with a CancelledError.
/// Waiters resume from the event loop, never inside the signal or destructor that completes it.
template <typename T>
class Completer {
public:
    Task<T> task() const { return Task<T>(state()); }
    bool isCompleted() const { return state()->done; }

    void complete() const requires std::is_void_v<T> { complete(std::monostate()); }

    void complete(detail::Stored<T> value) const {
        if (isCompleted())
            return;
        state()->value.emplace(std::move(value));
        detail::finishQueued(state());
    }

    void fail(std::exception_ptr failure) const {
        if (isCompleted())
            return;
        state()->failure = std::move(failure);
        detail::finishQueued(state());
    }

    template <std::derived_from<std::exception> Failure>
    void fail(Failure failure) const {
        fail(std::make_exception_ptr(std::move(failure)));
    }

private:
    const std::shared_ptr<detail::State<T>>& state() const { return m_producer->state; }

    std::shared_ptr<detail::Producer<T>> m_producer = std::make_shared<detail::Producer<T>>();
};

namespace detail {

/// Awaits a task for a coroutine that needs `owner`; made by `guarded`.
template <typename T>
class Guarded {
public:
    Guarded(const QObject* owner, Task<T> task) : m_owner(owner), m_task(std::move(task)) {}

    bool await_ready() const { return m_owner && m_task.isDone(); }

    template <typename U>
    bool await_suspend(std::coroutine_handle<Promise<U>> handle) {
        std::shared_ptr<StateBase> ownTask = handle.promise().sharedState();
        StateBase& awaited = *m_task.m_state;
        if (!awaited.done) {
            awaited.waiters.push_back({handle, std::move(ownTask), m_owner});
            return true;
        }
        // Already done, but the owner went before the coroutine came to this await.
        awaited.failureObserved = true;
        endQuietly(handle, std::move(ownTask)); // destroys this awaiter with the frame
        return true;
    }

    T await_resume() const { return m_task.await_resume(); }

private:
    QPointer<const QObject> m_owner;
    Task<T> m_task;
};

} // namespace detail

/// Awaits `task` on behalf of `owner`, for a coroutine that uses `owner` after the await. When
/// `owner` is gone by the time the coroutine would resume, its frame is destroyed instead: nothing
/// after the await runs, only the destructors of its locals, and the task's failure goes with it.
/// Whoever awaits the coroutine sees a CancelledError, which `spawn` drops. `owner` must be alive
/// or null here: a coroutine that has awaited without a guard before passes a QPointer.
template <typename T>
detail::Guarded<T> guarded(const QObject* owner, Task<T> task) {
    return detail::Guarded<T>(owner, std::move(task));
}

/// A callable without arguments that starts a task.
template <typename F>
concept AsyncOperation =
    std::same_as<std::invoke_result_t<F&>, Task<typename std::invoke_result_t<F&>::value_type>>;

/// The task type of an operation.
template <AsyncOperation F>
using TaskOf = std::invoke_result_t<F&>;

/// Starts an operation and keeps its closure alive until it ends. A coroutine lambda reads its
/// captures through the closure, so calling a temporary one directly leaves them dangling.
template <AsyncOperation F>
TaskOf<F> start(F operation) {
    co_return co_await operation();
}

/// Starts an operation under the given context values.
template <AsyncOperation F>
TaskOf<F> startWithContext(TaskContext context, F operation) {
    const ScopedContext scope(std::move(context));
    return start(std::move(operation));
}

namespace detail {

template <typename T>
Task<> reportingFailure(Task<T> task) {
    try {
        co_await task;
    } catch (...) {
        // The end of a detached task: nobody else is left to receive the failure.
        reportFailure(std::current_exception());
    }
}

} // namespace detail

/// Lets a task run on with nobody awaiting it. A failure goes to `reportFailure`, which drops a
/// cancellation.
template <typename T>
void spawn(Task<T> task) {
    (void)detail::reportingFailure(std::move(task));
}

template <AsyncOperation F>
void spawn(F operation) {
    spawn(start(std::move(operation)));
}

} // namespace veltram::engine

namespace veltram {
using engine::Completer;
using engine::guarded;
using engine::spawn;
using engine::Task;
} // namespace veltram
