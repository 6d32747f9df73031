// The metronome's page driven as a user does, with the clock, the frames and the sound injected.

#include "gym/tempo_metronome_screen.h"

#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "tests/support/await.h"
#include "tests/support/fake_alert_sound.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_timers.h"
#include "tests/support/window_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;
using namespace std::chrono;

// Drives the page through clicks and key presses on widgets found by key. SetUp runs after the
// members are built, so the fake clock, timers and sound exist before a page is opened.
class TempoMetronomeScreenTest : public WindowFixture {
protected:
    void SetUp() override { openPage(keyed("home"), {900, 900}); }

    void TearDown() override {
        WindowFixture::TearDown();
        // Lifecycle is one shared instance, and a test may leave it reporting hidden; without the
        // reset the next test would start in that state.
        Lifecycle::instance().reset();
    }

    void openMetronome(std::optional<int> reps = std::nullopt) {
        // The task is kept so that a test can check that it completes once the page is left.
        closed = showTempoMetronome(visible("home"), reps);
        settle();
        ASSERT_TRUE(screen());
    }

    TempoMetronomeScreen* screen() const { return window->findChild<TempoMetronomeScreen*>(); }

    /// The time of the clock and of the frames moves on together.
    void run(milliseconds span) {
        // Time moves frame by frame, so the page sees each step as it would on a screen. A span
        // that is not a multiple of the frame interval is rounded up to the next whole frame.
        for (milliseconds ran{0}; ran < span; ran += FrameTicker::frameInterval) {
            // The clock goes first, so a frame fired by the timers already reads the new time.
            clock->advance(FrameTicker::frameInterval);
            timers->advance(FrameTicker::frameInterval);
        }
        settle();
    }

    void tap(const QString& key) {
        QWidget* widget = visible(key);
        // A failed ASSERT returns from this helper only; the test itself goes on.
        ASSERT_TRUE(widget) << key.toStdString();
        click(widget);
        settle();
    }

    QString textOf(const QString& key) const {
        // A missing widget and one that is not a Text both give null here, and so the same
        // (hidden).
        auto* text = qobject_cast<Text*>(visible(key));
        return text ? text->text() : QString("(hidden)");
    }

    QString mainLabel() const { return window->findChild<Button*>("tempoMain")->label(); }

    void typeReps(const QString& text) {
        auto* field = window->findChild<TextField*>("tempoReps");
        field->editor()->setFocus();
        // Selecting and deleting the old text first makes the typed text the whole content. The
        // keyboard focus stays in the field afterwards.
        field->editor()->selectAll();
        QTest::keyClick(field->editor(), Qt::Key_Backspace);
        QTest::keyClicks(field->editor(), text);
        settle();
    }

    ScopedFakeClock clock;
    ScopedFakeTimers timers;
    ScopedFakeAlertSound sound;
    std::optional<Task<>> closed;
};

TEST_F(TempoMetronomeScreenTest, TheSettingsKeepTheirBoundsAndTheFieldItsRule) {
    openMetronome(8);
    EXPECT_EQ(window->findChild<TextField*>("tempoReps")->text(), "8");
    EXPECT_EQ(textOf("tempoSum"), "Один повтор · 4 с");
    EXPECT_TRUE(window->findChild<Chip*>("tempoPreset0")->isSelected());
    EXPECT_TRUE(window->findChild<Chip*>("tempoFromLower")->isSelected());
    tap("tempoShorter0");
    EXPECT_EQ(textOf("tempoValue0"), "1 с");
    EXPECT_FALSE(visible("tempoShorter0")->isEnabled());
    // The shortest lowering is 1 s, reached by one step down, while the pause at index 1 is
    // already at its minimum.
    EXPECT_FALSE(visible("tempoShorter1")->isEnabled());
    // A changed value deselects the preset; another preset selects its own chip.
    EXPECT_FALSE(window->findChild<Chip*>("tempoPreset0")->isSelected());
    tap("tempoPreset1");
    EXPECT_TRUE(window->findChild<Chip*>("tempoPreset1")->isSelected());
    EXPECT_EQ(textOf("tempoSum"), "Один повтор · 5 с");
    // Ten steps reach the limit of 10 s from any starting value of zero or more.
    for (int i = 0; i < 10; ++i)
        tap("tempoLonger3");
    EXPECT_EQ(textOf("tempoValue3"), "10 с");
    EXPECT_FALSE(visible("tempoLonger3")->isEnabled());
    EXPECT_EQ(visible("tempoLonger3")->toolTip(), "Дольше · Пауза вверху");
    tap("tempoFromLift");
    EXPECT_TRUE(window->findChild<Chip*>("tempoFromLift")->isSelected());
    EXPECT_FALSE(window->findChild<Chip*>("tempoFromLower")->isSelected());

    // The rule asks for a whole number above zero. A wrong text blocks the start as well as
    // showing the error, while spaces around a number are accepted and kept as typed.
    for (const char* wrong : {"0", "-3", "2.5", "abc"}) {
        typeReps(wrong);
        EXPECT_EQ(window->findChild<TextField*>("tempoReps")->errorText(),
                  "Введите целое число больше нуля");
        EXPECT_FALSE(visible("tempoMain")->isEnabled());
    }
    // The field keeps the keyboard while its error follows the text.
    typeReps(" 12 ");
    EXPECT_TRUE(window->findChild<TextField*>("tempoReps")->editor()->hasFocus());
    EXPECT_EQ(window->findChild<TextField*>("tempoReps")->errorText(), "");
    EXPECT_TRUE(visible("tempoMain")->isEnabled());
    saveScreenshot("tempo_settings", *window);
    // Stopped in the lead-in, the settings come back as they were chosen.
    tap("tempoMain");
    EXPECT_EQ(textOf("tempoHeading"), "До старта");
    // No time has been run since the start, so the count is still in its lead-in.
    tap("tempoSecond");
    EXPECT_EQ(textOf("tempoValue3"), "10 с");
    EXPECT_TRUE(window->findChild<Chip*>("tempoFromLift")->isSelected());
    EXPECT_EQ(window->findChild<TextField*>("tempoReps")->text(), " 12 ");
}

TEST_F(TempoMetronomeScreenTest, TwoRepetitionsLeadInCountAndFinish) {
    openMetronome(2);
    EXPECT_EQ(mainLabel(), "Начать через 3 с");
    tap("tempoMain");
    EXPECT_EQ(textOf("tempoHeading"), "До старта");
    EXPECT_EQ(textOf("tempoPhase"), "Приготовьтесь");
    EXPECT_EQ(visible("tempoRing")->accessibleName(), "3 с");
    EXPECT_EQ(textOf("tempoNext"), "Далее · Опускание");
    EXPECT_EQ(mainLabel(), "Пауза");
    EXPECT_EQ(window->findChild<Button*>("tempoSecond")->label(), "Остановить");
    EXPECT_FALSE(visible("tempoSettings"));
    // 1,008 s into the lead-in 1,992 s remain, which round up to 2.
    run(1'008ms);
    EXPECT_EQ(visible("tempoRing")->accessibleName(), "2 с");
    run(2'000ms);
    EXPECT_EQ(textOf("tempoHeading"), "Повтор 1 из 2");
    EXPECT_EQ(textOf("tempoPhase"), "Опускание");
    saveScreenshot("tempo_running", *window);
    // The total is now at least 11,008 s, just past the end at 3 + 2 × 4 = 11 s.
    run(8'000ms);
    EXPECT_EQ(textOf("tempoHeading"), "Выполнено повторов · 2 из 2");
    EXPECT_EQ(textOf("tempoPhase"), "Готово");
    EXPECT_EQ(visible("tempoRing")->accessibleName(), "Готово");
    EXPECT_EQ(textOf("tempoDoneNote"), "Если подход выполнен, отметьте его в дневнике.");
    EXPECT_FALSE(visible("tempoSound"));
    EXPECT_EQ(mainLabel(), "Повторить");
    EXPECT_EQ(window->findChild<Button*>("tempoSecond")->label(), "Изменить темп");
    // After the finish no frame may remain scheduled, or the page would keep ticking for nothing.
    EXPECT_TRUE(timers->pending().empty());
    drainEvents();
    // Twelve matches one cue at each whole second from 0 to 11: three in the lead-in, eight in the
    // repetitions and one at the finish.
    EXPECT_EQ(sound->played, 12);
    saveScreenshot("tempo_finished", *window);
    tap("tempoSecond");
    EXPECT_TRUE(visible("tempoSettings"));
    EXPECT_EQ(window->findChild<TextField*>("tempoReps")->text(), "2");
}

TEST_F(TempoMetronomeScreenTest, LeavingTheFrontPausesAndOnlyTheUserResumes) {
    openMetronome();
    tap("tempoMain");
    run(4'512ms);
    // Taken before the pause, so the later comparison shows that neither the 5 s spent paused nor
    // the return to the front added a cue.
    const int cues = screen()->metronome().cues();
    Lifecycle::instance().report(LifecycleState::inactive);
    settle();
    EXPECT_TRUE(screen()->metronome().paused());
    EXPECT_EQ(textOf("tempoPhase"), "На паузе");
    EXPECT_EQ(mainLabel(), "Продолжить");
    saveScreenshot("tempo_paused", *window);
    run(5s);
    Lifecycle::instance().report(LifecycleState::resumed);
    settle();
    EXPECT_TRUE(screen()->metronome().paused());
    EXPECT_EQ(screen()->metronome().cues(), cues);
    tap("tempoMain");
    EXPECT_EQ(mainLabel(), "Пауза");
    // 4,512 s before the pause and 0,512 s now make 5,024 s, just past the change from lowering to
    // lift at 5 s.
    run(512ms);
    EXPECT_EQ(textOf("tempoPhase"), "Подъём");
    // Hidden works the same, and so does a page that comes over the metronome.
    Lifecycle::instance().report(LifecycleState::hidden);
    EXPECT_TRUE(screen()->metronome().paused());
    // The count has to run again before the cover page arrives; still paused from the report of
    // hidden, it would prove nothing about the cover.
    tap("tempoMain");
    pushPage(keyed("cover"));
    settle();
    EXPECT_TRUE(screen()->metronome().paused());
    navigator().pop();
    settle();
    EXPECT_EQ(mainLabel(), "Продолжить");
}

TEST_F(TempoMetronomeScreenTest, TheSoundSwitchesOffForTheNextCues) {
    openMetronome();
    EXPECT_TRUE(window->findChild<Chip*>("tempoSound")->isSelected());
    tap("tempoSound");
    EXPECT_FALSE(window->findChild<Chip*>("tempoSound")->isSelected());
    tap("tempoMain");
    // Reaches the first lowering at 3 s, so both the lead-in and the start of a phase pass with
    // the sound off.
    run(3s);
    drainEvents();
    // Counts requests and not sounds played: with the switch off the sound must not even be asked
    // for.
    EXPECT_EQ(sound->asked, 0);
    EXPECT_EQ(textOf("tempoPhase"), "Опускание");
    // Stopping during the count returns the settings unchanged.
    tap("tempoSecond");
    EXPECT_EQ(textOf("tempoSum"), "Один повтор · 4 с");
    tap("toolBack");
    // The task given out on opening completes after the page is left, which may take some turns of
    // the event loop.
    ASSERT_TRUE(waitUntil([&] { return closed->isDone(); }));
}

} // namespace
} // namespace veltram::test
