#pragma once

// The tempo metronome without its page: the settings, the running count, its cues and pauses.

#include "engine/runtime/task.h"
#include "gym/frame_ticker.h"
#include "gym/tempo_cycle.h"
#include "workouts/workout_exercise.h"

#include <array>
#include <functional>
#include <optional>

namespace veltram {

/// Plays one cue of the metronome: the system's alert sound, the same for every cue.
class Beat {
public:
    /// Nothing while the sound is off. A device without the sound, or one that refuses it, stays
    /// silent; any other failure is passed on.
    Task<> play(bool firstSecond, bool soundOn) const;
};

/// The repetitions the metronome starts with for the exercise: those of its first set that is not
/// done (of its last set when all are), when they are above 0 and the set has no sides.
std::optional<int> tempoRepsOf(const WorkoutExercise& exercise);

/// The phases that the settings name, in the order of their rows.
inline constexpr std::array<TempoPhase, 4> tempoRows = {TempoPhase::lower, TempoPhase::bottom,
                                                        TempoPhase::lift, TempoPhase::top};

/// The metronome's state: the tempo and its settings while stopped, and the running count, which
/// follows the elapsed time of a `FrameTicker` it owns. It redraws at most every 32 ms and at
/// every change of the whole second, and cues at the start and at every new second.
class TempoMetronome {
public:
    using Durations = std::array<int, 4>;

    static constexpr std::array<Durations, 3> presets = {
        Durations{2, 0, 2, 0}, Durations{3, 1, 1, 0}, Durations{4, 0, 2, 1}};
    static constexpr int maxSeconds = 10;
    static constexpr std::chrono::milliseconds redrawInterval{32};

    /// A preset count of at least 1 fills the repetitions field.
    explicit TempoMetronome(std::optional<int> presetReps = std::nullopt);
    Q_DISABLE_COPY_MOVE(TempoMetronome)

    /// Told whenever what the page shows changes.
    std::function<void()> onChanged;

    // The settings, which change only while nothing runs or is paused.

    const Durations& durations() const { return m_durations; }
    static int minimum(int row) { return row == 0 || row == 2 ? 1 : 0; }
    bool canShorten(int row) const;
    bool canLengthen(int row) const;
    void shorten(int row);
    void lengthen(int row);
    void choosePreset(const Durations& preset);
    int repSeconds() const;
    bool liftFirst() const { return m_liftFirst; }
    void setLiftFirst(bool liftFirst);
    bool soundOn() const { return m_sound; }
    /// Applies from the next cue; allowed while running too.
    void setSoundOn(bool on);
    const QString& repsText() const { return m_repsText; }
    void setRepsText(const QString& text);
    /// A text that is not empty and not a whole number of at least 1.
    bool invalidReps() const;

    // The count.

    const std::optional<TempoCycle>& cycle() const { return m_cycle; }
    /// None while the settings are shown.
    const std::optional<TempoMoment>& moment() const { return m_moment; }
    bool running() const { return m_ticker.isActive(); }
    bool paused() const;
    bool finished() const { return m_moment && m_moment->phase == TempoPhase::finished; }
    /// How many cues were started.
    int cues() const { return m_cues; }

    /// A new count from the current settings with its lead-in, and its first cue; nothing while
    /// the repetitions are invalid or a count runs.
    void start();
    /// Nothing unless running. Whatever ran since the last redraw is dropped.
    void pause();
    /// Goes on from where the pause stopped; nothing unless paused.
    void resume();
    /// Back to the settings, as they were.
    void reset();

private:
    void tick(FrameTicker::Elapsed sinceStart);
    void cue();
    void changed();

    Durations m_durations = presets[0];
    bool m_liftFirst = false;
    bool m_sound = true;
    QString m_repsText;

    std::optional<TempoCycle> m_cycle;
    std::optional<TempoMoment> m_moment;
    FrameTicker::Elapsed m_offset{0};
    FrameTicker::Elapsed m_lastShown{0};
    int m_cues = 0;
    Beat m_beat;
    FrameTicker m_ticker;
};

} // namespace veltram
