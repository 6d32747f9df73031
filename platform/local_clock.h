#pragma once

#include "platform/instant.h"

#include <QDate>
#include <QTime>

#include <chrono>

namespace veltram::platform {

/// The local clock for converting many instants at once. It reads the system's zone setting when
/// it is made and not at each conversion, as `Instant` does, which costs a check of the zone file
/// every time where TZ is not set. Make one for each batch, so that a change of the zone reaches
/// the next one.
class LocalClock {
public:
    LocalClock();

    struct Reading {
        QDate date;
        /// To the millisecond.
        QTime time;
        /// Below the millisecond, 0 to 999.
        int microseconds = 0;
    };

    /// What the local clock shows at the instant.
    Reading read(Instant at) const;
    /// The instant at which the local clock shows that time, as `Instant::fromLocal` finds it.
    Instant instantOf(QDate date, QTime time) const;

private:
    std::chrono::seconds offsetAt(Instant at) const;
};

} // namespace veltram::platform
