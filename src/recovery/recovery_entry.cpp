#include "recovery/recovery_entry.h"

#include "data/calendar_dates.h"
#include "data/json_members.h"
#include "engine/runtime/errors.h"

#include <QRegularExpression>

#include <limits>
#include <utility>

namespace veltram {
namespace {

constexpr auto outOfRange = "Проверьте самочувствие и длительность сна";
constexpr auto unreadable = "Не удалось прочитать отметку";

/// A JSON integer as it stands; anything beyond 64 bits is out of every range here anyway.
std::optional<qint64> integerOf(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<quint64>();
        return std::in_range<qint64>(number) ? qint64(number) : std::numeric_limits<qint64>::max();
    }
    if (value.is_number_integer())
        return value.get<qint64>();
    return std::nullopt;
}

int checkedInt(qint64 value) {
    if (!std::in_range<int>(value))
        throw FormatError(outOfRange);
    return int(value);
}

} // namespace

RecoveryEntry::RecoveryEntry(QDate date, int wellbeing, std::optional<int> sleepMinutes)
    : m_date(date), m_wellbeing(wellbeing), m_sleepMinutes(sleepMinutes) {
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        throw FormatError(unreadable);
    if (wellbeing < 1 || wellbeing > 5
        || (sleepMinutes && (*sleepMinutes < 0 || *sleepMinutes > maxSleepMinutes)))
        throw FormatError(outOfRange);
}

RecoveryEntry RecoveryEntry::fromJson(const Json& json) {
    if (!json.is_object())
        throw FormatError(unreadable);
    const std::optional<QString> key = jsonText(jsonMember(json, "date"));
    const std::optional<QDate> date = key ? recoveryDay(*key) : std::nullopt;
    if (!date)
        throw FormatError(unreadable);
    const Json& version = jsonMember(json, "version");
    if (integerOf(version) != 1)
        throw FormatError(unreadable);
    const std::optional<qint64> wellbeing = integerOf(jsonMember(json, "wellbeing"));
    if (!wellbeing)
        throw JsonTypeError("wellbeing");
    const Json& sleep = jsonMember(json, "sleepMinutes");
    std::optional<int> sleepMinutes;
    if (!sleep.is_null()) {
        const std::optional<qint64> minutes = integerOf(sleep);
        if (!minutes)
            throw JsonTypeError("sleepMinutes");
        sleepMinutes = checkedInt(*minutes);
    }
    return RecoveryEntry(*date, checkedInt(*wellbeing), sleepMinutes);
}

Json RecoveryEntry::toJson() const {
    Json json = Json::object();
    json["version"] = 1;
    json["date"] = recoveryKey(m_date);
    json["wellbeing"] = m_wellbeing;
    if (m_sleepMinutes)
        json["sleepMinutes"] = *m_sleepMinutes;
    return json;
}

QString recoveryKey(QDate date) {
    return isoDay(date);
}

std::optional<QDate> recoveryDay(const QString& key) {
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}")));
    if (!form.match(key).hasMatch())
        return std::nullopt;
    const QDate date(key.left(4).toInt(), key.mid(5, 2).toInt(), key.mid(8, 2).toInt());
    if (!date.isValid() || date.year() < 1 || recoveryKey(date) != key)
        return std::nullopt;
    return date;
}

} // namespace veltram
