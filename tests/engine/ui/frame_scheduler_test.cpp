/*
 * Checks when callbacks given to afterNextFrame() run: after layout and painting, in the order
 * requested, and only while their owner lives. A callback runs outside the caller's context, and
 * its failure does not stop the next one. endOfFrame() offers the same moment as a task to await,
 * and a FrameHold keeps it from completing.
 */
#include "engine/ui/frame_scheduler.h"

#include "tests/support/widgets.h"

#include <QTest>
#include <QVBoxLayout>

namespace veltram::engine {
namespace {

using test::await;
using testing::ElementsAre;

class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(FrameScheduler, CallbackSeesWidgetsAddedAfterTheRequestLaidOutAndPainted) {
    QWidget window;
    window.resize(400, 400);
    auto* layout = new QVBoxLayout(&window);
    QWidget* outermost = nullptr;
    for (int depth = 0; depth < 8; ++depth) {
        auto* level = new QWidget;
        layout->addWidget(level, 0, Qt::AlignTop);
        layout = new QVBoxLayout(level);
        // Without margins each level is exactly as tall as its content, so the innermost height of
        // 123 must reach the outermost unchanged.
        layout->setContentsMargins({});
        outermost = outermost ? outermost : level;
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto* added = new PaintCounter;
    std::optional<std::pair<int, bool>> seen;
    // Requested before the widget gets its height or a parent, so the callback sees both only if
    // it runs after the layout has passed through all eight levels.
    afterNextFrame(&window, [&] { seen = {outermost->height(), added->paints > 0}; });
    added->setFixedHeight(123);
    layout->addWidget(added);

    EXPECT_FALSE(seen);
    test::drainEvents();
    EXPECT_EQ(seen, std::pair(123, true));
}

TEST(FrameScheduler, RunsInOrderAndPutsARequestFromACallbackIntoTheNextFrame) {
    const QObject owner;
    std::vector<int> order;
    afterNextFrame(&owner, [&] {
        order.push_back(1);
        // Queued while 1 runs, yet it comes after 2, which was already waiting.
        afterNextFrame(&owner, [&] { order.push_back(3); });
    });
    afterNextFrame(&owner, [&] { order.push_back(2); });
    test::drainEvents();
    EXPECT_THAT(order, ElementsAre(1, 2, 3));
}

TEST(FrameScheduler, DropsTheCallbackOfAnOwnerDestroyedInTheSameFrame) {
    const QObject first;
    auto second = std::make_unique<QObject>();
    // The first callback destroys the owner of the second, so owners have to be checked just
    // before each call, not once for the whole frame.
    afterNextFrame(&first, [&] { second.reset(); });
    afterNextFrame(second.get(), [] { ADD_FAILURE(); });
    await(endOfFrame());
    EXPECT_FALSE(second);
}

TEST(FrameScheduler, CallbacksShareNeitherTheCallersContextNorEachOthersFailure) {
    const test::ReportedFailures failures;
    const QObject owner;
    const ScopedContext scope({.scopeOverride = "anna"});
    std::optional<TaskContext> seen;
    afterNextFrame(&owner, [] { throw Error("сбой"); });
    afterNextFrame(&owner, [&] { seen = TaskContext::current(); });
    await(endOfFrame());
    // A default TaskContext means that the "anna" override, still in force here, did not reach the
    // callback.
    EXPECT_EQ(seen, TaskContext());
    EXPECT_THAT(failures.messages, ElementsAre("сбой"));
}

TEST(FrameScheduler, NoFrameEndsWhileHeld) {
    std::optional<FrameHold> hold(std::in_place);
    const Task<> frame = endOfFrame();
    test::drainEvents();
    EXPECT_FALSE(frame.isDone());
    // Destroying the hold releases the frame, and the same task can then finish.
    hold.reset();
    await(frame);
}

} // namespace
} // namespace veltram::engine
