#pragma once

#include <QList>
#include <QString>

#include <chrono>
#include <optional>
#include <utility>

namespace veltram {

/// Where a repetition stands, in the order a repetition can run through them. `ready` is the
/// lead-in and `finished` what follows the last counted repetition: neither is a phase of a cycle.
enum class TempoPhase { ready, lower, bottom, lift, top, finished };

QString label(TempoPhase phase);

/// Where the athlete is at one moment of a tempo's timeline.
struct TempoMoment {
    TempoPhase phase = TempoPhase::ready;
    /// From 1; 0 during the lead-in, the limit once finished.
    int rep = 0;
    /// Whole seconds still to run in the phase, down to 1; 0 once finished.
    int secondsLeft = 0;
    /// How much of the phase (or of the lead-in) has run, from 0 up to 1; exactly 1 once finished.
    double progress = 0;
    /// Within the first second of a phase, and once finished; never in the lead-in.
    bool firstSecond = false;
    /// None only once finished.
    std::optional<TempoPhase> next;

    bool operator==(const TempoMoment&) const = default;
};

/// One repetition's four timed phases, with an optional number of repetitions, as a timeline that
/// starts with a 3-second lead-in. A value without a clock: `at` answers for any elapsed time.
class TempoCycle {
public:
    using Phase = std::pair<TempoPhase, int>;

    static constexpr int leadInSeconds = 3;

    /// Seconds of lowering, the bottom pause, lifting and the top pause; `liftFirst` starts each
    /// repetition with the lift. An ArgumentError unless lowering and lifting take a second at
    /// least, no pause is negative and `reps` is absent or at least 1.
    TempoCycle(int lower, int bottom, int lift, int top, bool liftFirst,
               std::optional<int> reps = std::nullopt);

    /// The phases of one repetition in the order they run, each of a second or more.
    const QList<Phase>& phases() const { return m_phases; }
    int repSeconds() const { return m_repSeconds; }
    /// Absent: counting goes on without end.
    std::optional<int> reps() const { return m_reps; }

    /// The moment `elapsed` after the start; the same elapsed time always gives the same moment.
    /// Whole milliseconds count, so every step stays in integers.
    TempoMoment at(std::chrono::microseconds elapsed) const;

private:
    QList<Phase> m_phases;
    int m_repSeconds = 0;
    std::optional<int> m_reps;
};

} // namespace veltram
