// The metronome's count against an injected clock and timers, without its page.

#include "gym/tempo_metronome.h"

#include "engine/runtime/async.h"
#include "tests/support/await.h"
#include "tests/support/fake_alert_sound.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_timers.h"
#include "tests/workouts/workout_samples.h"

namespace veltram::test {
namespace {

using namespace std::chrono;

class TempoMetronomeTest : public testing::Test {
protected:
    TempoMetronomeTest() {
        metronome.onChanged = [this] { ++redraws; };
    }

    /// One displayed frame after `late` of the clock's time, as the timers fire every frame.
    void frame(milliseconds late = FrameTicker::frameInterval) {
        clock->advance(late);
        timers->advance(FrameTicker::frameInterval);
    }

    /// Frames for `span` of the clock's time, each `step` apart.
    void run(milliseconds span, milliseconds step = FrameTicker::frameInterval) {
        for (milliseconds ran{0}; ran < span; ran += step)
            frame(step);
    }

    ScopedFakeClock clock;
    ScopedFakeTimers timers;
    ScopedFakeAlertSound sound;
    TempoMetronome metronome;
    int redraws = 0;
};

TEST_F(TempoMetronomeTest, TwoRepetitionsCueTwelveTimesAndFinishAfterElevenSeconds) {
    metronome.setRepsText("2");
    metronome.start();
    EXPECT_TRUE(metronome.running());
    EXPECT_EQ(metronome.moment()->phase, TempoPhase::ready);
    EXPECT_EQ(metronome.moment()->secondsLeft, 3);
    EXPECT_EQ(metronome.cues(), 1);
    run(10'992ms);
    EXPECT_EQ(metronome.moment()->phase, TempoPhase::lift);
    EXPECT_EQ(metronome.cues(), 11);
    frame();
    EXPECT_TRUE(metronome.finished());
    EXPECT_EQ(metronome.moment()->rep, 2);
    EXPECT_FALSE(metronome.running());
    EXPECT_FALSE(metronome.paused());
    EXPECT_EQ(metronome.cues(), 12);
    // Nothing is left running.
    EXPECT_TRUE(timers->pending().empty());
    drainEvents();
    EXPECT_EQ(sound->played, 12);
}

TEST_F(TempoMetronomeTest, TenMinutesOfIrregularFramesCueOncePerSecondOfElapsedTime) {
    metronome.start();
    // Frames come late by turns, and once the display stalls for 3 s: the count follows the
    // clock, not the number of frames.
    const milliseconds lateness[] = {16ms, 17ms, 33ms, 16ms, 50ms, 16ms, 21ms};
    milliseconds elapsed{0};
    int frames = 0;
    while (elapsed < 600s) {
        const milliseconds late = frames == 1000 ? 3000ms : lateness[frames % 7];
        frame(late);
        elapsed += late;
        ++frames;
    }
    // The start, then every whole second up to the last frame's; the stall's three seconds cue
    // once.
    const int seconds = int(duration_cast<std::chrono::seconds>(elapsed).count());
    EXPECT_EQ(metronome.cues(), 1 + seconds - 2);
    EXPECT_EQ(metronome.moment(), metronome.cycle()->at(elapsed));
    // At most one redraw per 32 ms and per second change, never one per frame.
    EXPECT_LT(redraws, frames);
    drainEvents();
    EXPECT_EQ(sound->played, metronome.cues());
}

TEST_F(TempoMetronomeTest, APauseKeepsThePlaceAndAResumeGoesOnFromIt) {
    metronome.start();
    run(4'512ms);
    const TempoMoment before = *metronome.moment();
    EXPECT_EQ(before.phase, TempoPhase::lower);
    metronome.pause();
    EXPECT_TRUE(metronome.paused());
    EXPECT_TRUE(timers->pending().empty());
    const int cues = metronome.cues();
    // The time away counts for nothing.
    clock->advance(10min);
    timers->advance(10min);
    EXPECT_EQ(metronome.cues(), cues);
    metronome.resume();
    EXPECT_TRUE(metronome.running());
    frame();
    const TempoMoment after = *metronome.moment();
    EXPECT_EQ(after.phase, before.phase);
    EXPECT_EQ(after.rep, before.rep);
    EXPECT_NEAR(after.progress, before.progress, 0.032);
    // The next second begins at 5 s of the count, not of the clock.
    run(464ms);
    EXPECT_EQ(metronome.cues(), cues);
    frame();
    EXPECT_EQ(metronome.cues(), cues + 1);
    EXPECT_EQ(metronome.moment()->phase, TempoPhase::lift);
}

TEST_F(TempoMetronomeTest, WithTheSoundOffTheCountRunsInSilence) {
    metronome.setSoundOn(false);
    metronome.start();
    run(5s);
    EXPECT_EQ(metronome.cues(), 6);
    metronome.setSoundOn(true);
    run(1s);
    drainEvents();
    EXPECT_EQ(sound->asked, 1);
}

TEST_F(TempoMetronomeTest, ADeviceWithoutTheSoundOrRefusingItCountsOn) {
    ReportedFailures failures;
    for (const auto fault : {FakeAlertSound::Fault::missing, FakeAlertSound::Fault::platform}) {
        sound->fault = fault;
        metronome.start();
        run(3s);
        drainEvents();
        EXPECT_EQ(metronome.moment()->phase, TempoPhase::lower);
        metronome.reset();
    }
    EXPECT_EQ(sound->asked, 8);
    EXPECT_EQ(sound->played, 0);
    EXPECT_TRUE(failures.messages.empty());
    // Without the desktop's sound installed there is none.
    platform::ScopedService<platform::AlertSound> none(platform::AlertSound::createDefault());
    EXPECT_THROW(await(platform::service<platform::AlertSound>().play()), MissingPluginError);
    EXPECT_NO_THROW(await(Beat().play(true, true)));
}

TEST_F(TempoMetronomeTest, TheRepetitionsFieldDecidesWhetherItMayStart) {
    const struct {
        const char* text;
        bool invalid;
        std::optional<int> reps;
    } cases[] = {{"0", true, {}},
                 {"-3", true, {}},
                 {"2.5", true, {}},
                 {"abc", true, {}},
                 {" 12 ", false, 12},
                 {"", false, std::nullopt},
                 {"   ", false, std::nullopt}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        metronome.setRepsText(test.text);
        EXPECT_EQ(metronome.invalidReps(), test.invalid);
        metronome.start();
        EXPECT_EQ(metronome.running(), !test.invalid);
        if (!test.invalid) {
            EXPECT_EQ(metronome.cycle()->reps(), test.reps);
        }
        metronome.reset();
    }
    EXPECT_EQ(TempoMetronome(8).repsText(), "8");
    EXPECT_EQ(TempoMetronome(0).repsText(), "");
    EXPECT_EQ(TempoMetronome().repsText(), "");
}

TEST_F(TempoMetronomeTest, TheControlsKeepEveryDurationWithinItsBounds) {
    EXPECT_EQ(metronome.durations(), TempoMetronome::presets[0]);
    EXPECT_EQ(metronome.repSeconds(), 4);
    // Lowering and lifting stop at 1, the pauses at 0, all at 10.
    metronome.shorten(0);
    EXPECT_FALSE(metronome.canShorten(0));
    metronome.shorten(0);
    EXPECT_EQ(metronome.durations()[0], 1);
    EXPECT_FALSE(metronome.canShorten(1));
    for (int i = 0; i < 12; ++i)
        metronome.lengthen(3);
    EXPECT_EQ(metronome.durations()[3], 10);
    EXPECT_FALSE(metronome.canLengthen(3));
    metronome.choosePreset(TempoMetronome::presets[1]);
    EXPECT_EQ(metronome.repSeconds(), 5);
    // Nothing changes while a count runs or waits paused.
    metronome.start();
    metronome.pause();
    metronome.lengthen(0);
    metronome.setLiftFirst(true);
    metronome.setRepsText("5");
    EXPECT_EQ(metronome.durations(), TempoMetronome::presets[1]);
    EXPECT_FALSE(metronome.liftFirst());
    // Stopping returns to the settings as they were.
    metronome.reset();
    EXPECT_FALSE(metronome.moment());
    EXPECT_EQ(metronome.durations(), TempoMetronome::presets[1]);
}

TEST(TempoReps, TheReferenceSetIsTheFirstOpenOneOrTheLast) {
    EXPECT_EQ(tempoRepsOf(exercise("Жим", {doneSet(60, 8), plannedSet(60, 10)})), 10);
    EXPECT_EQ(tempoRepsOf(exercise("Жим", {doneSet(60, 8), doneSet(60, 6)})), 6);
    EXPECT_EQ(tempoRepsOf(exercise("Жим", {plannedSet(60, 0)})), std::nullopt);
    EXPECT_EQ(tempoRepsOf(exercise("Жим")), std::nullopt);
    const WorkoutSet sides = WorkoutSet({.reps = 10, .leftReps = 5, .rightReps = 5});
    EXPECT_EQ(tempoRepsOf(exercise("Выпады", {sides})), std::nullopt);
}

} // namespace
} // namespace veltram::test
