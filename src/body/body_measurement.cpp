#include "body/body_measurement.h"

#include "data/calendar_dates.h"
#include "data/json_form.h"
#include "platform/instant.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace veltram {
namespace {

using enum JsonRead;
using enum JsonWrite;
using Fields = BodyMeasurement::Fields;

const QString invalidRecord = QStringLiteral("Некорректная запись замеров");

/// The largest integer a double holds exactly, which is where other readers of the form stop.
constexpr qint64 maxCreatedMicros = 9007199254740991;

struct MetricInfo {
    const char* label;
    const char* unit;
    int min;
    int max;
};

constexpr MetricInfo metricInfo[] = {
    {"Вес", "кг", 20, 500},   {"Рост", "см", 80, 260},    {"Талия", "см", 35, 250},
    {"Грудь", "см", 40, 250}, {"Ягодицы", "см", 40, 260}, {"Бицепс", "см", 10, 100},
    {"Бедро", "см", 15, 150},
};

const MetricInfo& info(BodyMetric metric) {
    return metricInfo[static_cast<size_t>(metric)];
}

bool isIdentity(const QString& text) {
    return text.size() == 64 && std::ranges::all_of(text, [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

/// The UTC day of an instant.
QDate utcDay(Instant at) {
    const auto days = std::chrono::floor<std::chrono::days>(at.sinceEpoch());
    return QDate(1970, 1, 1).addDays(days.count());
}

/// Whether an ISO 8601 text that `Instant::fromIso8601` read names a zone: only its time part can,
/// with "Z" or an offset.
bool namesZone(const QString& text) {
    const qsizetype time = std::max(text.indexOf(u'T'), text.indexOf(u' '));
    if (time < 0)
        return false;
    return std::ranges::any_of(QStringView(text).sliced(time + 1), [](QChar c) {
        return c == u'Z' || c == u'z' || c == u'+' || c == u'-';
    });
}

/// "2024-03-05T00:00:00.000Z" without a detour through QString; none for any other text.
std::optional<QDate> canonicalDay(const std::string& text) {
    static constexpr std::string_view midnight = "T00:00:00.000Z";
    if (text.size() != 10 + midnight.size() || text[4] != '-' || text[7] != '-'
        || std::string_view(text).substr(10) != midnight)
        return std::nullopt;
    const auto number = [&](size_t from, size_t size) {
        int value = -1;
        const char* first = text.data() + from;
        const auto [end, error] = std::from_chars(first, first + size, value);
        return error == std::errc() && end == first + size && *first >= '0' && *first <= '9' ? value
                                                                                             : -1;
    };
    const QDate day(number(0, 4), number(5, 2), number(8, 2));
    return day.isValid() ? std::optional(day) : std::nullopt;
}

QDate readDay(const Json& value) {
    // What the journal and the backups write, read many thousand times at once.
    if (value.is_string()) {
        if (const auto day = canonicalDay(value.get_ref<const std::string&>()))
            return *day;
    }
    const std::optional<QString> text = jsonText(value);
    const std::optional<Instant> at = Instant::fromIso8601(text.value_or(QString()));
    if (!at)
        throw FormatError(invalidRecord);
    return namesZone(*text) ? utcDay(*at) : at->localDate();
}

std::string dateText(QDate day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT00:00:00.000Z", day.year(), day.month(),
                  day.day());
    return text;
}

/// The day, between the id and the creation time: a text both ways, but a QDate in the record.
struct DateKey {
    void read(const Json& object, Fields& fields) const {
        fields.date = readDay(jsonMember(object, "date"));
    }
    void write(const Fields& fields, Json& object) const {
        object.emplace("date", dateText(fields.date));
    }
};

constexpr JsonForm measurementJson{
    JsonField("id", &Fields::id),
    DateKey(),
    JsonField("createdMicros", &Fields::createdMicros, {orEmpty, unlessEmpty}),
    JsonField("values", &Fields::values),
    JsonField("bodyFat", &Fields::bodyFat, {orEmpty, always}),
    JsonField("bodyFatMethod", &Fields::bodyFatMethod, {orEmpty, always}),
    JsonField("sex", &Fields::sex, {orEmpty, unlessEmpty}),
};

void check(bool condition) {
    if (!condition)
        throw FormatError(invalidRecord);
}

} // namespace

QString label(BodyMetric metric) {
    return QString::fromUtf8(info(metric).label);
}

QString unit(BodyMetric metric) {
    return QString::fromUtf8(info(metric).unit);
}

int minimum(BodyMetric metric) {
    return info(metric).min;
}

int maximum(BodyMetric metric) {
    return info(metric).max;
}

bool accepts(BodyMetric metric, double value) {
    return std::isfinite(value) && value >= minimum(metric) && value <= maximum(metric);
}

bool validBodyFat(double percent) {
    return std::isfinite(percent) && percent > 0 && percent < 100;
}

std::optional<double> estimateRelativeFatMass(std::optional<RfmSex> sex, double heightCm,
                                              double waistCm) {
    if (!accepts(BodyMetric::height, heightCm) || !accepts(BodyMetric::waist, waistCm))
        return std::nullopt;
    double estimate = 64 - (heightCm * 20) / waistCm;
    if (sex == RfmSex::female)
        estimate += 12;
    return validBodyFat(estimate) ? std::optional(estimate) : std::nullopt;
}

QString measurementDateLabel(QDate day) {
    return two(day.day()) + u'.' + two(day.month()) + u'.' + QString::number(day.year());
}

QString measurementDateText(QDate day) {
    return QString::fromLatin1(dateText(day));
}

BodyValues::BodyValues(std::initializer_list<Entry> entries) {
    for (const auto& [metric, value] : entries)
        set(metric, value);
}

BodyValues::BodyValues(const QList<Entry>& entries) {
    for (const auto& [metric, value] : entries)
        set(metric, value);
}

std::optional<double> BodyValues::value(BodyMetric metric) const {
    for (const auto& [held, value] : m_entries) {
        if (held == metric)
            return value;
    }
    return std::nullopt;
}

void BodyValues::set(BodyMetric metric, double value) {
    for (auto& entry : m_entries) {
        if (entry.first == metric) {
            entry.second = value;
            return;
        }
    }
    m_entries.append({metric, value});
}

BodyValues BodyValues::fromJson(const Json& json) {
    if (!json.is_object())
        throw FormatError(invalidRecord);
    BodyValues values;
    for (const auto& [name, value] : json.items()) {
        const auto& names = EnumNames<BodyMetric>::members;
        const auto found = std::ranges::find(names, std::string_view(name));
        const std::optional<BodyMetric> metric =
            found == names.end() ? std::nullopt
                                 : std::optional(static_cast<BodyMetric>(found - names.begin()));
        if (!metric || !value.is_number())
            throw FormatError(invalidRecord);
        values.set(*metric, value.get<double>());
    }
    return values;
}

Json BodyValues::toJson() const {
    Json json = Json::object();
    json.get_ref<Json::object_t&>().reserve(m_entries.size());
    for (const auto& [metric, value] : m_entries)
        json.emplace(EnumNames<BodyMetric>::members[static_cast<size_t>(metric)], Json(value));
    return json;
}

BodyMeasurement::BodyMeasurement(Fields fields) : m_fields(std::move(fields)) {
    const Fields& f = *m_fields;
    check(f.date.isValid() && f.date.year() >= 1 && f.date.year() <= 9999);
    check(f.id >= 1);
    check(!f.syncId || isIdentity(*f.syncId));
    check(!f.createdMicros || (*f.createdMicros >= 1 && *f.createdMicros <= maxCreatedMicros));
    check(f.values.contains(BodyMetric::weight) && f.values.contains(BodyMetric::height));
    check(std::ranges::all_of(
        f.values, [](const auto& entry) { return accepts(entry.first, entry.second); }));
    check(f.bodyFat.has_value() == f.bodyFatMethod.has_value());
    check(!f.bodyFat || validBodyFat(*f.bodyFat));
}

BodyMeasurement BodyMeasurement::fromJson(const Json& json) {
    if (!json.is_object())
        throw FormatError(invalidRecord);
    Fields fields;
    try {
        fields = measurementJson.read(json);
        fields.syncId = optionalMember<QString>(json, "syncId");
    } catch (const Error&) {
        // An unknown name is an ArgumentError to the reader; to the record it is bad data.
        throw FormatError(invalidRecord);
    }
    return BodyMeasurement(std::move(fields));
}

Json BodyMeasurement::toJson() const {
    return measurementJson.write(*m_fields);
}

BodyMeasurement BodyMeasurement::copyWith(const Changes& changes) const {
    Fields fields = *m_fields;
    fields.id = changes.id.value_or(fields.id);
    fields.syncId = changed(fields.syncId, changes.syncId, changes.clearSyncId);
    return BodyMeasurement(std::move(fields));
}

int BodyMeasurement::chronological(const BodyMeasurement& a, const BodyMeasurement& b) {
    const auto order = std::tuple(a.date(), a.createdMicros().value_or(0), a.id())
                       <=> std::tuple(b.date(), b.createdMicros().value_or(0), b.id());
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void sortNewestFirst(QList<BodyMeasurement>& records) {
    std::ranges::sort(records, [](const BodyMeasurement& a, const BodyMeasurement& b) {
        return BodyMeasurement::chronological(a, b) > 0;
    });
}

} // namespace veltram
