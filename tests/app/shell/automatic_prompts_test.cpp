#include "engine/runtime/async.h"
#include "engine/ui/dialog_route.h"
#include "tests/app/shell/shell_fixture.h"

namespace veltram::test {
namespace {

using namespace engine;
using namespace std::chrono_literals;

class AutomaticPromptsTest : public ShellFixture {
protected:
    AutomaticPromptsTest() {
        openPage(keyed("home"));
        navigator().addObserver(observer);
    }

    /// Prompts whose probe is `probe` and which stay on screen until `closed` is completed.
    void start(std::chrono::milliseconds probeLimit = 1h) {
        const auto prompt = [this](const QString& name) {
            return [this, name] {
                shown << name;
                closed = {};
                return closed.task();
            };
        };
        probe = {};
        prompts.emplace(*observer, updates,
                        AutomaticPrompts::Operations{[this] { return probe.task(); },
                                                     prompt("setup"), prompt("update"),
                                                     probeLimit});
        spawn(prompts->checkNotificationSetup());
    }

    QString shownSoFar() const {
        settle();
        return shown.join(' ');
    }

    Completer<bool> probe;
    Completer<> closed;
    QStringList shown;
    std::optional<AutomaticPrompts> prompts;
};

TEST_F(AutomaticPromptsTest, OneAtATimeAfterTheProbeWithTheSetupFirst) {
    start();
    updates.release();
    EXPECT_EQ(shownSoFar(), "");
    probe.complete(true);
    EXPECT_EQ(shownSoFar(), "setup");
    updates.release();
    EXPECT_EQ(shownSoFar(), "setup");
    closed.complete();
    EXPECT_EQ(shownSoFar(), "setup update");
    closed.complete();
    EXPECT_EQ(shownSoFar(), "setup update");
}

TEST_F(AutomaticPromptsTest, TheConditionsAreCheckedAgainAfterTheFrame) {
    start();
    probe.complete(false);
    settle();
    updates.release();
    showDialog(&navigator(), keyed("dialog"));
    EXPECT_EQ(shownSoFar(), "");

    navigator().pop();
    prompts->schedulePrompt();
    report(LifecycleState::inactive);
    EXPECT_EQ(shownSoFar(), "");
    report(LifecycleState::resumed);
    prompts->schedulePrompt();
    EXPECT_EQ(shownSoFar(), "update");
    closed.complete();
}

TEST_F(AutomaticPromptsTest, NoFailureHoldsBackTheNextPrompt) {
    const ReportedFailures reported;
    const std::function<void()> mishaps[] = {
        [&] { start(1ms); },
        [&] { start(), probe.fail(MissingPluginError()); },
        [&] { start(), probe.fail(PlatformError("denied", "Отказано")); },
        [&] { start(), probe.fail(StateError("Сбой проверки")); },
        [&] { start(), probe.complete(true), settle(), closed.fail(StateError("Сбой окна")); },
    };
    for (const auto& mishap : mishaps) {
        shown.clear();
        mishap();
        updates.release();
        EXPECT_TRUE(waitUntil([&] { return shown.contains("update"); }));
        closed.complete();
    }
    EXPECT_THAT(reported.messages, testing::ElementsAre("Сбой проверки", "Сбой окна"));
}

} // namespace
} // namespace veltram::test
