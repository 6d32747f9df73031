#include "engine/ui/snack_bar.h"

#include "tests/support/themed.h"

#include <QElapsedTimer>

namespace veltram::test {
namespace {

using namespace engine;
using namespace std::chrono_literals;

class SnackBarTest : public testing::Test {
protected:
    SnackBarTest() {
        messenger->setChild(new QWidget);
        messenger->resize(800, 600);
        messenger->show();
    }

    QWidget* bar() const { return findVisible(*messenger, "snackBar"); }
    QString shown() const { return bar() ? bar()->accessibleName() : QString(); }

    std::unique_ptr<SnackBarMessenger> messenger = std::make_unique<SnackBarMessenger>();
};

TEST_F(SnackBarTest, EachGetsItsWholeDurationInTurn) {
    QElapsedTimer elapsed;
    elapsed.start();
    const auto first = messenger->showSnackBar({"Первое", 40ms});
    const auto second = messenger->showSnackBar({"Второе", 60ms, "Вернуть", [] { FAIL(); }});
    showSnackBar(messenger->child(), "Третье");
    EXPECT_EQ(shown(), "Первое");
    await(second);
    EXPECT_TRUE(first.isDone());
    EXPECT_GE(elapsed.elapsed(), 100);
    EXPECT_EQ(shown(), "Третье");
}

TEST_F(SnackBarTest, TheActionRunsAfterItsBarHasGoneAndTheCloseIconRunsNothing) {
    const SnackBar offer{"Запись удалена", 1h, "Вернуть",
                         [&] { showSnackBar(messenger.get(), "Запись восстановлена"); }, true};
    spawn(messenger->showSnackBar(offer));
    click(findVisible(*messenger, "snackBarClose"));
    EXPECT_EQ(shown(), "");

    spawn(messenger->showSnackBar(offer));
    click(findVisible(*messenger, "snackBarAction"));
    EXPECT_EQ(shown(), "Запись восстановлена");
}

TEST_F(SnackBarTest, ClearingOrDestroyingReleasesEveryWaiter) {
    const std::function<void()> endings[] = {[&] { messenger->clearSnackBars(); },
                                             [&] { messenger.reset(); }};
    for (const auto& end : endings) {
        const auto current = messenger->showSnackBar({"Первое", 1h});
        const auto queued = messenger->showSnackBar({"Второе", 1h});
        end();
        EXPECT_TRUE(current.isDone() && queued.isDone());
    }
}

TEST_F(SnackBarTest, FloatsAboveABottomBarWhileThatIsVisible) {
    auto* bottomBar = new QWidget(messenger->child());
    bottomBar->setGeometry(0, 534, 800, 66);
    messenger->keepAbove(bottomBar);
    showSnackBar(messenger.get(), "Сообщение");
    EXPECT_EQ(bar()->y() + bar()->height(), 584);
    bottomBar->show();
    EXPECT_EQ(bar()->y() + bar()->height(), 518);
}

} // namespace
} // namespace veltram::test
