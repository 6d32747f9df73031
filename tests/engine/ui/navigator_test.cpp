#include "engine/ui/dialog_route.h"
#include "engine/ui/page_route.h"
#include "tests/engine/ui/navigator_fixture.h"

namespace veltram::test {
namespace {

using namespace engine;
using NavigatorTest = NavigatorFixture;

struct RecordingObserver : NavigatorObserver {
    void didChangeTop(Route& top, Route* previous) override {
        changes << previous->name() + ">" + top.name();
    }
    QStringList changes;
};

TEST_F(NavigatorTest, ACoveredPageComesBackWithItsFocusAndTheResultArrives) {
    QWidget* const button = visible("home2");
    button->setFocus();
    const auto result = pushPage(twoButtons("details"), "details").result<int>();
    const QPointer details = visible("details");
    EXPECT_FALSE(visible("home"));
    EXPECT_EQ(details->size(), navigator().size());

    navigator().pop(42);
    EXPECT_EQ(await(result), 42);
    drainEvents();
    EXPECT_FALSE(details);
    EXPECT_EQ(visible("home2"), button);
    EXPECT_EQ(focused(), "home2");
}

TEST_F(NavigatorTest, ClosingARouteTwiceOrFromBelowLeavesTheOthersAlone) {
    const auto observer = std::make_shared<RecordingObserver>();
    navigator().addObserver(observer);
    Route& lower = pushPage(twoButtons("a"), "a");
    Route& upper = pushPage(twoButtons("b"), "b");
    const auto result = lower.result<bool>();

    lower.close();
    lower.close(true);
    EXPECT_EQ(await(result), std::nullopt);
    EXPECT_TRUE(upper.isCurrent());
    navigator().pop();
    navigator().pop();
    EXPECT_TRUE(visible("home"));
    EXPECT_EQ(observer->changes.join(' '), "/>a a>b b>/");
}

TEST_F(NavigatorTest, DestroyingTheNavigatorReleasesWhoeverAwaitsARoute) {
    const auto result = showDialog(&navigator(), twoButtons("dialog")).result<bool>();
    window.reset();
    EXPECT_EQ(await(result), std::nullopt);
}

TEST_F(NavigatorTest, BackRequestsAskTheGuardsWhileTheirOwnersLive) {
    const std::function<void()> requests[] = {
        [&] { press(Qt::Key_Left, Qt::AltModifier); },
        [&] {
            clickAt({2, 2}, Qt::BackButton);
        },
    };
    for (const auto& goBack : requests) {
        auto owner = std::make_unique<QObject>();
        pushPage(twoButtons("editor"), "editor").addPopGuard(owner.get(), [] { return true; });
        visible("editor1")->setFocus();
        goBack();
        EXPECT_TRUE(visible("editor"));
        owner.reset();
        goBack();
        EXPECT_TRUE(visible("home"));
    }
    EXPECT_FALSE(navigator().maybePop());
}

TEST_F(NavigatorTest, APageThatFailsToBuildLeavesTheStackAsItWas) {
    const auto failing = [](QWidget*) -> QWidget* { throw StateError("Сбой"); };
    EXPECT_THROW(navigator().push(std::make_unique<PageRoute>(failing)), StateError);
    EXPECT_FALSE(navigator().canPop());
    EXPECT_TRUE(visible("home"));
}

TEST_F(NavigatorTest, ANestedNavigatorStopsTheArrowsButNotTab) {
    QWidget* const home = visible("home");
    auto* nested = new Navigator(home);
    home->layout()->addWidget(nested);
    nested->start([](const QString&) { return std::make_unique<PageRoute>(twoButtons("inner")); });
    drainEvents();
    QWidget* const first = visible("inner1");
    EXPECT_EQ(Navigator::of(first), nested);
    EXPECT_EQ(Navigator::rootOf(first), &navigator());

    first->setFocus();
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), "inner1");
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), "inner2");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "home1");
}

TEST_F(NavigatorTest, ATransitionNeitherTakesInputNorStays) {
    setReducedAnimations(false);
    pushPage(twoButtons("details"), "details");
    const QPointer overlay = visible("transitionOverlay");
    ASSERT_TRUE(overlay);
    click(visible("details2"));
    EXPECT_EQ(focused(), "details2");
    EXPECT_TRUE(waitUntil([&] { return !overlay; }));
}

} // namespace
} // namespace veltram::test
