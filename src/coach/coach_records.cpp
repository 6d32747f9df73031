#include "coach/coach_records.h"

#include "data/calendar_dates.h"
#include "data/json_form.h"
#include "data/json_members.h"
#include "data/text.h"

#include <cmath>
#include <limits>

namespace veltram {

using namespace coach_detail;

namespace {

using enum JsonRead;
using enum JsonWrite;

/// Milliseconds either side of 1970 that a date can hold.
constexpr qint64 maxMilliseconds = 8'640'000'000'000'000;

std::optional<QDate> readOptionalDay(const Json& value, std::string_view member) {
    return value.is_null() ? std::nullopt : std::optional(readDay(value, member));
}

/// A member that a strict reader of its own reads: a role, a day or an instant. Without a member
/// the value is checked and left out. Only days are written, as `coachDate` writes them.
template <typename Fields, typename T>
class StrictKey {
public:
    using Reader = T (*)(const Json&, std::string_view);

    constexpr StrictKey(const char* key, T Fields::*member, Reader reader)
        : m_key(key), m_member(member), m_reader(reader) {}

    void read(const Json& object, Fields& fields) const {
        T value = m_reader(jsonMember(object, m_key), m_key);
        if (m_member)
            fields.*m_member = std::move(value);
    }

    void write(const Fields& fields, Json& object) const {
        object.emplace(m_key, coachDate(fields.*m_member));
    }

private:
    const char* m_key;
    T Fields::*m_member;
    Reader m_reader;
};

/// The mean of a report, which the service may send with a fraction: rounded half away from zero.
struct MeanKey {
    void read(const Json& object, CoachFood& food) const {
        const double mean = requiredMember<double>(object, "meanKcal");
        // std::round takes halves away from zero.
        const double rounded = std::round(mean);
        if (!std::isfinite(rounded)
            || std::abs(rounded) > double(std::numeric_limits<qint32>::max()))
            throw FormatError("Не удалось прочитать среднюю калорийность отчёта");
        food.meanKcal = qint64(rounded);
    }

    void write(const CoachFood& food, Json& object) const {
        object.emplace("meanKcal", food.meanKcal);
    }
};

constexpr JsonForm linkJson{
    JsonField("id", &CoachLink::id),
    JsonField("name", &CoachLink::name),
    StrictKey("role", &CoachLink::role, readRole),
    JsonField("revision", &CoachLink::revision),
    StrictKey("updated", &CoachLink::updated, readTime),
    JsonField("tasks", &CoachLink::tasks),
    JsonField("done", &CoachLink::done),
    JsonField("late", &CoachLink::late, {orEmpty}),
    // Required and checked, although the cabinet does not use it.
    StrictKey<CoachLink, CoachRole>("lastActor", nullptr, readRole),
    StrictKey("lastReport", &CoachLink::lastReport, readOptionalDay),
};

/// Read only: a task is written in the fixed form of `CoachTask::toJson`.
constexpr JsonForm taskJson{
    JsonField("id", &CoachTask::id),
    JsonField("title", &CoachTask::title),
    JsonField("description", &CoachTask::description),
    StrictKey("date", &CoachTask::date, readDay),
    JsonField("done", &CoachTask::done),
    JsonField("exercises", &CoachTask::exercises),
};

constexpr JsonForm commentJson{
    JsonField("id", &CoachComment::id),
    StrictKey("role", &CoachComment::role, readRole),
    JsonField("text", &CoachComment::text),
    StrictKey("created", &CoachComment::created, readTime),
};

/// A weight is a double, and so always written with a fraction, 80 as 80.0.
constexpr JsonForm trainingJson{
    JsonField("sessions", &CoachTraining::sessions),
    JsonField("sets", &CoachTraining::sets),
    JsonField("reps", &CoachTraining::reps),
    JsonField("kg", &CoachTraining::kg),
    JsonField("missingBodyWeight", &CoachTraining::missingBodyWeight),
};

constexpr JsonForm bodyJson{
    JsonField("weightKg", &CoachBody::weightKg, {orEmpty, unlessEmpty}),
    JsonField("waistCm", &CoachBody::waistCm, {orEmpty, unlessEmpty}),
};

constexpr JsonForm foodJson{
    MeanKey(),
    JsonField("loggedDays", &CoachFood::loggedDays),
};

constexpr JsonForm reportJson{
    StrictKey("start", &CoachReport::start, readDay),
    StrictKey("end", &CoachReport::end, readDay),
    JsonField("training", &CoachReport::training, {orEmpty, unlessEmpty}),
    JsonField("body", &CoachReport::body, {orEmpty, unlessEmpty}),
    JsonField("food", &CoachReport::food, {orEmpty, unlessEmpty}),
};

/// Read only.
constexpr JsonForm roomJson{
    JsonField("id", &CoachRoom::id),
    StrictKey("role", &CoachRoom::role, readRole),
    JsonField("name", &CoachRoom::name),
    JsonField("revision", &CoachRoom::revision),
    // Checked, although the room does not keep it.
    StrictKey<CoachRoom, Instant>("updated", nullptr, readTime),
    JsonField("tasks", &CoachRoom::tasks),
    JsonField("comments", &CoachRoom::comments),
    JsonField("reports", &CoachRoom::reports),
};

/// A weight is always written as a real number, 80 as 80.0.
Json real(double value) {
    return Json(value);
}

QString padded(int value, int width) {
    return QString::number(value).rightJustified(width, u'0');
}

} // namespace

namespace coach_detail {

CoachRole readRole(const Json& value, std::string_view member) {
    const std::optional<QString> name = jsonText(value);
    if (!name)
        throw JsonTypeError(member);
    if (const auto role = enumFromName<CoachRole>(*name))
        return *role;
    throw FormatError("Не удалось прочитать роль участника кабинета");
}

QDate readDay(const Json& value, std::string_view member) {
    const std::optional<QString> written = jsonText(value);
    if (!written)
        throw JsonTypeError(member);
    const std::optional<QDate> date = parseIsoDay(*written);
    if (!date)
        throw FormatError("Не удалось прочитать дату в данных кабинета");
    return *date;
}

Instant readTime(const Json& value, std::string_view member) {
    const std::optional<qint64> seconds = jsonValue<qint64>(value);
    if (!seconds)
        throw JsonTypeError(member);
    if (*seconds > maxMilliseconds / 1000 || *seconds < -maxMilliseconds / 1000)
        throw FormatError("Не удалось прочитать время в данных кабинета");
    return Instant(std::chrono::seconds(*seconds));
}

} // namespace coach_detail

QString coachDate(QDate date) {
    const int year = date.year();
    const QString yearText = year >= 0 && year <= 9999
                                 ? padded(year, 4)
                                 : (year < 0 ? "-" : "+") + padded(std::abs(year), 6);
    return yearText + '-' + padded(date.month(), 2) + '-' + padded(date.day(), 2);
}

QString coachDate(Instant at) {
    return coachDate(at.localDate());
}

CoachLink CoachLink::fromJson(const Json& json) {
    return linkJson.read(json);
}

CoachTask CoachTask::fromJson(const Json& json) {
    return taskJson.read(json);
}

Json CoachTask::toJson() const {
    Json json = Json::object();
    if (!id.isEmpty())
        json["id"] = id;
    json["title"] = trim(title);
    json["description"] = trim(description);
    json["date"] = coachDate(date);
    Json written = Json::array();
    for (const WorkoutExercise& exercise : exercises) {
        Json item = Json::object();
        item["name"] = exercise.name();
        item["kind"] = enumName(exercise.kind());
        if (exercise.primaryMuscle())
            item["primaryMuscle"] = enumName(*exercise.primaryMuscle());
        if (exercise.restSeconds())
            item["restSeconds"] = *exercise.restSeconds();
        Json sets = Json::array();
        for (const WorkoutSet& set : exercise.sets()) {
            Json one = Json::object();
            one["kg"] = real(set.kg());
            one["reps"] = set.reps();
            one["warmup"] = set.warmup();
            one["done"] = false;
            sets.push_back(std::move(one));
        }
        item["sets"] = std::move(sets);
        written.push_back(std::move(item));
    }
    json["exercises"] = std::move(written);
    return json;
}

CoachComment CoachComment::fromJson(const Json& json) {
    return commentJson.read(json);
}

CoachTraining CoachTraining::fromJson(const Json& json) {
    return trainingJson.read(json);
}

Json CoachTraining::toJson() const {
    return trainingJson.write(*this);
}

CoachBody CoachBody::fromJson(const Json& json) {
    return bodyJson.read(json);
}

Json CoachBody::toJson() const {
    return bodyJson.write(*this);
}

CoachFood CoachFood::fromJson(const Json& json) {
    return foodJson.read(json);
}

Json CoachFood::toJson() const {
    return foodJson.write(*this);
}

CoachReport CoachReport::fromJson(const Json& json) {
    return reportJson.read(json);
}

Json CoachReport::toJson() const {
    return reportJson.write(*this);
}

CoachRoom CoachRoom::fromJson(const Json& json) {
    return roomJson.read(json);
}

} // namespace veltram
