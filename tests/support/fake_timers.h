#pragma once

#include "platform/service.h"
#include "platform/timers.h"

#include <cstdint>
#include <map>
#include <vector>

namespace veltram::test {

/// Timers that fire only when the test moves their time on.
class FakeTimers : public platform::Timers {
public:
    Cancel start(std::chrono::milliseconds delay, std::function<void()> fire) override {
        const std::uint64_t id = m_state->started++;
        m_state->timers.emplace(id, Timer{m_state->now + delay, delay, std::move(fire)});
        return [state = std::weak_ptr(m_state), id] {
            if (const auto alive = state.lock())
                alive->timers.erase(id);
        };
    }

    /// Moves the time on by `by`, firing every timer that falls due by then in the order they
    /// fall due, those that the firings start included.
    void advance(std::chrono::milliseconds by) {
        const std::chrono::milliseconds until = m_state->now + by;
        while (true) {
            auto next = m_state->timers.end();
            for (auto timer = m_state->timers.begin(); timer != m_state->timers.end(); ++timer) {
                if (timer->second.due <= until
                    && (next == m_state->timers.end() || timer->second.due < next->second.due))
                    next = timer;
            }
            if (next == m_state->timers.end())
                break;
            m_state->now = next->second.due;
            const std::function<void()> fire = std::move(next->second.fire);
            m_state->timers.erase(next);
            fire();
        }
        m_state->now = until;
    }

    /// The delays of the timers still to fire, in the order they were started.
    std::vector<std::chrono::milliseconds> pending() const {
        std::vector<std::chrono::milliseconds> delays;
        for (const auto& [id, timer] : m_state->timers)
            delays.push_back(timer.delay);
        return delays;
    }

private:
    struct Timer {
        std::chrono::milliseconds due;
        std::chrono::milliseconds delay;
        std::function<void()> fire;
    };
    /// Shared with the cancel functions, which may outlive the timers.
    struct State {
        std::chrono::milliseconds now{0};
        std::uint64_t started = 0;
        std::map<std::uint64_t, Timer> timers;
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

using ScopedFakeTimers = platform::ScopedService<platform::Timers, FakeTimers>;

} // namespace veltram::test
