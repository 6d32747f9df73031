#include "coach/coach_records.h"

#include "data/json_members.h"
#include "data/text.h"

#include <cmath>
#include <limits>

namespace veltram {

using namespace coach_detail;

namespace {

/// Milliseconds either side of 1970 that a date can hold.
constexpr qint64 maxMilliseconds = 8'640'000'000'000'000;

const Json& required(const Json& json, std::string_view member) {
    const Json& value = jsonMember(json, member);
    if (value.is_null())
        throw JsonTypeError(member);
    return value;
}

QString textMember(const Json& json, std::string_view member) {
    return requiredMember<QString>(json, member);
}

/// A JSON number written without a fraction or exponent.
qint64 integer(const Json& json, std::string_view member) {
    return requiredMember<qint64>(json, member);
}

bool flag(const Json& json, std::string_view member) {
    return requiredMember<bool>(json, member);
}

std::optional<QDate> optionalDay(const Json& json, std::string_view member) {
    const Json& value = jsonMember(json, member);
    return value.is_null() ? std::nullopt : std::optional(readDay(value, member));
}

template <typename Record>
QList<Record> list(const Json& json, std::string_view member) {
    const Json& value = required(json, member);
    if (!value.is_array())
        throw JsonTypeError(member);
    QList<Record> records;
    records.reserve(std::ssize(value));
    for (const Json& item : value) {
        if (!item.is_object())
            throw JsonTypeError(member);
        records.append(Record::fromJson(item));
    }
    return records;
}

template <typename Record>
std::optional<Record> part(const Json& json, std::string_view member) {
    const Json& value = jsonMember(json, member);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_object())
        throw JsonTypeError(member);
    return Record::fromJson(value);
}

std::optional<double> optionalNumber(const Json& json, std::string_view member) {
    return optionalMember<double>(json, member);
}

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
    throw FormatError(QString());
}

QDate readDay(const Json& value, std::string_view member) {
    const std::optional<QString> written = jsonText(value);
    if (!written)
        throw JsonTypeError(member);
    const QDate date = QDate::fromString(*written, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid() || coachDate(date) != *written)
        throw FormatError(QString());
    return date;
}

Instant readTime(const Json& value, std::string_view member) {
    const std::optional<qint64> seconds = jsonValue<qint64>(value);
    if (!seconds)
        throw JsonTypeError(member);
    if (*seconds > maxMilliseconds / 1000 || *seconds < -maxMilliseconds / 1000)
        throw FormatError(QString());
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
    CoachLink link;
    link.id = textMember(json, "id");
    link.name = textMember(json, "name");
    link.role = readRole(required(json, "role"), "role");
    link.revision = integer(json, "revision");
    link.updated = readTime(required(json, "updated"), "updated");
    link.tasks = integer(json, "tasks");
    link.done = integer(json, "done");
    link.late = optionalMember<qint64>(json, "late").value_or(0);
    // Required and checked, although the cabinet does not use it.
    readRole(required(json, "lastActor"), "lastActor");
    link.lastReport = optionalDay(json, "lastReport");
    return link;
}

CoachTask CoachTask::fromJson(const Json& json) {
    CoachTask task;
    task.id = textMember(json, "id");
    task.title = textMember(json, "title");
    task.description = textMember(json, "description");
    task.date = readDay(required(json, "date"), "date");
    task.done = flag(json, "done");
    task.exercises = list<WorkoutExercise>(json, "exercises");
    return task;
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
    return {.id = textMember(json, "id"),
            .role = readRole(required(json, "role"), "role"),
            .text = textMember(json, "text"),
            .created = readTime(required(json, "created"), "created")};
}

CoachTraining CoachTraining::fromJson(const Json& json) {
    return {.sessions = integer(json, "sessions"),
            .sets = integer(json, "sets"),
            .reps = integer(json, "reps"),
            .kg = requiredMember<double>(json, "kg"),
            .missingBodyWeight = flag(json, "missingBodyWeight")};
}

Json CoachTraining::toJson() const {
    Json json = Json::object();
    json["sessions"] = sessions;
    json["sets"] = sets;
    json["reps"] = reps;
    json["kg"] = real(kg);
    json["missingBodyWeight"] = missingBodyWeight;
    return json;
}

CoachBody CoachBody::fromJson(const Json& json) {
    return {.weightKg = optionalNumber(json, "weightKg"),
            .waistCm = optionalNumber(json, "waistCm")};
}

Json CoachBody::toJson() const {
    Json json = Json::object();
    if (weightKg)
        json["weightKg"] = real(*weightKg);
    if (waistCm)
        json["waistCm"] = real(*waistCm);
    return json;
}

CoachFood CoachFood::fromJson(const Json& json) {
    const double mean = requiredMember<double>(json, "meanKcal");
    // std::round takes halves away from zero.
    const double rounded = std::round(mean);
    if (!std::isfinite(rounded) || std::abs(rounded) > double(std::numeric_limits<qint32>::max()))
        throw FormatError(QString());
    return {.meanKcal = qint64(rounded), .loggedDays = integer(json, "loggedDays")};
}

Json CoachFood::toJson() const {
    Json json = Json::object();
    json["meanKcal"] = meanKcal;
    json["loggedDays"] = loggedDays;
    return json;
}

CoachReport CoachReport::fromJson(const Json& json) {
    return {.start = readDay(required(json, "start"), "start"),
            .end = readDay(required(json, "end"), "end"),
            .training = part<CoachTraining>(json, "training"),
            .body = part<CoachBody>(json, "body"),
            .food = part<CoachFood>(json, "food")};
}

Json CoachReport::toJson() const {
    Json json = Json::object();
    json["start"] = coachDate(start);
    json["end"] = coachDate(end);
    if (training)
        json["training"] = training->toJson();
    if (body)
        json["body"] = body->toJson();
    if (food)
        json["food"] = food->toJson();
    return json;
}

CoachRoom CoachRoom::fromJson(const Json& json) {
    CoachRoom room;
    room.id = textMember(json, "id");
    room.role = readRole(required(json, "role"), "role");
    room.name = textMember(json, "name");
    room.revision = integer(json, "revision");
    // Checked, although the room does not keep it.
    readTime(required(json, "updated"), "updated");
    room.tasks = list<CoachTask>(json, "tasks");
    room.comments = list<CoachComment>(json, "comments");
    room.reports = list<CoachReport>(json, "reports");
    return room;
}

} // namespace veltram
