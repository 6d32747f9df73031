/*
 * Checks that a window's events are turned into the application's lifecycle state. The window
 * passes each event to `WindowLifecycle` before handling it, and the tests read the result from
 * the shared `Lifecycle` instance.
 */
#include "engine/view/window_lifecycle.h"

#include "engine/ui/lifecycle.h"
#include "tests/support/widgets.h"

namespace veltram::engine {
namespace {

class WatchedWindow : public QWidget {
protected:
    bool event(QEvent* event) override {
        m_lifecycle.windowEvent(*this, *event);
        return QWidget::event(event);
    }

private:
    WindowLifecycle m_lifecycle;
};

bool reaches(LifecycleState state) {
    // A window system may apply a change later, so the state is waited for and not read at once.
    return test::waitUntil([state] { return Lifecycle::instance().state() == state; });
}

TEST(WindowLifecycle, SaysNothingBeforeTheWindowHasBeenActive) {
    WatchedWindow window;
    window.showMinimized();
    test::drainEvents();
    window.hide();
    test::drainEvents();
    // The instance is shared, so this needs that no earlier window in the process has reported a
    // state.
    EXPECT_EQ(Lifecycle::instance().state(), std::nullopt);
}

TEST(WindowLifecycle, FollowsMinimisingAndHiding) {
    WatchedWindow window;
    window.show();
    EXPECT_TRUE(reaches(LifecycleState::resumed));
    window.showMinimized();
    EXPECT_TRUE(reaches(LifecycleState::hidden));
    window.showNormal();
    EXPECT_TRUE(reaches(LifecycleState::resumed));
    window.hide();
    EXPECT_TRUE(reaches(LifecycleState::hidden));
}

} // namespace
} // namespace veltram::engine
