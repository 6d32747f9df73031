/*
 * Launches an application whose `main` is a coroutine that waits for `prepared` and then passes a
 * root widget to `runApp`. By completing or failing `prepared` before or after the launch, or
 * after the engine is gone, a test chooses the moment at which `main` goes on. `root` is a
 * QPointer, so it turns null when the widget is destroyed.
 */
#include "engine/view/run_app.h"

#include "engine/channels/messenger_pair.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/lifecycle.h"
#include "tests/support/widgets.h"

#include <QLineEdit>
#include <QPointer>

namespace veltram::engine {
namespace {

class RunApp : public testing::Test {
protected:
    /// Launches a `main` that waits for `prepared` and then shows `root`.
    void launch() {
        app = launchApp(m_launch, [this](QStringList) -> Task<> { return showWhenPrepared(); });
        test::drainEvents();
    }

    Completer<> prepared;
    QPointer<QWidget> root;
    int startFailures = 0;

private:
    Task<> showWhenPrepared() {
        co_await prepared.task();
        // A test that needs a particular root sets it before completing `prepared`. Otherwise a
        // plain widget is made.
        if (!root)
            root = new QWidget;
        runApp(root);
    }

    MessengerPair m_messengers;
    // Refers to the messengers, so it must be declared after them.
    AppLaunch m_launch{EngineProject("data"), *m_messengers.app, [this] { ++startFailures; }};

protected:
    // Declared last, so it is destroyed before the launch data and the messengers.
    std::unique_ptr<EmbeddedApp> app;
};

TEST_F(RunApp, TheProgramHearsOfTheFirstFrameBeforeTheApplicationDoes) {
    launch();
    // Registered in both orders of interest: nothing may be logged while `main` still waits, since
    // no root has been shown.
    QStringList log;
    app->setNextFrameCallback([&] { log.append("program"); });
    afterNextFrame(app->view(), [&] { log.append("application"); });
    test::drainEvents();
    EXPECT_THAT(log, testing::IsEmpty());

    prepared.complete();
    test::drainEvents();
    EXPECT_THAT(log, testing::ElementsAre("program", "application"));
    EXPECT_EQ(startFailures, 0);
}

TEST_F(RunApp, TheRootFollowsTheViewAndKeepsTheFocusItChose) {
    root = new QWidget;
    new QLineEdit(root);
    auto* field = new QLineEdit(root);
    // The second field is chosen before the root belongs to the view. Falling back to the first
    // field would show that the choice was lost.
    field->setFocus();
    prepared.complete();
    launch();

    app->view()->show();
    app->view()->resize(321, 123);
    test::drainEvents();
    EXPECT_EQ(root->geometry(), QRect(0, 0, 321, 123));
    EXPECT_EQ(app->view()->focusWidget(), field);
}

TEST_F(RunApp, AFailureOfMainIsReportedAndFailsTheStart) {
    const test::ReportedFailures failures;
    launch();
    prepared.fail(Error("сбой"));
    test::drainEvents();
    EXPECT_THAT(failures.messages, testing::ElementsAre("сбой"));
    EXPECT_EQ(startFailures, 1);
}

TEST_F(RunApp, StoppingTellsTheWidgetsAndThenDestroysThem) {
    prepared.complete();
    launch();
    std::optional<LifecycleState> heard;
    // With `root` as the context, the connection ends when the root is destroyed. Hearing
    // `detached` therefore proves that the widgets were told first.
    QObject::connect(&Lifecycle::instance(), &Lifecycle::stateChanged, root,
                     [&](LifecycleState state) { heard = state; });
    app.reset();
    EXPECT_EQ(heard, LifecycleState::detached);
    EXPECT_FALSE(root);
}

TEST_F(RunApp, AMainThatOutlivesTheEngineLeavesNothingBehind) {
    launch();
    app.reset();
    // `main` is still suspended when the engine goes. Resumed later, it passes this root to
    // `runApp`, which has no view to put it in, so the widget must be destroyed and no failed
    // start counted.
    root = new QWidget;
    prepared.complete();
    test::drainEvents();
    EXPECT_FALSE(root);
    EXPECT_EQ(startFailures, 0);
}

} // namespace
} // namespace veltram::engine
