#pragma once

// Calendar days. A civil day is the date itself, a QDate: the year, month and day that the user's
// clock shows, never a moment minus multiples of 24 hours.

#include "platform/instant.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace veltram {

/// The date that `at` shows in its own zone: a local date-time gives its local date, a UTC one its
/// UTC date. Nothing is shifted, so 23:30 stays on its day across a change of summer time.
QDate civil(const QDateTime& at);
/// The local date of an instant.
QDate civil(Instant at);

/// The moment at which the local clock shows the start of that day; a day that the change of
/// summer time shortens or lengthens still has one.
Instant localMidnight(QDate day);
/// The local midnight that ends the day on which `at` falls.
Instant nextLocalMidnight(Instant at);

/// The Monday on or before the day.
QDate weekStart(QDate day);
/// The first of the day's month.
QDate monthStart(QDate day);

/// At least two digits, padded with 0: 7 gives "07", 123 stays "123".
QString two(int number);
/// A minute of the day as "HH:MM"; 1440 and above give hours from 24.
QString hm(int minuteOfDay);
/// "5 марта 2025": the day shown in the date-time's own zone.
QString dayLabel(QDate day);
QString dayLabel(const QDateTime& at);

/// The stored form of a day: "2025-03-05".
QString isoDay(QDate day);
/// The day a stored form names: exactly four digits of a year from 1, a hyphen, two of the month,
/// a hyphen, two of the day, and a day that exists; nothing else ("2025-3-5", "20250305",
/// "2025-02-30", a time after it) names one.
std::optional<QDate> parseIsoDay(QStringView text);

} // namespace veltram
