#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <compare>
#include <optional>

namespace veltram::platform {

/// A moment in time to the microsecond. It has no zone: "local" is the system's zone at the time
/// of the call.
class Instant {
public:
    using Duration = std::chrono::microseconds;

    /// The start of 1970 in UTC.
    constexpr Instant() = default;
    constexpr explicit Instant(Duration sinceEpoch) : m_sinceEpoch(sinceEpoch) {}

    /// When the local clock shows that time. One that the change to summer time skips moves
    /// forward by the gap; one that the change back repeats is its first occurrence.
    static Instant fromLocal(QDate date, QTime time);

    /// Reads a date, optionally with a time, a fraction of a second (cut to microseconds) and "Z"
    /// or an offset; without either it is local time. None for anything else, for a date or time
    /// that does not exist, and outside the years 1 to 9999.
    static std::optional<Instant> fromIso8601(const QString& text);

    /// "2025-03-01T07:05:00.000Z", with three more digits when there are microseconds.
    /// An instant that `fromIso8601` could not read back is a FormatError.
    QString toIso8601() const;

    /// For showing; the microseconds are dropped.
    QDateTime toLocal() const;
    /// The civil day on which the instant falls here.
    QDate localDate() const { return toLocal().date(); }

    constexpr Duration sinceEpoch() const { return m_sinceEpoch; }

    friend constexpr std::strong_ordering operator<=>(Instant, Instant) = default;
    friend constexpr Instant operator+(Instant at, Duration by) {
        return Instant(at.m_sinceEpoch + by);
    }
    friend constexpr Instant operator-(Instant at, Duration by) { return at + -by; }
    friend constexpr Duration operator-(Instant to, Instant from) {
        return to.m_sinceEpoch - from.m_sinceEpoch;
    }

private:
    Duration m_sinceEpoch{};
};

} // namespace veltram::platform

namespace veltram {
using platform::Instant;
} // namespace veltram
