/*
 * Checks that queued jobs run one after another in the order given, each under the context of its
 * caller, and that neither a failing job nor the end of the queue object stops the rest.
 */
#include "engine/runtime/serial_queue.h"

#include "engine/runtime/async.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

using namespace engine;

TEST(SerialQueue, RunsInOrderUnderEachCallersContextAndSurvivesAFailure) {
    SerialQueue queue;
    QStringList log;
    const auto enqueue = [&](const QString& scope) {
        // This scope closes when enqueue returns, before "b" and "c" have begun, so the context
        // must be kept with each job.
        const ScopedContext context({scope});
        return queue.run([&log, scope]() -> Task<> {
            log << "+" + TaskContext::current().scopeOverride.value();
            co_await nextTurn();
            log << "-" + scope;
            if (scope == "b")
                throw StateError("Сбой");
        });
    };
    const Task<> tasks[] = {enqueue("a"), enqueue("b"), enqueue("c")};
    EXPECT_EQ(log.join(' '), "+a");

    // Waiting for the last job is enough, since the others must have ended before it could start.
    await(tasks[2]);
    EXPECT_EQ(log.join(' '), "+a -a +b -b +c -c");
    EXPECT_NO_THROW(tasks[0].result());
    EXPECT_THROW(tasks[1].result(), StateError);
    EXPECT_TRUE(queue.isIdle());
}

TEST(SerialQueue, ALongLineNeedsNeitherStackNorTheQueueObject) {
    const Completer<> gate;
    int finished = 0;
    {
        // The queue dies with this block while the closed gate still holds up its jobs; they
        // finish after it is gone.
        SerialQueue queue;
        for (int i = 0; i < 50000; ++i) {
            spawn(queue.run([&]() -> Task<> {
                co_await gate.task();
                ++finished;
            }));
        }
    }
    gate.complete();
    EXPECT_TRUE(waitUntil([&] { return finished == 50000; }));
}

} // namespace
} // namespace veltram::test
