/*
 * Tells for an elapsed time which phase of which repetition is due. The constructor checks the
 * lengths and lays out one repetition in m_phases; at computes the moment from that and the
 * elapsed time alone, so times can be asked in any order.
 */
#include "gym/tempo_cycle.h"

#include "engine/runtime/errors.h"

namespace veltram {

QString label(TempoPhase phase) {
    switch (phase) {
    case TempoPhase::ready:
        return "Приготовьтесь";
    case TempoPhase::lower:
        return "Опускание";
    case TempoPhase::bottom:
        return "Пауза внизу";
    case TempoPhase::lift:
        return "Подъём";
    case TempoPhase::top:
        return "Пауза вверху";
    case TempoPhase::finished:
        return "Готово";
    }
    Q_UNREACHABLE();
}

TempoCycle::TempoCycle(int lower, int bottom, int lift, int top, bool liftFirst,
                       std::optional<int> reps)
    : m_reps(reps) {
    // The two movements last at least a second, so m_phases is never empty and at never divides by
    // a zero repetition length.
    if (lower < 1 || lift < 1 || bottom < 0 || top < 0 || (reps && *reps < 1))
        throw ArgumentError("Проверьте длительность фаз и число повторений");
    const auto add = [this](TempoPhase phase, int seconds) {
        // A pause of 0 is left out, so it is never announced as next.
        if (seconds > 0)
            m_phases.append({phase, seconds});
    };
    if (liftFirst) {
        add(TempoPhase::lift, lift);
        add(TempoPhase::top, top);
        add(TempoPhase::lower, lower);
        add(TempoPhase::bottom, bottom);
    } else {
        add(TempoPhase::lower, lower);
        add(TempoPhase::bottom, bottom);
        add(TempoPhase::lift, lift);
        add(TempoPhase::top, top);
    }
    m_repSeconds = lower + bottom + lift + top;
}

TempoMoment TempoCycle::at(std::chrono::microseconds elapsed) const {
    const qint64 ms = std::max<qint64>(0, elapsed.count() / 1000);
    constexpr qint64 leadIn = leadInSeconds * 1000;
    if (ms < leadIn)
        return {.phase = TempoPhase::ready,
                .rep = 0,
                .secondsLeft = int(leadInSeconds - ms / 1000),
                .progress = double(ms) / double(leadIn),
                .firstSecond = false,
                .next = m_phases.first().first};
    const qint64 t = ms - leadIn;
    const qint64 repMs = qint64(m_repSeconds) * 1000;
    // With lower 3, bottom 1, lift 2, top 0, lowering first, 10.5 s after the lead-in is
    // repetition 2 with 4.5 s gone: less 3 and 1, that is 0.5 s into the lift, with 2 seconds
    // left.
    const qint64 rep = t / repMs + 1;
    // The exact end already counts as finished.
    if (m_reps && rep > *m_reps)
        return {.phase = TempoPhase::finished,
                .rep = *m_reps,
                .secondsLeft = 0,
                .progress = 1.0,
                .firstSecond = true,
                .next = std::nullopt};
    qint64 p = t % repMs;
    for (qsizetype i = 0; i < m_phases.size(); ++i) {
        const auto [phase, seconds] = m_phases[i];
        const qint64 length = qint64(seconds) * 1000;
        if (p >= length) {
            p -= length;
            continue;
        }
        // The last phase leads back to the first, except in the last repetition.
        TempoPhase next = m_phases.first().first;
        if (i + 1 < m_phases.size())
            next = m_phases[i + 1].first;
        else if (m_reps && rep == *m_reps)
            next = TempoPhase::finished;
        return {.phase = phase,
                .rep = int(rep),
                .secondsLeft = int(seconds - p / 1000),
                .progress = double(p) / double(length),
                .firstSecond = p < 1000,
                .next = next};
    }
    // Not reached while the phases add up to m_repSeconds, as p is below that sum.
    throw StateError("Не найдена фаза повтора");
}

} // namespace veltram
