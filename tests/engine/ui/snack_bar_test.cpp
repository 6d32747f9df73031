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

TEST_F(SnackBarTest, FloatsAboveEveryBottomBarAndBesideWhatItSpeaksOf) {
    auto* navigation = new QWidget(messenger->child());
    navigation->setGeometry(0, 534, 800, 66);
    auto* dock = new QWidget(messenger->child());
    dock->setGeometry(0, 474, 800, 60);
    messenger->keepAbove(navigation);
    messenger->keepAbove(dock);
    navigation->show();
    dock->show();
    showSnackBar(messenger.get(), "Сообщение");
    EXPECT_EQ(bar()->geometry().bottom() + 1, 474 - 16) << "above the higher of the two";
    dock->hide();
    EXPECT_EQ(bar()->geometry().bottom() + 1, 534 - 16);
    messenger->hideCurrentSnackBar();

    // A restored row where the bar would stand: the bar keeps clear of it.
    auto* row = new QWidget(messenger->child());
    row->setGeometry(0, 480, 800, 40);
    row->show();
    spawn(messenger->showSnackBar({.message = "Запись восстановлена", .about = row}));
    const QRect place = bar()->geometry();
    EXPECT_FALSE(place.intersects(row->geometry()));
    EXPECT_EQ(place.bottom() + 1, 480 - 16);
    messenger->hideCurrentSnackBar();

    // Without room above it the bar stays where it was.
    row->setGeometry(0, 20, 800, 480);
    spawn(messenger->showSnackBar({.message = "Запись восстановлена", .about = row}));
    EXPECT_EQ(bar()->geometry().bottom() + 1, 534 - 16);
}

TEST_F(SnackBarTest, KeepsClearOfWhatItSpeaksOfWhileThatMoves) {
    // A row of a list whose rows above it are built after the bar shows, and that scrolls.
    auto* content = new QWidget(messenger->child());
    content->setGeometry(0, 0, 800, 600);
    auto* row = new QWidget(content);
    row->setGeometry(0, 100, 800, 40);
    content->show();
    row->show();
    spawn(messenger->showSnackBar({.message = "Запись восстановлена", .about = row}));
    const auto clear = [&] {
        return !bar()->geometry().intersects(
            QRect(row->mapTo(messenger.get(), QPoint()), row->size()));
    };
    row->move(0, 520);
    EXPECT_TRUE(clear()) << "the row moved under the bar";
    content->move(0, -30);
    EXPECT_TRUE(clear()) << "what holds the row moved";
    row->resize(800, 70);
    EXPECT_TRUE(clear()) << "the row grew";
    messenger->hideCurrentSnackBar();

    // Once the bar has gone its row's moves no longer place the next one.
    showSnackBar(messenger.get(), "Сообщение");
    const QRect place = bar()->geometry();
    row->move(0, 400);
    EXPECT_EQ(bar()->geometry(), place);
}

} // namespace
} // namespace veltram::test
