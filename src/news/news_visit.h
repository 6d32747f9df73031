#pragma once

#include "data/start_timer.h"
#include "news/news_reader.h"
#include "platform/clock.h"

namespace veltram {

/// One reading of one publication: the first sign of activity marks it read and reports the
/// opening, the reading is timed while the text shows activity, and its end is reported once.
class NewsVisit {
public:
    static constexpr std::chrono::seconds idleLimit{60};

    /// `startTimer` defaults to timers of the event loop.
    NewsVisit(std::shared_ptr<NewsReader> reader, QString id, StartTimer startTimer = {});
    ~NewsVisit();
    Q_DISABLE_COPY_MOVE(NewsVisit)

    const QString& id() const { return m_id; }

    /// The text became visible, scrolled or came back with the application.
    void active();
    /// Stops timing and reports the whole seconds read.
    void pause();
    /// The end of the text was reached.
    void finish();

private:
    using Duration = platform::Clock::Monotonic::duration;

    Duration elapsed() const;
    void cancelIdle();

    std::shared_ptr<NewsReader> m_reader;
    QString m_id;
    StartTimer m_startTimer;
    bool m_opened = false;
    bool m_finished = false;
    /// The stopwatch: what it counted before, and since when it runs.
    Duration m_counted{};
    std::optional<platform::Clock::Monotonic> m_runningSince;
    qint64 m_lastSecond = -1;
    std::function<void()> m_cancelIdle;
    /// Lets the idle timer know that the visit is gone.
    std::shared_ptr<NewsVisit*> m_self = std::make_shared<NewsVisit*>(this);
};

} // namespace veltram
