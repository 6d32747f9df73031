/*
 * Reads body measurements from their stored JSON form, writes them back, and refuses any that
 * break a rule. There are two ways in: a parsed tree goes through measurementJson, while text laid
 * out exactly as it is written goes through WrittenText and writtenFields without a tree. Both end
 * in the BodyMeasurement constructor, which checks ranges and pairings, so the readers leave those
 * checks to it. The metric table supplies the limits for these checks and for the fat estimate. A
 * change to the written form has to be made in measurementJson and writtenFields alike, or the
 * direct reader gives none for every new text.
 */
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

// Indexed by the numeric value of BodyMetric, so the rows must stand in the order of its
// enumerators. A new metric needs a row here and a name in EnumNames at the same position.
constexpr MetricInfo metricInfo[] = {
    {"Вес", "кг", 20, 500},   {"Рост", "см", 80, 260},    {"Талия", "см", 35, 250},
    {"Грудь", "см", 40, 250}, {"Ягодицы", "см", 40, 260}, {"Бицепс", "см", 10, 100},
    {"Бедро", "см", 15, 150},
};

const MetricInfo& info(BodyMetric metric) {
    return metricInfo[static_cast<size_t>(metric)];
}

// Uppercase digits are refused, so one identity has only one spelling and can be compared as plain
// text.
bool isIdentity(const QString& text) {
    return text.size() == 64 && std::ranges::all_of(text, [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

/// The UTC day of an instant.
QDate utcDay(Instant at) {
    // floor rounds towards the past, where a plain cast would round towards zero: one hour before
    // the epoch is day -1, 1969-12-31, and not day 0.
    const auto days = std::chrono::floor<std::chrono::days>(at.sinceEpoch());
    return QDate(1970, 1, 1).addDays(days.count());
}

/// Whether an ISO 8601 text that `Instant::fromIso8601` read names a zone: only its time part can,
/// with "Z" or an offset.
bool namesZone(const QString& text) {
    // An absent separator gives -1, so the larger index is that of the one present, or -1 when the
    // text is a bare date. The search must start after it, or the hyphens of the date would pass
    // for an offset: "2024-03-05T10:00" names no zone, "2024-03-05T10:00-03:00" does.
    const qsizetype time = std::max(text.indexOf(u'T'), text.indexOf(u' '));
    if (time < 0)
        return false;
    return std::ranges::any_of(QStringView(text).sliced(time + 1), [](QChar c) {
        return c == u'Z' || c == u'z' || c == u'+' || c == u'-';
    });
}

/// "2024-03-05T00:00:00.000Z" without a detour through QString; none for any other text.
std::optional<QDate> canonicalDay(std::string_view text) {
    static constexpr std::string_view midnight = "T00:00:00.000Z";
    // The length comes first because the fixed positions read below rely on it: 10 characters of
    // date and 14 of time, 24 in all.
    if (text.size() != 10 + midnight.size() || text[4] != '-' || text[7] != '-'
        || text.substr(10) != midnight)
        return std::nullopt;
    // from_chars would take "-1" as a number, hence the test for a leading digit; a field with
    // other characters in it stops early and falls short of its end. Both give -1, which no month
    // or day can be, and as a year it fails the constructor's range check.
    const auto number = [&](size_t from, size_t size) {
        int value = -1;
        const char* first = text.data() + from;
        const auto [end, error] = std::from_chars(first, first + size, value);
        return error == std::errc() && end == first + size && *first >= '0' && *first <= '9' ? value
                                                                                             : -1;
    };
    // isValid weighs the day against its month and year: 2024-02-29 is read, 2023-02-29 gives
    // none.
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
    // With a zone the UTC day counts: 01:00+03:00 on 5 March is 22:00 UTC on 4 March, so the
    // record belongs to the 4th. Without one the text was taken as local time, and the local date
    // gives back the day that was written.
    return namesZone(*text) ? utcDay(*at) : at->localDate();
}

std::string dateText(QDate day) {
    // The padding gives the fixed width that canonicalDay expects, so year 987 becomes "0987". A
    // four-digit year makes 24 characters, which the buffer holds with room to spare.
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

// The members are written in this order, and writtenFields expects the same one. An unset creation
// time or sex is left out, while an unset body fat and its method are written as null. "syncId"
// has no entry because fromJson reads it separately.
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

/// A record's text as the journal writes it, read from the start, one expected part at a time.
/// Each part is taken only in the form the writer gives it; whatever else stands there is for the
/// parser to judge.
class WrittenText {
public:
    explicit WrittenText(std::string_view text) : m_text(text) {}

    bool atEnd() const { return m_at == m_text.size(); }

    // A mismatch leaves the position where it was, so a caller can try an optional member and go
    // on with the next one. substr clips at the end of the text, so a literal longer than the rest
    // just does not match.
    bool take(std::string_view literal) {
        if (m_text.substr(m_at, literal.size()) != literal)
            return false;
        m_at += literal.size();
        return true;
    }

    /// A string of printable ASCII characters without escapes.
    std::optional<std::string_view> text() {
        if (!take("\""))
            return std::nullopt;
        const std::size_t start = m_at;
        for (; m_at < m_text.size(); ++m_at) {
            const char c = m_text[m_at];
            if (c == '"') {
                // The view excludes both quotes and points into the record's text, so it must not
                // outlive that text. The position then steps over the closing quote, where the
                // next part begins.
                const std::string_view text = m_text.substr(start, m_at - start);
                ++m_at;
                return text;
            }
            // Bytes of non-ASCII UTF-8 are refused whichever way char is signed: as negative
            // values they are below the space, as positive ones above the tilde.
            if (c == '\\' || c < ' ' || c > '~')
                return std::nullopt;
        }
        return std::nullopt;
    }

    /// A JSON integer without a sign, of at most 18 digits, so that it fits.
    std::optional<qint64> whole() {
        const std::size_t start = m_at;
        // The dot is looked for after the digits, so "12.5" is refused and not read as 12. An
        // exponent is not looked for: "12e3" gives 12, and the caller then fails on the "e" where
        // it expects its next literal.
        if (!digits(18) || fraction())
            return std::nullopt;
        qint64 value = 0;
        std::from_chars(m_text.data() + start, m_text.data() + m_at, value);
        return value;
    }

    /// A JSON number without a sign or an exponent: its integer part of at most 15 digits, so
    /// that as a double it is that very integer, and any fraction.
    std::optional<double> number() {
        const std::size_t start = m_at;
        if (!digits(15))
            return std::nullopt;
        if (fraction()) {
            ++m_at;
            const std::size_t decimals = m_at;
            while (m_at < m_text.size() && isDigit(m_text[m_at]))
                ++m_at;
            // "80." is refused for want of a decimal. The limit of 32 characters covers the whole
            // number, with its integer part and the dot, not the decimals alone.
            if (m_at == decimals || m_at - start > 32)
                return std::nullopt;
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E'))
            return std::nullopt;
        // Correctly rounded, as the parser's reading of the same digits is.
        double value = 0;
        const auto [end, error] =
            std::from_chars(m_text.data() + start, m_text.data() + m_at, value);
        if (error != std::errc() || end != m_text.data() + m_at)
            return std::nullopt;
        return value;
    }

    /// The member of `names` that a text names.
    template <typename Enum>
    std::optional<Enum> name() {
        const std::optional<std::string_view> text = this->text();
        if (!text)
            return std::nullopt;
        const auto& names = EnumNames<Enum>::members;
        // The position among the names becomes the enum value, so EnumNames must list them in the
        // order of the enumerators: "waist" at index 2 is BodyMetric::waist.
        const auto found = std::ranges::find(names, *text);
        if (found == names.end())
            return std::nullopt;
        return static_cast<Enum>(found - names.begin());
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    /// An integer part: "0", or a digit other than 0 and up to `most` in all.
    bool digits(std::size_t most) {
        const std::size_t start = m_at;
        // The whole run of digits is consumed before it is judged, so the position has moved even
        // when the answer is false, and callers have to give up rather than try another form. "0"
        // passes; "007" does not, as JSON allows no leading zeros.
        while (m_at < m_text.size() && isDigit(m_text[m_at]))
            ++m_at;
        const std::size_t count = m_at - start;
        return count >= 1 && count <= most && (count == 1 || m_text[start] != '0');
    }

    bool fraction() const { return m_at < m_text.size() && m_text[m_at] == '.'; }

    std::string_view m_text;
    std::size_t m_at = 0;
};

/// The fields of a record's written text, or none where it is written otherwise.
std::optional<Fields> writtenFields(std::string_view record) {
    WrittenText text(record);
    Fields fields;
    if (!text.take("{\"id\":"))
        return std::nullopt;
    const std::optional<qint64> id = text.whole();
    if (!id || !text.take(",\"date\":"))
        return std::nullopt;
    fields.id = *id;
    const std::optional<std::string_view> date = text.text();
    const std::optional<QDate> day = date ? canonicalDay(*date) : std::nullopt;
    if (!day)
        return std::nullopt;
    fields.date = *day;
    // An optional member is known by its key. Without the key the field stays unset; once the key
    // is taken, a value in another form rejects the whole text. The sex and "syncId" below work
    // the same way.
    if (text.take(",\"createdMicros\":")) {
        fields.createdMicros = text.whole();
        if (!fields.createdMicros)
            return std::nullopt;
    }
    if (!text.take(",\"values\":{"))
        return std::nullopt;
    // A metric is read before any comma is looked for, so an empty "values" object gives none, and
    // so does a comma with nothing after it.
    do {
        const std::optional<BodyMetric> metric = text.name<BodyMetric>();
        // A repeated metric is turned away here because set would quietly replace the earlier
        // value.
        if (!metric || fields.values.contains(*metric) || !text.take(":"))
            return std::nullopt;
        const std::optional<double> value = text.number();
        if (!value)
            return std::nullopt;
        fields.values.set(*metric, *value);
    } while (text.take(","));
    if (!text.take("},\"bodyFat\":"))
        return std::nullopt;
    // This key and the next are required even when there is no body fat, since the written form
    // then holds null.
    if (!text.take("null")) {
        fields.bodyFat = text.number();
        if (!fields.bodyFat)
            return std::nullopt;
    }
    if (!text.take(",\"bodyFatMethod\":"))
        return std::nullopt;
    if (!text.take("null")) {
        fields.bodyFatMethod = text.name<BodyFatMethod>();
        if (!fields.bodyFatMethod)
            return std::nullopt;
    }
    if (text.take(",\"sex\":")) {
        fields.sex = text.name<RfmSex>();
        if (!fields.sex)
            return std::nullopt;
    }
    if (text.take(",\"syncId\":")) {
        const std::optional<std::string_view> identity = text.text();
        if (!identity)
            return std::nullopt;
        // text() lets only ASCII through, so each byte is one character. The copy frees the field
        // from the lifetime of the record's text.
        fields.syncId = QString::fromLatin1(identity->data(), qsizetype(identity->size()));
    }
    // Nothing may follow the closing brace, not even a space or a line break.
    if (!text.take("}") || !text.atEnd())
        return std::nullopt;
    return fields;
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

// Both limits belong to the range: a weight of 20 passes, 19.9 does not.
bool accepts(BodyMetric metric, double value) {
    return std::isfinite(value) && value >= minimum(metric) && value <= maximum(metric);
}

bool validBodyFat(double percent) {
    return std::isfinite(percent) && percent > 0 && percent < 100;
}

std::optional<double> estimateRelativeFatMass(std::optional<RfmSex> sex, double heightCm,
                                              double waistCm) {
    // The range of the waist also keeps the division below away from zero, as its smallest
    // accepted value is 35.
    if (!accepts(BodyMetric::height, heightCm) || !accepts(BodyMetric::waist, waistCm))
        return std::nullopt;
    // A height of 180 and a waist of 90 give 64 - 3600 / 90 = 24, or 36 for a woman. An unset sex
    // adds nothing, so it gets the same estimate as a man.
    double estimate = 64 - (heightCm * 20) / waistCm;
    if (sex == RfmSex::female)
        estimate += 12;
    // Accepted inputs can still give an impossible result: a height of 200 and a waist of 50 come
    // to 64 - 80 = -16, hence none.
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
    // Replacing in place keeps the order of entries, which toJson writes and operator== compares:
    // the same values in another order are not equal.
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
        // Whole and fractional JSON numbers both pass and become doubles. Ranges are not checked
        // here but when a BodyMeasurement is made of the values.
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

// Both readers and copyWith end here, so whoever holds a record can rely on these rules without
// testing them again. The fields are moved in first and checked in place; when a check throws, no
// record comes into being.
BodyMeasurement::BodyMeasurement(Fields fields) : m_fields(std::move(fields)) {
    const Fields& f = *m_fields;
    // The year limits match the four digits that dateText writes and canonicalDay reads; 10000
    // would take a fifth.
    check(f.date.isValid() && f.date.year() >= 1 && f.date.year() <= 9999);
    check(f.id >= 1);
    check(!f.syncId || isIdentity(*f.syncId));
    check(!f.createdMicros || (*f.createdMicros >= 1 && *f.createdMicros <= maxCreatedMicros));
    check(f.values.contains(BodyMetric::weight) && f.values.contains(BodyMetric::height));
    check(std::ranges::all_of(
        f.values, [](const auto& entry) { return accepts(entry.first, entry.second); }));
    // Half a pair is refused, whichever half it is. The sex is not tied to either, so an estimated
    // body fat may come without one.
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

std::optional<BodyMeasurement> BodyMeasurement::fromWrittenText(std::string_view text) {
    std::optional<Fields> fields = writtenFields(text);
    // None speaks only of the layout. A text in the written form with a bad value, such as a
    // weight of 900, gets past this point and makes the constructor throw.
    if (!fields)
        return std::nullopt;
    return BodyMeasurement(*std::move(fields));
}

Json BodyMeasurement::toJson() const {
    return measurementJson.write(*m_fields);
}

BodyMeasurement BodyMeasurement::copyWith(const Changes& changes) const {
    // The changes go into a copy, and the constructor checks the result anew, so a new id of 0
    // throws and this record stays as it was.
    Fields fields = *m_fields;
    fields.id = changes.id.value_or(fields.id);
    fields.syncId = changed(fields.syncId, changes.syncId, changes.clearSyncId);
    return BodyMeasurement(std::move(fields));
}

int BodyMeasurement::chronological(const BodyMeasurement& a, const BodyMeasurement& b) {
    // Tuples compare from left to right, so the id decides only when day and creation time tie. On
    // one day, a record without a creation time and with id 7 comes before one created at 5 with
    // id 3, as 0 is less than 5.
    const auto order = std::tuple(a.date(), a.createdMicros().value_or(0), a.id())
                       <=> std::tuple(b.date(), b.createdMicros().value_or(0), b.id());
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void sortNewestFirst(QList<BodyMeasurement>& records) {
    // The comparison is strict, as sorting requires: records that tie give 0 and neither counts as
    // newer. The sort is not stable, so such records may change places when it runs.
    const auto newer = [](const BodyMeasurement& a, const BodyMeasurement& b) {
        return BodyMeasurement::chronological(a, b) > 0;
    };
    // As the journal keeps them: years of records are looked through once, not sorted again.
    if (!std::ranges::is_sorted(records, newer))
        std::ranges::sort(records, newer);
}

} // namespace veltram
