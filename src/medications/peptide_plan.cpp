#include "medications/peptide_plan.h"

#include "data/json_members.h"
#include "data/text.h"
#include "engine/runtime/errors.h"
#include "platform/local_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

namespace veltram {
namespace {

using namespace std::chrono;

constexpr qint64 largestInterval = std::numeric_limits<qint32>::max();
constexpr qsizetype mostPlannedDates = 10'000;

/// The keys that stay on this device and never reach personal sync.
constexpr std::array deviceKeys = {"remindOnPlannedDates", "reminderDays", "reminderStart"};

bool isPositive(double value) {
    return std::isfinite(value) && value > 0;
}

[[noreturn]] void refuse(const char* message) {
    throw ArgumentError(QString::fromUtf8(message));
}

using platform::LocalClock;

std::string dateText(const LocalClock& clock, Instant at) {
    const LocalClock::Reading local = clock.read(at);
    const int year = local.date.year();
    if (!local.date.isValid() || year < 1 || year > 9999)
        throw FormatError(QStringLiteral("Недопустимая дата"));
    char text[32];
    int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", year,
                               local.date.month(), local.date.day(), local.time.hour(),
                               local.time.minute(), local.time.second(), local.time.msec());
    if (local.microseconds != 0)
        length +=
            std::snprintf(text + length, sizeof text - size_t(length), "%03d", local.microseconds);
    return std::string(text, size_t(length));
}

Json dateJson(const LocalClock& clock, const std::optional<Instant>& at) {
    return at ? Json(dateText(clock, *at)) : Json();
}

/// The digits of `text` from `begin` on, or -1 when one is no digit.
int digitsAt(const std::string& text, size_t begin, size_t count) {
    int number = 0;
    for (size_t index = begin; index < begin + count; ++index) {
        const char c = text[index];
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

/// The form the journal writes, read without the general reader's cost: a schedule holds up to
/// ten thousand of them.
std::optional<Instant> readStoredDate(const LocalClock& clock, const std::string& text) {
    if ((text.size() != 23 && text.size() != 26) || text[4] != '-' || text[7] != '-'
        || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != '.')
        return std::nullopt;
    const int fields[] = {digitsAt(text, 0, 4),
                          digitsAt(text, 5, 2),
                          digitsAt(text, 8, 2),
                          digitsAt(text, 11, 2),
                          digitsAt(text, 14, 2),
                          digitsAt(text, 17, 2),
                          digitsAt(text, 20, text.size() - 20)};
    if (std::ranges::find(fields, -1) != std::end(fields))
        return std::nullopt;
    const QDate date(fields[0], fields[1], fields[2]);
    const QTime time(fields[3], fields[4], fields[5]);
    // The first and last years are left to the general reader, which knows their bounds.
    if (!date.isValid() || !time.isValid() || date.year() <= 1 || date.year() >= 9999)
        return std::nullopt;
    const int fraction = text.size() == 23 ? fields[6] * 1000 : fields[6];
    return clock.instantOf(date, time) + microseconds(fraction);
}

Instant readDate(const LocalClock& clock, const Json& value, std::string_view member) {
    if (!value.is_string())
        throw JsonTypeError(member);
    const std::string& text = value.get_ref<const std::string&>();
    if (const auto stored = readStoredDate(clock, text))
        return *stored;
    if (const auto other = Instant::fromIso8601(QString::fromStdString(text)))
        return *other;
    detail::failMalformedDate(member);
}

std::optional<Instant> optionalDate(const LocalClock& clock, const Json& object,
                                    std::string_view member) {
    const Json& value = jsonMember(object, member);
    return value.is_null() ? std::nullopt : std::optional(readDate(clock, value, member));
}

std::optional<QList<Instant>> optionalDates(const LocalClock& clock, const Json& object,
                                            std::string_view member) {
    const Json& value = jsonMember(object, member);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_array())
        throw JsonTypeError(member);
    QList<Instant> dates;
    dates.reserve(std::ssize(value));
    for (const Json& date : value)
        dates.append(readDate(clock, date, member));
    return dates;
}

Json numberJson(const std::optional<double>& value) {
    return value ? Json(*value) : Json();
}

PeptidePlan::Fields withRecordsSorted(PeptidePlan::Fields fields) {
    std::ranges::stable_sort(fields.records, std::greater(), &PeptideDose::at);
    return fields;
}

void validateSchedule(const PeptidePlan::Fields& plan) {
    if (plan.intervalDays < 1)
        refuse("Интервал должен быть не меньше одного дня");
    if (plan.reminderDays && *plan.reminderDays < 1)
        refuse("Интервал должен быть не меньше одного дня");
    if (plan.reminderDays && *plan.reminderDays > largestInterval)
        refuse("Интервал напоминаний слишком велик");
    if (plan.intervalDays > largestInterval)
        refuse("Интервал введений слишком велик");
    if (plan.remindOnPlannedDates
        && (!plan.scheduleEnabled || !plan.plannedDates || plan.reminderDays))
        refuse("Выберите один режим напоминаний для схемы");
    if (!plan.plannedDates)
        return;
    const QList<Instant>& dates = *plan.plannedDates;
    if (dates.isEmpty() || dates.size() > mostPlannedDates)
        refuse("Проверьте календарь схемы");
    if (std::ranges::adjacent_find(dates, std::greater_equal()) != dates.end())
        refuse("В календаре схемы повторяются или перепутаны даты");
}

void validateRecords(const PeptidePlan::Fields& plan) {
    const bool penPlan = plan.unit == PeptideUnit::pen;
    std::optional<qint64> previousMinute;
    for (const PeptideDose& record : plan.records) {
        validatePeptideAmount(record.unit(), record.penUnits(), record.amount());
        if ((record.unit() == PeptideUnit::pen) != penPlan)
            refuse("Для единиц ручки заведите отдельную схему");
        // Newest first, so records of one minute stand next to each other.
        const qint64 minute = record.minute();
        if (minute == previousMinute)
            throw StateError(QStringLiteral("На эту дату и время уже есть запись"));
        previousMinute = minute;
    }
}

} // namespace

QString label(PeptideUnit unit) {
    static constexpr std::array labels = {"мг", "мкг", "ед. ручки"};
    return QString::fromUtf8(labels.at(size_t(unit)));
}

PeptideDose PeptideDose::fromJson(const Json& json) {
    return PeptideDose({
        .at = Instant(microseconds(requiredMember<qint64>(json, "at"))),
        .amount = requiredMember<double>(json, "amount"),
        .unit = requiredMember<PeptideUnit>(json, "unit"),
        .penUnits = optionalMember<double>(json, "penUnits"),
    });
}

Json PeptideDose::toJson() const {
    Json json = Json::object();
    json.emplace("at", m_fields.at.sinceEpoch().count());
    json.emplace("amount", m_fields.amount);
    json.emplace("unit", enumName(m_fields.unit));
    json.emplace("penUnits", numberJson(m_fields.penUnits));
    return json;
}

qint64 PeptideDose::minute() const {
    return floor<minutes>(m_fields.at.sinceEpoch()).count();
}

PeptidePlan::PeptidePlan(Fields fields) : m_fields(withRecordsSorted(std::move(fields))) {}

PeptidePlan PeptidePlan::fromJson(const Json& json) {
    const LocalClock clock;
    return PeptidePlan({
        .id = requiredMember<qint64>(json, "id"),
        .name = requiredMember<QString>(json, "name"),
        .kind = optionalMember<TrackerKind>(json, "kind").value_or(TrackerKind::peptide),
        .profileId = optionalMember<QString>(json, "profileId"),
        .halfLifeHours = optionalMember<double>(json, "halfLifeHours"),
        .dose = optionalMember<double>(json, "dose"),
        .unit = requiredMember<PeptideUnit>(json, "unit"),
        .penUnits = optionalMember<double>(json, "penUnits"),
        .start = readDate(clock, jsonMember(json, "start"), "start"),
        .intervalDays = requiredMember<qint64>(json, "intervalDays"),
        .scheduleEnabled = optionalMember<bool>(json, "scheduleEnabled").value_or(true),
        .plannedDates = optionalDates(clock, json, "plannedDates"),
        .scheduleLabel = optionalMember<QString>(json, "scheduleLabel"),
        .remindOnPlannedDates = optionalMember<bool>(json, "remindOnPlannedDates").value_or(false),
        .reminderDays = optionalMember<qint64>(json, "reminderDays"),
        .reminderStart = optionalDate(clock, json, "reminderStart"),
        .records = requiredMember<QList<PeptideDose>>(json, "records"),
    });
}

Json PeptidePlan::toJson() const {
    const Fields& plan = *m_fields;
    const LocalClock clock;
    Json json = Json::object();
    json.emplace("id", plan.id);
    json.emplace("name", plan.name);
    json.emplace("kind", enumName(plan.kind));
    json.emplace("profileId", plan.profileId ? Json(*plan.profileId) : Json());
    json.emplace("halfLifeHours", numberJson(plan.halfLifeHours));
    json.emplace("dose", numberJson(plan.dose));
    json.emplace("unit", enumName(plan.unit));
    json.emplace("penUnits", numberJson(plan.penUnits));
    json.emplace("start", dateText(clock, plan.start));
    json.emplace("intervalDays", plan.intervalDays);
    json.emplace("scheduleEnabled", plan.scheduleEnabled);
    if (plan.plannedDates) {
        Json dates = Json::array();
        dates.get_ref<Json::array_t&>().reserve(size_t(plan.plannedDates->size()));
        for (const Instant at : *plan.plannedDates)
            dates.push_back(dateText(clock, at));
        json.emplace("plannedDates", std::move(dates));
    }
    if (plan.scheduleLabel)
        json.emplace("scheduleLabel", *plan.scheduleLabel);
    if (plan.remindOnPlannedDates)
        json.emplace("remindOnPlannedDates", true);
    json.emplace("reminderDays", plan.reminderDays ? Json(*plan.reminderDays) : Json());
    json.emplace("reminderStart", dateJson(clock, plan.reminderStart));
    Json records = Json::array();
    for (const PeptideDose& record : plan.records)
        records.push_back(record.toJson());
    json.emplace("records", std::move(records));
    return json;
}

Json PeptidePlan::syncJson() const {
    Json json = toJson();
    for (const char* key : deviceKeys)
        json.erase(key);
    return json;
}

void PeptidePlan::validate() const {
    const Fields& plan = *m_fields;
    if (plan.id < 1 || isBlank(plan.name))
        refuse("Укажите название");
    if (plan.dose)
        validatePeptideAmount(plan.unit, plan.penUnits, *plan.dose);
    else if (plan.scheduleEnabled || plan.penUnits)
        refuse("Укажите дозу");
    if (plan.halfLifeHours && !isPositive(*plan.halfLifeHours))
        refuse("Проверьте период полувыведения");
    validateSchedule(plan);
    validateRecords(plan);
}

PeptidePlan PeptidePlan::withRecords(QList<PeptideDose> records,
                                     const std::optional<PeptidePlan>& reminderSettings) const {
    Fields fields = *m_fields;
    fields.records = std::move(records);
    if (reminderSettings) {
        fields.remindOnPlannedDates = reminderSettings->remindOnPlannedDates();
        fields.reminderDays = reminderSettings->reminderDays();
        fields.reminderStart = reminderSettings->reminderStart();
    }
    return PeptidePlan(std::move(fields));
}

void validatePeptideAmount(PeptideUnit unit, std::optional<double> penUnits, double amount) {
    if (!isPositive(amount) || (unit == PeptideUnit::mcg && !isPositive(amount / 1000)))
        refuse("Введите положительную дозу");
    if (penUnits && (!isPositive(*penUnits) || unit == PeptideUnit::pen))
        refuse("Проверьте число единиц ручки");
}

QString peptideDateText(Instant at) {
    return QString::fromStdString(dateText(LocalClock(), at));
}

QString jsonTextOf(const PeptidePlan& plan) {
    return encodeJson(plan.toJson());
}

QString jsonTextOf(const PeptideDose& dose) {
    return encodeJson(dose.toJson());
}

} // namespace veltram
