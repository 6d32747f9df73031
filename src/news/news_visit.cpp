/*
 * Times one reading and reports its opening, duration and end to the news reader. active() starts
 * the stopwatch and renews the idle timer; pause(), called from outside or by that timer, banks
 * the elapsed time and reports whole seconds.
 */
#include "news/news_visit.h"

#include "engine/runtime/async.h"
#include "news/news_consent.h"
#include "platform/service.h"

namespace veltram {
namespace {

platform::Clock::Monotonic monotonicNow() {
    return platform::service<platform::Clock>().monotonic();
}

} // namespace

NewsVisit::NewsVisit(std::shared_ptr<NewsReader> reader, QString id, StartTimer startTimer)
    : m_reader(std::move(reader)), m_id(std::move(id)),
      m_startTimer(startTimer ? std::move(startTimer) : platformTimer()) {}

// Time not yet paused is dropped here, so the holder has to call pause() first to have it
// reported.
NewsVisit::~NewsVisit() {
    *m_self = nullptr;
    cancelIdle();
}

NewsVisit::Duration NewsVisit::elapsed() const {
    return m_counted + (m_runningSince ? monotonicNow() - *m_runningSince : Duration{});
}

void NewsVisit::cancelIdle() {
    if (m_cancelIdle)
        std::exchange(m_cancelIdle, {})();
}

void NewsVisit::active() {
    if (!m_opened) {
        m_opened = true;
        spawn(engine::ignoringFailure(m_reader->markRead(m_id, true)));
        m_reader->track(m_id, "open");
    }
    // The opening is handled above this check, so here only the timing depends on it.
    if (!NewsConsent::instance().enabled() || !NewsReader::supported(m_id))
        return;
    if (!m_runningSince)
        m_runningSince = monotonicNow();
    const qint64 second = std::chrono::duration_cast<std::chrono::seconds>(elapsed()).count();
    // Renews the timer at most once per counted second, however often scrolling calls this. The -1
    // left by pause() makes the next call start one.
    if (second == m_lastSecond)
        return;
    m_lastSecond = second;
    cancelIdle();
    m_cancelIdle = m_startTimer(idleLimit, [self = m_self] {
        if (NewsVisit* visit = *self) {
            visit->m_cancelIdle = {};
            visit->pause();
        }
    });
}

void NewsVisit::pause() {
    cancelIdle();
    m_lastSecond = -1;
    // Must precede the reset below, which would lose the current run. With 12.4 seconds counted,
    // 12 are reported and 0.4 remain.
    m_counted = elapsed();
    m_runningSince.reset();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_counted);
    if (seconds.count() < 1)
        return;
    m_reader->track(m_id, "time", static_cast<int>(std::min<qint64>(seconds.count(), INT_MAX)));
    // What is short of a whole second counts towards the next report.
    m_counted -= seconds;
}

void NewsVisit::finish() {
    if (m_finished)
        return;
    m_finished = true;
    m_reader->track(m_id, "finish");
}

} // namespace veltram
