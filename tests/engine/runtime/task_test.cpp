/*
 * Checks the coroutine runtime: contexts that follow a task across its awaits, how an outcome
 * reaches waiters or is reported, timeouts and delays, and work on other threads. The coroutines
 * live on the test's own thread, so a test has to turn the event loop through await, waitUntil or
 * drainEvents before it can see their results. Weak pointers watch when a frame or closure is
 * freed, and thread ids show where work ran.
 */
#include "engine/runtime/async.h"

#include "tests/support/testing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>

#include <qcoro/qcorotimer.h>

#include <atomic>
#include <future>
#include <set>
#include <stdexcept>

namespace veltram::test {
namespace {

using namespace engine;
using namespace std::chrono_literals;
using testing::Each;
using testing::ElementsAre;

// Reads the context after a pause, so the answer is what was restored on resuming and not what was
// set at the call.
Task<TaskContext> contextAfter(std::chrono::milliseconds pause) {
    co_await delay(pause);
    co_return TaskContext::current();
}

// The turn of the event loop lets the call return first, so the failure arrives when a waiter is
// already there or has been given up.
Task<int> failLater() {
    co_await nextTurn();
    throw StateError("Сбой");
}

/// The context seen after each kind of await.
Task<std::vector<TaskContext>> contextsAcrossAwaits(Task<> shared) {
    std::vector<TaskContext> seen;
    const auto note = [&] { seen.push_back(TaskContext::current()); };
    co_await shared;
    note();
    QTimer timer;
    timer.start(1);
    // A timer awaited directly is no Task of the engine, and neither is the sleep below; the
    // context has to come back after them all the same.
    co_await timer;
    note();
    co_await QCoro::sleepFor(1ms);
    note();
    co_await runInBackground([] {});
    note();
    try {
        co_await failLater();
    } catch (const StateError&) {
        note();
    }
    // This is the sixth entry, after the shared task, the timer, the sleep, the worker and the
    // failure. It comes from a nested task, which must take over the context of the one that calls
    // it.
    seen.push_back(co_await contextAfter(1ms));
    co_return seen;
}

TEST(Task, InterleavedTasksEachKeepTheirOwnContext) {
    const TaskContext contexts[] = {{"anna", false}, {"boris", true}, {}};
    // Started under a foreign context, which must not rub off on the three tasks that wait for it.
    const auto shared = startWithContext({"someone else"}, [] { return delay(1ms); });
    std::vector<Task<std::vector<TaskContext>>> tasks;
    for (const auto& context : contexts)
        tasks.push_back(startWithContext(context, [&] { return contextsAcrossAwaits(shared); }));

    ASSERT_TRUE(waitUntil([&] {
        // The condition is checked from outside the tasks, where none of their contexts may still
        // be set.
        EXPECT_EQ(TaskContext::current(), TaskContext()) << "leaked into the event loop";
        return std::ranges::all_of(tasks, [](const auto& task) { return task.isDone(); });
    }));
    for (size_t i = 0; i < tasks.size(); ++i)
        EXPECT_THAT(tasks[i].result(), testing::AllOf(testing::SizeIs(6), Each(contexts[i])));
}

TEST(Task, MovesAValueToItsOnlyAwaiterAndCopiesASharedOne) {
    using Numbers = std::vector<int>;
    const int* storage = nullptr;
    const auto produce = [&]() -> Task<Numbers> {
        co_await nextTurn();
        Numbers numbers(3, 7);
        // Moving a vector keeps its buffer while copying makes a new one, so comparing this
        // address with the received one tells the two apart.
        storage = numbers.data();
        co_return numbers;
    };
    const auto receivesOriginal = [&](Task<Numbers> task) -> Task<bool> {
        // Moving the parameter gives up this coroutine's hold on the task. In the first call
        // nobody else holds it, so the value may be moved out; the shared task is also held by the
        // test, so its value must stay and be copied.
        const Numbers numbers = co_await std::move(task);
        EXPECT_THAT(numbers, ElementsAre(7, 7, 7));
        co_return numbers.data() == storage;
    };
    EXPECT_TRUE(await(receivesOriginal(start(produce))));

    const Task<Numbers> shared = produce();
    const Task<bool> first = receivesOriginal(shared);
    EXPECT_FALSE(await(receivesOriginal(shared)));
    EXPECT_FALSE(await(first));
    EXPECT_THAT(shared.result(), ElementsAre(7, 7, 7));
}

TEST(Task, AScopeOpenedInsideATaskLastsAcrossAwaitsAndEndsWithItsBlock) {
    const auto task = start([]() -> Task<std::vector<TaskContext>> {
        std::vector<TaskContext> seen;
        {
            // The scope lives in a frame that gets suspended. It must vanish for the code outside
            // meanwhile, as the check after start expects, and be back when the frame resumes.
            const ScopedContext inner({"guest"});
            co_await nextTurn();
            seen.push_back(TaskContext::current());
        }
        seen.push_back(co_await contextAfter(1ms));
        co_return seen;
    });
    EXPECT_EQ(TaskContext::current(), TaskContext());
    EXPECT_THAT(await(task), ElementsAre(TaskContext{"guest"}, TaskContext()));
}

TEST(Task, EveryAwaiterGetsTheFirstOutcomeAndNoneInsideTheCompletingCall) {
    const Completer<QString> completer;
    std::vector<QString> received;
    for (int i = 0; i < 2; ++i)
        spawn([&]() -> Task<> { received.push_back(co_await completer.task()); });
    completer.complete("first");
    // The outcome is settled already, so this failure changes nothing: both waiters still get
    // "first".
    completer.fail(StateError("late"));
    EXPECT_TRUE(received.empty());
    drainEvents();
    EXPECT_THAT(received, ElementsAre("first", "first"));
}

TEST(Task, SpawnKeepsTheClosureAliveExactlyUntilTheEnd) {
    auto captured = std::make_shared<int>();
    const std::weak_ptr<int> watch = captured;
    const Completer<> gate;
    // The closure takes over the last strong reference. A coroutine lambda reads its captures from
    // the closure object, so that object has to live until the body has ended.
    spawn([captured = std::move(captured), gate]() -> Task<> { co_await gate.task(); });
    EXPECT_FALSE(watch.expired());
    gate.complete();
    drainEvents();
    EXPECT_TRUE(watch.expired());
}

TEST(Task, AFailureNobodyAwaitsIsReportedOnce) {
    const ReportedFailures reported;
    spawn(failLater());
    (void)failLater();
    spawn(ignoringFailure(failLater()));
    drainEvents();
    // Three failures, two reports: the spawned task and the one thrown away count once each, the
    // ignored one does not.
    EXPECT_THAT(reported.messages, ElementsAre("Сбой", "Сбой"));
}

TEST(Task, TimeoutEndsOnlyATaskThatIsLate) {
    const Completer<int> late;
    EXPECT_THROW(await(withTimeout(late.task(), 5ms)), TimeoutError);
    // The timeout ended only the wait. The task itself is still open, can be completed now and
    // gives 7 to the next waiter.
    late.complete(7);
    EXPECT_EQ(await(withTimeout(late.task(), 5ms)), 7);
    EXPECT_EQ(failureOf<StateError>(withTimeout(failLater(), 10s)), "Сбой");
}

// Nothing stands for a FormatError here, while a cancellation and a standard exception pass
// through as they are, so neither can be mistaken for a missing value.
TEST(Task, OrNothingTurnsOnlyTheProjectsFailuresIntoNothing) {
    const Completer<int> value;
    value.complete(7);
    EXPECT_EQ(await(orNothing(value.task())), std::optional<int>(7));
    const Completer<int> failed;
    failed.fail(std::make_exception_ptr(FormatError("Сбой")));
    EXPECT_EQ(await(orNothing(failed.task())), std::nullopt);
    const Completer<int> cancelled;
    cancelled.fail(std::make_exception_ptr(CancelledError()));
    EXPECT_THROW(await(orNothing(cancelled.task())), CancelledError);
    const Completer<int> broken;
    broken.fail(std::make_exception_ptr(std::runtime_error("logic")));
    EXPECT_THROW(await(orNothing(broken.task())), std::runtime_error);
}

TEST(Task, BackgroundWorkRunsElsewhereAndBringsBackItsOutcome) {
    for (const auto worker : {Worker::pooled, Worker::dedicated}) {
        // The id comes back in a unique_ptr, so the result also has to be moved from the worker to
        // the waiter, as it cannot be copied.
        const auto thread = [] { return std::make_unique<Qt::HANDLE>(QThread::currentThreadId()); };
        EXPECT_NE(*await(runInBackground(thread, worker)), QThread::currentThreadId());
        EXPECT_THROW(await(runInBackground([] { throw FormatError("Сбой"); }, worker)),
                     FormatError);
    }
}

TEST(Task, SharesOfAJobRunSideBySideAndBringBackWhateverOneThrows) {
    constexpr int count = 4;
    std::vector<Qt::HANDLE> threads(count);
    std::atomic<int> started = 0;
    runInParallel(count, [&](int share) {
        threads[share] = QThread::currentThreadId();
        // Each waits for every other: run one after another, they would wait for ever.
        ++started;
        while (started < count)
            QThread::yieldCurrentThread();
    });
    // Share 0 runs on the calling thread. The set below then counts distinct ids, so four shares
    // must have had four threads.
    EXPECT_EQ(threads[0], QThread::currentThreadId());
    EXPECT_EQ(std::set(threads.begin(), threads.end()).size(), std::size_t(count));

    // Not only an Error: whatever a share throws reaches the caller instead of ending the program.
    std::atomic<int> ended = 0;
    const auto failing = [&](int share) {
        if (share == 2)
            throw std::length_error("share");
        ++ended;
    };
    EXPECT_THROW(runInParallel(count, failing), std::length_error);
    // Share 2 throws before it counts, so 3 of 4 get here. The call may not return earlier,
    // because the shares use variables of this function.
    EXPECT_EQ(ended, count - 1) << "the others ran to their end first";
}

/// Holds `kept` in its frame while it waits for a background job.
Task<> awaitBackground(std::shared_ptr<int> kept, QStringList* seen) {
    try {
        co_await runInBackground([] {});
        *seen << "finished";
    } catch (const CancelledError&) {
        *seen << "cancelled";
    }
    (void)kept;
}

TEST(Task, BackgroundWorkWhoseEndIsDroppedCancelsItsWaiterAndFreesTheFrame) {
    auto kept = std::make_shared<int>(0);
    const std::weak_ptr<int> frame = kept;
    QStringList seen;
    spawn(awaitBackground(std::move(kept), &seen));

    // The waiter has had no turn of the event loop yet, so this call alone must both wait for the
    // worker and resume the coroutine.
    finishQueuedWork();
    EXPECT_THAT(seen, ElementsAre("finished")) << "it waits for the worker and runs its end";

    kept = std::make_shared<int>(0);
    const std::weak_ptr<int> dropped = kept;
    spawn(awaitBackground(std::move(kept), &seen));
    // The worker must be done before the posted events are removed, or its end would be posted
    // afterwards and run after all.
    QThreadPool::globalInstance()->waitForDone();
    // The end the worker posted goes unrun, as when the application goes before it.
    QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    // With its end gone the job can no longer finish, so the waiter must be cancelled; this turn
    // lets it resume and free its frame.
    drainEvents();
    EXPECT_THAT(seen, ElementsAre("finished", "cancelled"));
    EXPECT_TRUE(frame.expired());
    EXPECT_TRUE(dropped.expired());
}

/// Notes the thread that destroys it.
struct NotesItsEnd {
    std::shared_ptr<std::promise<Qt::HANDLE>> ended = std::make_shared<std::promise<Qt::HANDLE>>();
    int value = 0;

    NotesItsEnd() = default;
    // The source is left without a promise, so destroying the emptied object reports nothing.
    // Setting the same promise twice would throw from a destructor and end the program.
    NotesItsEnd(NotesItsEnd&& other) noexcept
        : ended(std::exchange(other.ended, nullptr)), value(other.value) {}
    ~NotesItsEnd() {
        if (ended)
            ended->set_value(QThread::currentThreadId());
    }
};

TEST(Task, AValueFreedOnAWorkerStaysWhileHeldAndIsFreedElsewhereByItsLastHolder) {
    NotesItsEnd made;
    made.value = 7;
    // Taken before the move, since made has no promise afterwards.
    std::future<Qt::HANDLE> end = made.ended->get_future();
    std::shared_ptr<const NotesItsEnd> held = freedOnWorker(std::move(made));
    std::shared_ptr<const NotesItsEnd> other = held;
    held.reset();
    // Waiting for no time at all only asks whether the value has been freed yet.
    EXPECT_EQ(end.wait_for(0s), std::future_status::timeout) << "another holder keeps it";
    EXPECT_EQ(other->value, 7);

    other.reset();
    ASSERT_EQ(end.wait_for(5s), std::future_status::ready);
    EXPECT_NE(end.get(), QThread::currentThreadId()) << "the UI thread let go of it last";
}

TEST(Task, ADelayOfAnObjectEndsOrIsCancelledWithIt) {
    auto owner = std::make_unique<QObject>();
    const Task<> elapsed = delay(1ms, owner.get());
    await(elapsed);
    EXPECT_TRUE(elapsed.isDone());

    // An hour is far more than the test could wait, so the await can end in time only if the
    // owner's end cancels the delay.
    const Task<> pending = delay(1h, owner.get());
    owner.reset();
    EXPECT_THROW(await(pending), CancelledError);
}

TEST(Task, TheEndOfTheProgramDoesNotWaitForAWorkerThatNeverEnds) {
    // As a worker waiting for a lock that another process holds.
    auto release = std::make_shared<std::promise<void>>();
    const std::shared_future<void> released = release->get_future().share();
    // Shared with the worker, which is still running when the first finishQueuedWork gives up on
    // it.
    const auto ended = std::make_shared<std::atomic<bool>>(false);
    spawn(runInBackground(
        [released, ended] {
            released.wait();
            *ended = true;
        },
        Worker::dedicated));

    QElapsedTimer clock;
    clock.start();
    finishQueuedWork(200ms);
    // The bound lies below the 200 ms allowed, which leaves room for inexact timers.
    EXPECT_GE(clock.elapsed(), 150) << "the worker had its time";
    EXPECT_FALSE(*ended) << "the end gave up on the worker rather than waiting for it";

    // Now the worker can end, and the second wait sees it off before the test returns.
    release->set_value();
    finishQueuedWork();
}

} // namespace
} // namespace veltram::test
