/*
 * Checks how a task ends when its completer is finished, copied, replaced or let go without an
 * outcome. The tests start a waiter, act on the completer and then drain the event loop, since
 * waiters resume from there and not inside the call that ends the task. Where a ReportedFailures
 * is kept, it shows which failures reached nobody.
 */
#include "engine/runtime/async.h"

#include "tests/support/testing.h"

namespace veltram::test {
namespace {

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

/// Notes what a waiter saw of its task, and holds `kept` in its frame until it ends.
Task<> note(Task<int> task, std::shared_ptr<int> kept, QStringList* seen) {
    // Each ending leaves its own note: a value becomes a number with kept added, a StateError its
    // message, a cancellation a fixed word. With 0 in kept, a value of 7 is noted as "7".
    try {
        *seen << QString::number(co_await task + *kept);
    } catch (const StateError& failure) {
        *seen << failure.message();
    } catch (const CancelledError&) {
        *seen << "cancelled";
    }
}

TEST(Completer, TheLastCopyGoingWithoutAnOutcomeCancelsTheWaitersAndFreesTheirFrames) {
    const ReportedFailures reported;
    auto kept = std::make_shared<int>(0);
    // The one strong reference moves into the coroutine below, so this pointer expires exactly
    // when that frame is destroyed.
    const std::weak_ptr<int> frame = kept;
    QStringList seen;
    std::optional<Completer<int>> completer(std::in_place);
    std::optional<Completer<int>> copy = completer;
    const Task<int> task = completer->task();
    spawn(note(task, std::move(kept), &seen));
    // A second waiter that catches nothing: the cancellation ends it too, and the empty report at
    // the end covers it.
    spawn([task]() -> Task<> { co_await task; });

    completer.reset();
    drainEvents();
    EXPECT_FALSE(task.isDone()) << "a copy is left to finish it";

    copy.reset();
    EXPECT_TRUE(task.isDone());
    EXPECT_THAT(seen, IsEmpty()) << "waiters resume from the event loop";
    drainEvents();
    EXPECT_THAT(seen, ElementsAre("cancelled"));
    EXPECT_TRUE(frame.expired());
    EXPECT_THROW(task.result(), CancelledError);
    EXPECT_THAT(reported.messages, IsEmpty());
}

TEST(Completer, AnOutcomeGivenBeforeTheLastCopyGoesStays) {
    const struct {
        const char* name;
        std::function<void(Completer<int>&)> finish;
        QString seen;
    } cases[] = {
        {"completed", [](Completer<int>& completer) { completer.complete(7); }, "7"},
        {"failed", [](Completer<int>& completer) { completer.fail(StateError("Сбой")); }, "Сбой"},
        {"dropped", [](Completer<int>&) {}, "cancelled"},
        {"replaced", [](Completer<int>& completer) { completer = {}; }, "cancelled"},
    };
    const ReportedFailures reported;
    for (const auto& [name, finish, expected] : cases) {
        QStringList seen;
        {
            // The inner block ends the completer's life before the events are drained. In the
            // "dropped" case that alone ends the task; in "replaced" the assignment has already
            // let go of the last copy.
            Completer<int> completer;
            spawn(note(completer.task(), std::make_shared<int>(0), &seen));
            finish(completer);
        }
        drainEvents();
        EXPECT_THAT(seen, ElementsAre(expected)) << name;
    }
    EXPECT_THAT(reported.messages, IsEmpty());
}

TEST(Completer, ACancellationNobodyLooksAtIsNotReportedUnlikeAFailure) {
    const ReportedFailures reported;
    {
        const Completer<> cancelled;
        (void)cancelled.task();
        const Completer<> failed;
        failed.fail(StateError("Сбой"));
        (void)failed.task();
    }
    spawn(ignoringFailure(Completer<QString>().task()));
    // The temporary completer is gone at the end of this statement, so the task is cancelled long
    // before the ten seconds are over.
    spawn(withTimeout(Completer<int>().task(), std::chrono::seconds(10)));
    drainEvents();
    EXPECT_THAT(reported.messages, ElementsAre("Сбой"));
}

TEST(Completer, ACallbackThatIsDroppedUncalledCancelsTheTask) {
    auto callback = std::make_unique<std::function<void()>>();
    const Task<> task = [&] {
        // This local ends when the lambda returns, which leaves the copy captured by the callback
        // as the last one. Resetting the callback therefore ends the task.
        const Completer<> called;
        *callback = [called] { called.complete(); };
        return called.task();
    }();
    drainEvents();
    EXPECT_FALSE(task.isDone());
    callback.reset();
    EXPECT_THROW(await(task), CancelledError);
}

} // namespace
} // namespace veltram::test
