#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>

namespace veltram::platform {

/// Where debounces, countdowns and animations take their one-shot timers, so that tests move
/// their time on by hand instead of waiting for it.
class Timers {
public:
    /// Keeps a timer that has not fired yet from firing; later calls do nothing.
    using Cancel = std::function<void()>;

    /// The event loop's timers.
    static std::shared_ptr<Timers> createDefault();
    virtual ~Timers() = default;

    /// Runs `fire` once, on the UI thread, after `delay`.
    virtual Cancel start(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
};

/// A one-shot timer of the installed `Timers` for an object to own: starting it again replaces
/// the firing still to come, and nothing fires once it has gone.
class SingleShotTimer {
public:
    explicit SingleShotTimer(std::function<void()> fire) : m_fire(std::move(fire)) {}
    ~SingleShotTimer() { stop(); }
    Q_DISABLE_COPY_MOVE(SingleShotTimer)

    void start(std::chrono::milliseconds delay);
    void stop();
    /// Started and not fired or stopped since.
    bool isActive() const { return bool(m_cancel); }

private:
    std::function<void()> m_fire;
    Timers::Cancel m_cancel;
};

} // namespace veltram::platform
