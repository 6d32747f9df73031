#include "platform/local_clock.h"

#include <QDateTime>

#include <ctime>

namespace veltram::platform {
namespace {

using namespace std::chrono;

Instant fromUtc(QDate date, QTime time) {
    return Instant(days(QDate(1970, 1, 1).daysTo(date))
                   + milliseconds(time.msecsSinceStartOfDay()));
}

} // namespace

LocalClock::LocalClock() {
#ifndef Q_OS_WIN
    tzset();
#endif
}

LocalClock::Reading LocalClock::read(Instant at) const {
    const microseconds since = at.sinceEpoch();
    const auto withinMillisecond = int((since - floor<milliseconds>(since)).count());
#ifndef Q_OS_WIN
    const seconds whole = floor<seconds>(since);
    const std::time_t moment = whole.count();
    std::tm fields{};
    if (localtime_r(&moment, &fields) && fields.tm_sec < 60) {
        const auto millisecond = int(floor<milliseconds>(since - whole).count());
        return {QDate(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday),
                QTime(fields.tm_hour, fields.tm_min, fields.tm_sec, millisecond),
                withinMillisecond};
    }
#endif
    const QDateTime local = at.toLocal();
    return {local.date(), local.time(), withinMillisecond};
}

Instant LocalClock::instantOf(QDate date, QTime time) const {
    // The offsets a day before and after tell a time that the change of the clock skips or
    // repeats, as in `Instant::fromLocal`.
    const Instant shown = fromUtc(date, time);
    const seconds before = offsetAt(shown - days(1));
    const seconds after = offsetAt(shown + days(1));
    const bool changed = offsetAt(shown - before) != before && offsetAt(shown - after) == after;
    return shown - (changed ? after : before);
}

seconds LocalClock::offsetAt(Instant at) const {
#ifndef Q_OS_WIN
    const std::time_t moment = floor<seconds>(at.sinceEpoch()).count();
    std::tm fields{};
    if (localtime_r(&moment, &fields))
        return seconds(fields.tm_gmtoff);
#endif
    return seconds(at.toLocal().offsetFromUtc());
}

} // namespace veltram::platform
