#pragma once

#include "platform/clock.h"
#include "platform/service.h"

namespace veltram::test {

/// The instant of an ISO 8601 text that is known to be valid; without a zone it is local time.
inline Instant instant(const QString& iso8601) {
    return Instant::fromIso8601(iso8601).value();
}

/// A clock that stands still until it is moved.
class FakeClock : public platform::Clock {
public:
    Instant now() const override { return m_now; }
    Monotonic monotonic() const override { return m_monotonic; }

    /// Sets the wall clock alone, as a user can.
    void set(Instant now) { m_now = now; }

    void advance(Instant::Duration by) {
        m_now = m_now + by;
        m_monotonic += by;
    }

private:
    Instant m_now = instant("2025-03-01T12:00:00Z");
    Monotonic m_monotonic;
};

using ScopedFakeClock = platform::ScopedService<platform::Clock, FakeClock>;

} // namespace veltram::test
