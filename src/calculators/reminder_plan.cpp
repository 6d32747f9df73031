#include "calculators/reminder_plan.h"

#include "data/numbers.h"
#include "engine/runtime/errors.h"

#include <cmath>

namespace veltram {
namespace {

using std::chrono::microseconds;

/// What a reader of the reminder file says of anything it cannot take.
[[noreturn]] void unreadable() {
    throw FormatError(QStringLiteral("Не удалось прочитать сохранённые напоминания"));
}

const Json& member(const Json& json, const char* name) {
    if (!json.is_object() || !json.contains(name))
        unreadable();
    return json.at(name);
}

QString textMember(const Json& json, const char* name) {
    const Json& value = member(json, name);
    if (!value.is_string())
        unreadable();
    return value.get<QString>();
}

qint64 integerMember(const Json& json, const char* name) {
    const Json& value = member(json, name);
    if (value.is_number_unsigned() && value.get<quint64>() <= quint64(INT64_MAX))
        return qint64(value.get<quint64>());
    if (!value.is_number_integer() || value.is_number_unsigned())
        unreadable();
    return value.get<qint64>();
}

constexpr qint64 largestMilliseconds = 8'640'000'000'000'000;

} // namespace

Json ReminderOccurrence::toJson() const {
    const qint64 micros = time.sinceEpoch().count();
    // Rounded towards minus infinity, so a moment before 1970 keeps its millisecond.
    const qint64 millis = micros >= 0 ? micros / 1000 : -((-micros + 999) / 1000);
    Json json = Json::object();
    json["time"] = millis;
    json["body"] = body;
    json["side"] = side;
    return json;
}

ReminderOccurrence ReminderOccurrence::fromJson(const Json& json) {
    const qint64 millis = integerMember(json, "time");
    if (millis > largestMilliseconds || millis < -largestMilliseconds)
        unreadable();
    return {.time = Instant(microseconds(millis * 1000)),
            .body = textMember(json, "body"),
            .side = textMember(json, "side")};
}

Json ReminderPlan::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["title"] = title;
    Json list = Json::array();
    for (const ReminderOccurrence& event : events)
        list.push_back(event.toJson());
    json["events"] = std::move(list);
    return json;
}

ReminderPlan ReminderPlan::fromJson(const Json& json) {
    ReminderPlan plan{.id = integerMember(json, "id"), .title = textMember(json, "title")};
    const Json& events = member(json, "events");
    if (!events.is_array())
        unreadable();
    plan.events.reserve(qsizetype(events.size()));
    for (const Json& event : events) {
        if (!event.is_object())
            unreadable();
        plan.events.push_back(ReminderOccurrence::fromJson(event));
    }
    return plan;
}

std::optional<ReminderOccurrence> ReminderPlan::nextAfter(Instant moment) const {
    for (const ReminderOccurrence& event : events)
        if (event.time > moment)
            return event;
    return std::nullopt;
}

ReminderPlan createReminderPlan(const ReminderPlanInputs& inputs) {
    if (inputs.startWeek < 1 || inputs.endWeek < inputs.startWeek || inputs.endWeek > 52
        || !std::isfinite(inputs.dose) || inputs.dose <= 0 || !inputs.frequency
        || !inputs.start.isValid())
        throw ArgumentError(QStringLiteral("Проверьте дозу и недели расписания"));
    const QDateTime start = inputs.start.toLocalTime();
    const double interval = inputs.frequency->intervalDays;
    const qint64 firstDay = 7 * qint64(inputs.startWeek - 1) + inputs.frequency->offsetFrom(start);
    const double count = std::ceil(double(7 * qint64(inputs.endWeek) - firstDay) / interval);
    if (!(count >= 1 && count <= 10'000))
        throw ArgumentError(QStringLiteral("Слишком много событий в расписании"));

    const QString dose = formatDecimal(inputs.dose);
    const QDate startDay = start.date();
    const qint64 startMinute = start.time().hour() * 60 + start.time().minute();
    ReminderPlan plan{.id = inputs.id, .title = reminderPlanTitle};
    plan.events.reserve(qsizetype(count));
    for (qint64 i = 0; i < qint64(count); ++i) {
        const auto minutes = qint64(std::round((double(i) * interval + double(firstDay)) * 1440));
        // The fields carry over through the calendar: the clock time stays that of the start.
        const qint64 dayMinute = startMinute + minutes % 1440;
        const QDate day = startDay.addDays(minutes / 1440 + dayMinute / 1440);
        const QTime clock(int(dayMinute % 1440 / 60), int(dayMinute % 60));
        QString side;
        if (!inputs.oral)
            side = inputs.side == InjectionSide::alternating
                       ? ((i + (inputs.startOnRight ? 1 : 0)) % 2 == 1 ? QStringLiteral("Правая")
                                                                       : QStringLiteral("Левая"))
                       : labelOf(inputs.side);
        const QString body = inputs.oral ? inputs.label + " · " + dose + " мг · приём внутрь"
                                         : inputs.label + " · " + dose + " мг · "
                                               + labelOf(inputs.site) + " · " + side + " сторона";
        plan.events.push_back({.time = Instant::fromLocal(day, clock), .body = body, .side = side});
    }
    return plan;
}

} // namespace veltram
