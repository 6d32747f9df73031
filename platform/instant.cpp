/*
 * Converts between instants counted from the Unix epoch and local clock times or ISO 8601 text.
 * Parsing reads the clock fields as UTC and subtracts the written offset, or uses the system's
 * time zone when none is written. Parsing and formatting share one range of years, judged in UTC.
 */
#include "platform/instant.h"

#include "engine/runtime/errors.h"
#include "engine/runtime/text_checks.h"

#include <QRegularExpression>

namespace veltram::platform {
namespace {

using namespace std::chrono;

/// The instant at which a clock in UTC shows that time.
Instant fromUtc(QDate date, QTime time) {
    return Instant(days(QDate(1970, 1, 1).daysTo(date))
                   + milliseconds(time.msecsSinceStartOfDay()));
}

QDateTime toDateTime(Instant at, Qt::TimeSpec spec) {
    return QDateTime::fromMSecsSinceEpoch(floor<milliseconds>(at.sinceEpoch()).count(), spec);
}

seconds localOffset(Instant at) {
    return seconds(at.toLocal().offsetFromUtc());
}

bool hasFourDigitYear(Instant at) {
    constexpr Instant first(sys_days(year(1) / January / 1).time_since_epoch());
    constexpr Instant end(sys_days(year(10000) / January / 1).time_since_epoch());
    return first <= at && at < end;
}

} // namespace

Instant Instant::fromLocal(QDate date, QTime time) {
    // QDateTime calls a skipped time invalid and leaves the choice for a repeated one open.
    const Instant shown = fromUtc(date, time);
    // The offsets a day either side bracket a change of clocks. If +1 becomes +2 at 02:00, the
    // skipped 02:30 fits neither, so `before` applies and it becomes 01:30 UTC, shown as 03:30. A
    // repeated time still fits `before`, which picks its earlier occurrence.
    const seconds before = localOffset(shown - days(1));
    const seconds after = localOffset(shown + days(1));
    const bool changed =
        localOffset(shown - before) != before && localOffset(shown - after) == after;
    return shown - (changed ? after : before);
}

std::optional<Instant> Instant::fromIso8601(const QString& text) {
    enum Group { Year = 1, Month, Day, Hour, Minute, Second, Fraction, Zone, ZoneHour, ZoneMinute };
    static const engine::WholeTextPattern pattern(
        R"((\d{4})-?(\d\d)-?(\d\d))"
        R"((?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"((?: ?([Zz]|[+-]([01]\d|2[0-3])(?::?([0-5]\d))?))?)?)");
    const QRegularExpressionMatch match = pattern.match(text);
    const auto number = [&](Group group) { return match.capturedView(group).toInt(); };

    const QDate date(number(Year), number(Month), number(Day));
    const QTime time(number(Hour), number(Minute), number(Second));
    // Missing clock fields read as 0, so a bare date means midnight; second 60 is refused here.
    if (!match.hasMatch() || !date.isValid() || !time.isValid())
        return std::nullopt;

    const QStringView zone = match.capturedView(Zone);
    const minutes offset =
        (hours(number(ZoneHour)) + minutes(number(ZoneMinute))) * (zone.startsWith(u'-') ? -1 : 1);
    // Padded or cut to six digits: "5" gives 500000 microseconds, "1234567" gives 123456.
    const microseconds fraction(match.captured(Fraction).leftJustified(6, u'0', true).toInt());
    const Instant at =
        (zone.isEmpty() ? fromLocal(date, time) : fromUtc(date, time) - offset) + fraction;
    // Checked after the offset, which can push 9999-12-31T23:00-02:00 into year 10000.
    return hasFourDigitYear(at) ? std::optional(at) : std::nullopt;
}

QString Instant::toIso8601() const {
    if (!hasFourDigitYear(*this))
        throw FormatError(QStringLiteral("Недопустимая дата"));
    QString text = toDateTime(*this, Qt::UTC).toString(Qt::ISODateWithMs);
    // Goes in before the final Z: 45 microseconds turn ".123Z" into ".123045Z". Flooring keeps the
    // remainder non-negative before 1970.
    if (const auto micros = (m_sinceEpoch - floor<milliseconds>(m_sinceEpoch)).count())
        text.insert(text.size() - 1, QString::number(micros).rightJustified(3, u'0'));
    return text;
}

QDateTime Instant::toLocal() const {
    return toDateTime(*this, Qt::LocalTime);
}

} // namespace veltram::platform
