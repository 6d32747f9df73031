/*
 * Drives a tempo count from a frame ticker. `start` freezes the settings into a cycle, `tick` asks
 * that cycle for the moment at the stored offset plus the ticker's time, and `cue` launches the
 * sound. The cycle's presence is the main state: while it exists, the tempo, the order and the
 * repetitions cannot change, and `reset` removes it. Changes are reported through `changed` after
 * the fields are updated, so the listener reads a consistent state.
 */
#include "gym/tempo_metronome.h"

#include "platform/alert_sound.h"
#include "platform/service.h"

#include <algorithm>
#include <limits>

namespace veltram {

using namespace std::chrono;

std::optional<int> tempoRepsOf(const WorkoutExercise& exercise) {
    const QList<WorkoutSet>& sets = exercise.sets();
    if (sets.isEmpty())
        return std::nullopt;
    const auto open = std::ranges::find_if(sets, [](const WorkoutSet& set) { return !set.done(); });
    const WorkoutSet& reference = open != sets.end() ? *open : sets.last();
    if (reference.reps() <= 0 || reference.leftReps() || reference.rightReps())
        return std::nullopt;
    // Clamped in 64 bits before the cast: a count above the largest int becomes that int instead
    // of a changed number.
    return int(std::min<qint64>(reference.reps(), std::numeric_limits<int>::max()));
}

Task<> Beat::play(bool, bool soundOn) const {
    if (!soundOn)
        co_return;
    try {
        co_await platform::service<platform::AlertSound>().play();
    } catch (const MissingPluginError&) {
        // A device without the sound counts in silence.
    } catch (const PlatformError&) {
        // So does one that refuses it this time.
    }
}

TempoMetronome::TempoMetronome(std::optional<int> presetReps)
    : m_ticker([this](FrameTicker::Elapsed since) { tick(since); }) {
    // A preset below 1 leaves the field empty, which `start` takes as counting without a limit.
    if (presetReps && *presetReps >= 1)
        m_repsText = QString::number(*presetReps);
}

// With 2, 0, 2, 0 the rows 0 and 2 can go down to 1, while rows 1 and 3 are already at their
// minimum of 0.
bool TempoMetronome::canShorten(int row) const {
    return !m_cycle && m_durations[std::size_t(row)] > minimum(row);
}

bool TempoMetronome::canLengthen(int row) const {
    return !m_cycle && m_durations[std::size_t(row)] < maxSeconds;
}

void TempoMetronome::shorten(int row) {
    if (!canShorten(row))
        return;
    --m_durations[std::size_t(row)];
    changed();
}

void TempoMetronome::lengthen(int row) {
    if (!canLengthen(row))
        return;
    ++m_durations[std::size_t(row)];
    changed();
}

void TempoMetronome::choosePreset(const Durations& preset) {
    if (m_cycle)
        return;
    m_durations = preset;
    changed();
}

int TempoMetronome::repSeconds() const {
    return m_durations[0] + m_durations[1] + m_durations[2] + m_durations[3];
}

void TempoMetronome::setLiftFirst(bool liftFirst) {
    if (m_cycle || liftFirst == m_liftFirst)
        return;
    m_liftFirst = liftFirst;
    changed();
}

void TempoMetronome::setSoundOn(bool on) {
    if (on == m_sound)
        return;
    m_sound = on;
    changed();
}

void TempoMetronome::setRepsText(const QString& text) {
    if (m_cycle || text == m_repsText)
        return;
    m_repsText = text;
    changed();
}

namespace {

/// The repetitions of a field: a text that is not a whole number counts as 0.
int repsOf(const QString& trimmed) {
    bool ok = false;
    // `toInt` also fails for a number beyond the int range, so such a text becomes 0 and counts as
    // invalid.
    const int reps = trimmed.toInt(&ok);
    return ok ? reps : 0;
}

} // namespace

bool TempoMetronome::invalidReps() const {
    const QString trimmed = m_repsText.trimmed();
    return !trimmed.isEmpty() && repsOf(trimmed) < 1;
}

bool TempoMetronome::paused() const {
    return m_cycle && !m_ticker.isActive() && !finished();
}

void TempoMetronome::start() {
    // A paused or finished count passes this check and is replaced by a new one from its lead-in.
    if (invalidReps() || m_ticker.isActive())
        return;
    const QString trimmed = m_repsText.trimmed();
    std::optional<int> reps;
    if (!trimmed.isEmpty())
        reps = repsOf(trimmed);
    m_cycle.emplace(m_durations[0], m_durations[1], m_durations[2], m_durations[3], m_liftFirst,
                    reps);
    m_offset = m_lastShown = FrameTicker::Elapsed{0};
    m_moment = m_cycle->at(m_offset);
    m_ticker.start();
    changed();
    cue();
}

void TempoMetronome::tick(FrameTicker::Elapsed sinceStart) {
    if (!m_cycle)
        return;
    const FrameTicker::Elapsed elapsed = m_offset + sinceStart;
    // Going from 1.990 s to 2.006 s is only 16 ms, yet it enters a new second and so redraws and
    // cues at once.
    const bool newSecond = duration_cast<seconds>(elapsed) != duration_cast<seconds>(m_lastShown);
    if (!newSecond && duration_cast<milliseconds>(elapsed - m_lastShown) < redrawInterval)
        return;
    m_lastShown = elapsed;
    m_moment = m_cycle->at(elapsed);
    // Stopped before the report, so the listener already finds the count not running.
    if (finished())
        m_ticker.stop();
    changed();
    if (newSecond)
        cue();
}

void TempoMetronome::cue() {
    ++m_cues;
    // Started without waiting: the next frame does not wait for the sound.
    spawn(m_beat.play(m_moment && m_moment->firstSecond, m_sound));
}

void TempoMetronome::pause() {
    if (!m_ticker.isActive())
        return;
    m_ticker.stop();
    // With 5.000 s shown last and a pause at 5.020 s, the count resumes from 5.000 s.
    m_offset = m_lastShown;
    changed();
}

void TempoMetronome::resume() {
    if (!paused())
        return;
    m_ticker.start();
    changed();
}

void TempoMetronome::reset() {
    m_ticker.stop();
    m_cycle.reset();
    m_moment.reset();
    m_offset = m_lastShown = FrameTicker::Elapsed{0};
    changed();
}

void TempoMetronome::changed() {
    if (onChanged)
        onChanged();
}

} // namespace veltram
