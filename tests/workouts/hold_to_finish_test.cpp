/*
 * Checks a button that finishes a workout when it is held long enough and released over itself,
 * and that asks for confirmation when used from the keyboard. The fixture's callback counts the
 * finishes, and the mouse tests go through press, a real wait and release, since arming depends on
 * elapsed time.
 */
#include "workouts/hold_to_finish.h"

#include "engine/ui/lifecycle.h"
#include "tests/support/window_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;

class HoldToFinishTest : public WindowFixture {
protected:
    void SetUp() override {
        openPage([this](QWidget*) {
            button = new HoldToFinish([this] { ++finishes; }, "Завершить тренировку");
            return button;
        });
    }

    // Does not settle, so a test can check the holding state straight after the press.
    void pressMouse(Qt::MouseButton which = Qt::LeftButton) {
        QTest::mousePress(button, which, {}, button->rect().center());
    }
    // A null point stands for the centre. QPoint(0, 0) is null as well, so the top left corner
    // cannot be asked for.
    void release(QPoint at = {}) {
        QTest::mouseRelease(button, Qt::LeftButton, {}, at.isNull() ? button->rect().center() : at);
        settle();
    }
    // Waits in real time with events running. The extra 150 ms give the button room to arm after
    // the threshold.
    void hold() { QTest::qWait(HoldToFinish::holdMilliseconds + 150); }

    HoldToFinish* button = nullptr;
    int finishes = 0;
};

TEST_F(HoldToFinishTest, AHoldReleasedOverTheButtonFinishesOnce) {
    pressMouse();
    EXPECT_TRUE(button->holding());
    hold();
    EXPECT_TRUE(button->armed());
    EXPECT_TRUE(findText(*button, "Отпустите"));
    saveScreenshot("hold_to_finish_armed", *window);
    release();
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(snackBar(), "");
    EXPECT_FALSE(visible("holdConfirm"));
}

TEST_F(HoldToFinishTest, AShortTapOnlyExplains) {
    pressMouse();
    QTest::qWait(200);
    release();
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(snackBar(),
              "Удерживайте кнопку полсекунды и отпустите. Для отмены сдвиньте палец в сторону.");
    EXPECT_FALSE(visible("holdConfirm"));
}

TEST_F(HoldToFinishTest, SlidingOffAWrongButtonOrLeavingTheAppCancels) {
    pressMouse();
    hold();
    const QPoint outside(button->width() / 2, button->height() + 100);
    // The move names no changed button but reports the left one as still down, as a drag does. The
    // point lies 100 pixels below the button.
    QMouseEvent move(QEvent::MouseMove, outside, button->mapToGlobal(outside), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(button, &move);
    EXPECT_FALSE(button->holding());
    release(outside);

    pressMouse(Qt::RightButton);
    EXPECT_FALSE(button->holding());
    QTest::mouseRelease(button, Qt::RightButton, {}, button->rect().center());

    pressMouse();
    Lifecycle::instance().report(LifecycleState::hidden);
    EXPECT_FALSE(button->holding());
    // The lifecycle is one shared instance, so it is put back before the next press.
    Lifecycle::instance().report(LifecycleState::resumed);
    release();

    pressMouse();
    // New state cancels a running hold even though it brings a working callback.
    button->setState([this] { ++finishes; }, "Сначала отметьте подход");
    EXPECT_FALSE(button->holding());
    release();
    // Covers all the cancelled presses above. None of them finished, and none brought up the
    // explanation that a short tap gets.
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(snackBar(), "");
}

// A key press has no hold to protect it, so both Return and Space open a question, and only its
// confirm button finishes.
TEST_F(HoldToFinishTest, TheKeyboardAsksFirst) {
    button->setFocus();
    press(Qt::Key_Return);
    settle();
    ASSERT_TRUE(visible("holdConfirm"));
    EXPECT_TRUE(findText(*window, "Завершить тренировку?"));
    // Presses on the button are ignored while the question is open.
    pressMouse();
    EXPECT_FALSE(button->holding());
    release();
    click(visible("holdCancel"));
    settle();
    EXPECT_EQ(finishes, 0);

    settle();
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    press(Qt::Key_Space);
    settle();
    click(visible("holdConfirm"));
    settle();
    EXPECT_EQ(finishes, 1);
}

TEST_F(HoldToFinishTest, WithoutACallbackItIsDisabled) {
    button->setState({}, "Сначала отметьте подход");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(findText(*button, "Удерживайте"));
    pressMouse();
    EXPECT_FALSE(button->holding());
    release();
    button->setFocus();
    press(Qt::Key_Return);
    settle();
    EXPECT_FALSE(visible("holdConfirm"));
}

} // namespace
} // namespace veltram::test
