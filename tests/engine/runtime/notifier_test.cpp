/*
 * Checks whom a notifier calls and in what surroundings: a listener belongs to an object, hears of
 * values that differ from the last one, and falls silent when it is removed or its object dies.
 */
#include "engine/runtime/notifier.h"

#include "tests/support/testing.h"

namespace veltram::test {
namespace {

using namespace engine;

TEST(Notifier, TellsLivingListenersOfRealChanges) {
    ValueNotifier<int> notifier;
    QObject kept, removed;
    auto destroyed = std::make_unique<QObject>();
    QString log;
    notifier.addListener(&kept, [&] { log += "k"; });
    notifier.addListener(&removed, [&] { log += "r"; });
    notifier.addListener(destroyed.get(), [&] { log += "d"; });

    notifier.setValue(1);
    notifier.setValue(1);
    notifier.removeListeners(&removed);
    destroyed.reset();
    notifier.setValue(2);
    // The first 1 gives "krd", the repeated 1 nothing, and 2 finds just the kept listener, which
    // adds the last "k".
    EXPECT_EQ(log, "krdk");
}

TEST(Notifier, ListenersShareNeitherContextNorFailuresWithTheChange) {
    const ReportedFailures reported;
    ChangeNotifier notifier;
    std::optional<TaskContext> seen;
    // Added first, so the second listener also shows that a throw does not stop the round.
    notifier.addListener(&notifier, [] { throw StateError("Сбой"); });
    notifier.addListener(&notifier, [&] { seen = TaskContext::current(); });

    const ScopedContext importing({"guest", true});
    notifier.notifyListeners();
    EXPECT_EQ(seen, TaskContext());
    EXPECT_TRUE(TaskContext::current().importing);
    EXPECT_THAT(reported.messages, testing::ElementsAre("Сбой"));
}

} // namespace
} // namespace veltram::test
