#include "recovery/recovery_entry.h"

#include "data/calendar_dates.h"
#include "data/json_form.h"
#include "data/json_members.h"
#include "engine/runtime/errors.h"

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

/// What the stored form holds; the entry's constructor checks it.
struct Stored {
    QDate date;
    int wellbeing = 0;
    std::optional<int> sleepMinutes;
};

/// The version, a JSON integer 1.
struct VersionKey {
    void read(const Json& object, Stored& /*stored*/) const {
        if (integerOf(jsonMember(object, "version")) != 1)
            throw FormatError(unreadable);
    }
    void write(const Stored& /*stored*/, Json& object) const { object.emplace("version", 1); }
};

/// The day, written exactly as `recoveryKey` writes it.
struct DateKey {
    void read(const Json& object, Stored& stored) const {
        const std::optional<QString> key = jsonText(jsonMember(object, "date"));
        const std::optional<QDate> date = key ? parseIsoDay(*key) : std::nullopt;
        if (!date)
            throw FormatError(unreadable);
        stored.date = *date;
    }
    void write(const Stored& stored, Json& object) const {
        object.emplace("date", recoveryKey(stored.date));
    }
};

/// A JSON integer of any size: one beyond an int is the FormatError `outOfRange`, another type a
/// JsonTypeError. An optional one may be null or absent, and is written only when it is there.
template <typename T>
struct IntegerKey {
    static constexpr bool optional = !std::same_as<T, int>;

    void read(const Json& object, Stored& stored) const {
        const Json& value = jsonMember(object, key);
        if (optional && value.is_null()) {
            stored.*member = T();
            return;
        }
        const std::optional<qint64> number = integerOf(value);
        if (!number)
            throw JsonTypeError(key);
        stored.*member = checkedInt(*number);
    }
    void write(const Stored& stored, Json& object) const {
        if constexpr (optional) {
            if (stored.*member)
                object.emplace(key, *(stored.*member));
        } else {
            object.emplace(key, stored.*member);
        }
    }

    const char* key;
    T Stored::*member;
};

const JsonForm<Stored, VersionKey, DateKey, IntegerKey<int>, IntegerKey<std::optional<int>>>
    entryJson{
        VersionKey(),
        DateKey(),
        IntegerKey<int>{"wellbeing", &Stored::wellbeing},
        IntegerKey<std::optional<int>>{"sleepMinutes", &Stored::sleepMinutes},
    };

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
    const Stored stored = entryJson.read(json);
    return RecoveryEntry(stored.date, stored.wellbeing, stored.sleepMinutes);
}

Json RecoveryEntry::toJson() const {
    return entryJson.write(
        {.date = m_date, .wellbeing = m_wellbeing, .sleepMinutes = m_sleepMinutes});
}

QString recoveryKey(QDate date) {
    return isoDay(date);
}

} // namespace veltram
