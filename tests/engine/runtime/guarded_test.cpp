/*
 * Checks that a coroutine waiting through guarded goes on while its owner lives, and otherwise
 * ends as cancelled without running another line of its body. A Scene holds the owner, two
 * completers and a log: the gate decides when the member coroutine reaches its guarded await, the
 * answer when that await can finish. The cases put these two steps and the end of the owner in
 * different orders, then compare the log, the frame, the task and the reported failures.
 */
#include "engine/runtime/async.h"

#include "tests/support/testing.h"

namespace veltram::test {
namespace {

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

/// A member coroutine in small: it awaits `first` as it likes, then `awaited` guarded, and uses
/// its owner after that. `kept` lives in its frame. The owner is held weakly, as it would be by a
/// coroutine that awaits before it knows it needs the owner.
Task<qsizetype> member(QPointer<QObject> owner, Task<> first, Task<int> awaited,
                       std::shared_ptr<int> kept, QStringList* log) {
    // Holding the coroutine here lets a test destroy the owner before the guarded await is
    // reached.
    co_await first;
    const int value = co_await guarded(owner, awaited);
    *log << "after the await";
    // The sum needs the awaited value, the frame and the owner at once: 2 from the answer, 1 in
    // kept and the 4 letters of the name "kept" make 7.
    co_return value + *kept + owner->objectName().size();
}

/// Awaits the member coroutine as an ordinary caller would.
Task<> caller(Task<qsizetype> task, QStringList* log) {
    // The handler takes Error alone. The tests that lose the owner expect an empty log, so a
    // cancellation has to pass it and skip the last line as well.
    try {
        *log << "caller got " + QString::number(co_await task);
    } catch (const Error& failure) {
        *log << "caller caught " + failure.message();
    }
    *log << "caller went on";
}

/// An owner, what its member coroutine awaits, and what came of it.
struct Scene {
    /// Starts the member coroutine under a context of its own, and its caller.
    void start(const Task<>& first, const Task<int>& awaited) {
        auto kept = std::make_shared<int>(1);
        // Taken before the lambda below moves kept away; afterwards there would be nothing left
        // here to watch.
        frame = kept;
        // The named context differs from the default one, so a test can tell whether it stays
        // behind after the coroutine has ended.
        task = startWithContext(
            {"guest"}, [&] { return member(owner.get(), first, awaited, std::move(kept), &log); });
        spawn(caller(*task, &log));
    }

    // Declared first and so destroyed last: it is still there while the other members go.
    const ReportedFailures reported{};
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    const Completer<int> answer{};
    const Completer<> gate{};
    // Empty until start has run, so start must come before any look at the result.
    std::optional<Task<qsizetype>> task;
    std::weak_ptr<int> frame;
    QStringList log;
};

TEST(GuardedAwait, GoesOnWhileTheObjectLives) {
    Scene scene;
    scene.owner->setObjectName("kept");
    scene.gate.complete();
    scene.start(scene.gate.task(), scene.answer.task());
    scene.answer.complete(2);
    drainEvents();
    EXPECT_THAT(scene.log, ElementsAre("after the await", "caller got 7", "caller went on"));
    EXPECT_TRUE(scene.frame.expired());

    // A unique_ptr cannot be copied, so this compiles only if guarded passes the value of a
    // temporary task on by moving it.
    const auto moveOnly = [&scene]() -> Task<int> {
        const auto value = co_await guarded(
            scene.owner.get(), runInBackground([] { return std::make_unique<int>(3); }));
        co_return *value;
    };
    EXPECT_EQ(await(moveOnly), 3);
}

TEST(GuardedAwait, EndsQuietlyWhenTheObjectIsGoneByTheTimeItWouldResume) {
    const struct {
        const char* name;
        std::function<void(Scene&)> act;
    } cases[] = {
        {"gone before the task finishes",
         [](Scene& test) {
             test.start(test.gate.task(), test.answer.task());
             test.gate.complete();
             // Draining takes the coroutine past the gate, so the owner goes while the guarded
             // await is already waiting.
             drainEvents();
             test.owner.reset();
             test.answer.complete(2);
         }},
        {"gone before the task fails, which goes unreported",
         [](Scene& test) {
             test.gate.complete();
             test.start(test.gate.task(), test.answer.task());
             test.owner.reset();
             test.answer.fail(StateError("Сбой"));
         }},
        {"destroyed by a waiter of the same task resumed before it",
         [](Scene& test) {
             // Started ahead of the member coroutine, this waiter is the first in line for the
             // answer. The owner is still alive when the task finishes and gone when the member's
             // turn comes.
             spawn([&test]() -> Task<> {
                 co_await test.answer.task();
                 test.owner.reset();
             });
             test.gate.complete();
             test.start(test.gate.task(), test.answer.task());
             test.answer.complete(2);
         }},
        {"a coroutine task that ends inline after the object went",
         [](Scene& test) {
             // The guarded task is a coroutine itself, so it ends when it resumes from its own
             // wait and not by a call on a completer.
             const Task<int> inner = engine::start(
                 [&test]() -> Task<int> { co_return co_await test.answer.task() * 2; });
             test.gate.complete();
             test.start(test.gate.task(), inner);
             test.owner.reset();
             test.answer.complete(2);
         }},
        {"gone before the coroutine reaches the await of a finished task",
         [](Scene& test) {
             // The answer is there from the start, so the guarded await has nothing to wait for
             // and must still notice that the owner is gone.
             test.answer.complete(2);
             test.start(test.gate.task(), test.answer.task());
             drainEvents();
             test.owner.reset();
             test.gate.complete();
         }},
        {"gone before the coroutine reaches the await of a pending task",
         [](Scene& test) {
             test.start(test.gate.task(), test.answer.task());
             test.owner.reset();
             test.gate.complete();
             drainEvents();
             EXPECT_FALSE(test.frame.expired()) << "it ends when it would resume";
             test.answer.complete(2);
         }},
    };
    for (const auto& [name, act] : cases) {
        Scene test;
        act(test);
        drainEvents();
        EXPECT_THAT(test.log, IsEmpty()) << name;
        EXPECT_TRUE(test.frame.expired()) << name;
        EXPECT_THROW(test.task->result(), CancelledError) << name;
        EXPECT_THAT(test.reported.messages, IsEmpty()) << name;
        // The member ran as "guest"; cutting it short must not leave that context set for whatever
        // runs next.
        EXPECT_EQ(TaskContext::current(), TaskContext()) << name;
    }
}

TEST(GuardedAwait, OtherWaitersOfTheTaskStillGetItsOutcome) {
    Scene scene;
    scene.gate.complete();
    scene.start(scene.gate.task(), scene.answer.task());
    // An unguarded waiter on the same task: the failure has to reach it although the guarded one
    // drops out in silence.
    const Task<int> other =
        engine::start([&scene]() -> Task<int> { co_return co_await scene.answer.task(); });
    scene.owner.reset();
    scene.answer.fail(StateError("Сбой"));
    EXPECT_EQ(failureOf<StateError>(other), "Сбой");
    EXPECT_THROW(scene.task->result(), CancelledError);
    EXPECT_THAT(scene.log, IsEmpty());
}

} // namespace
} // namespace veltram::test
