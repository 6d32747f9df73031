/*
 * Turns moments into civil days and back, finds the start of weeks and months, and writes and
 * reads days as text. Steps between days are taken on QDate, and only `localMidnight` turns a day
 * into an instant. `parseIsoDay` reads back what `isoDay` writes for years 1 to 9999.
 */
#include "data/calendar_dates.h"

#include <array>

namespace veltram {

QDate civil(const QDateTime& at) {
    return at.date();
}

QDate civil(Instant at) {
    return at.localDate();
}

Instant localMidnight(QDate day) {
    return Instant::fromLocal(day, QTime(0, 0));
}

Instant nextLocalMidnight(Instant at) {
    // The day is added to the date, because 24 hours added to the instant would miss midnight when
    // summer time makes the day shorter or longer.
    return localMidnight(civil(at).addDays(1));
}

QDate weekStart(QDate day) {
    // dayOfWeek runs from 1 for Monday to 7 for Sunday: a Wednesday moves by 1 - 3 = -2, a Sunday
    // by -6.
    return day.addDays(1 - day.dayOfWeek());
}

QDate monthStart(QDate day) {
    return QDate(day.year(), day.month(), 1);
}

QString two(int number) {
    return QString::number(number).rightJustified(2, u'0');
}

QString hm(int minuteOfDay) {
    // 545 gives 9 and 5, so "09:05".
    return two(minuteOfDay / 60) + u':' + two(minuteOfDay % 60);
}

QString dayLabel(QDate day) {
    static const std::array<QString, 12> months = {"января",   "февраля", "марта",  "апреля",
                                                   "мая",      "июня",    "июля",   "августа",
                                                   "сентября", "октября", "ноября", "декабря"};
    return QString::number(day.day()) + u' ' + months[day.month() - 1] + u' '
           + QString::number(day.year());
}

QString dayLabel(const QDateTime& at) {
    return dayLabel(civil(at));
}

QString isoDay(QDate day) {
    return QString::number(day.year()).rightJustified(4, u'0') + u'-' + two(day.month()) + u'-'
           + two(day.day());
}

std::optional<QDate> parseIsoDay(QStringView text) {
    // The length check also keeps the slices below in range.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const auto number = [text](qsizetype from, qsizetype count) -> std::optional<int> {
        int value = 0;
        for (const QChar digit : text.sliced(from, count)) {
            // ASCII digits only: a general number parser could also take a sign, and "+123" would
            // pass as a year.
            if (digit < u'0' || digit > u'9')
                return std::nullopt;
            value = value * 10 + (digit.unicode() - u'0');
        }
        return value;
    };
    const std::optional<int> year = number(0, 4);
    const std::optional<int> month = number(5, 2);
    const std::optional<int> day = number(8, 2);
    if (!year || !month || !day || *year < 1)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace veltram
