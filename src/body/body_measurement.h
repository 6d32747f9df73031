#pragma once

// One body measurement and the vocabulary around it. The journal document, the backup files and
// personal sync all store this JSON form, so it must not change.

#include "data/enum_names.h"
#include "data/immutable.h"
#include "data/json.h"

#include <QDate>
#include <QList>

#include <optional>
#include <string_view>
#include <utility>

namespace veltram {

/// What is measured, in the order in which metrics are listed everywhere.
enum class BodyMetric { weight, height, waist, chest, hips, biceps, thigh };

template <>
struct EnumNames<BodyMetric> {
    static constexpr auto type = "BodyMetric";
    static constexpr std::array members = {"weight", "height", "waist", "chest",
                                           "hips",   "biceps", "thigh"};
};

/// "Вес", "Рост", "Талия", "Грудь", "Ягодицы", "Бицепс", "Бедро".
QString label(BodyMetric metric);
/// "кг" for the weight, "см" for the rest.
QString unit(BodyMetric metric);
/// The accepted range, both ends included.
int minimum(BodyMetric metric);
int maximum(BodyMetric metric);
/// A finite value within the metric's range.
bool accepts(BodyMetric metric, double value);

/// How a body-fat percentage was obtained: typed by the user, or estimated from height and waist.
enum class BodyFatMethod { entered, rfm };

template <>
struct EnumNames<BodyFatMethod> {
    static constexpr auto type = "BodyFatMethod";
    static constexpr std::array members = {"entered", "rfm"};
};

/// The sex of a measurement, for the body figure and the RFM estimate.
enum class RfmSex { male, female };

template <>
struct EnumNames<RfmSex> {
    static constexpr auto type = "RfmSex";
    static constexpr std::array members = {"male", "female"};
};

/// Finite, above 0 and below 100.
bool validBodyFat(double percent);

/// The RFM estimate of body fat: 64 − 20 × height / waist, and 12 more for a woman; none when the
/// height or the waist is out of range, or the result is no valid body fat.
std::optional<double> estimateRelativeFatMass(std::optional<RfmSex> sex, double heightCm,
                                              double waistCm);

/// "05.03.2024": the day and month in two digits, the year as it is.
QString measurementDateLabel(QDate day);
/// The stored form of a measurement's day: its UTC midnight, "2024-03-05T00:00:00.000Z".
QString measurementDateText(QDate day);

/// The measured values by metric, in the order they were given; each metric at most once.
class BodyValues {
public:
    using Entry = std::pair<BodyMetric, double>;

    BodyValues() = default;
    /// A metric given again takes the place of its first entry.
    BodyValues(std::initializer_list<Entry> entries);
    explicit BodyValues(const QList<Entry>& entries);

    std::optional<double> value(BodyMetric metric) const;
    bool contains(BodyMetric metric) const { return value(metric).has_value(); }
    const QList<Entry>& entries() const { return m_entries; }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    /// Sets or replaces a value, keeping the metric's place.
    void set(BodyMetric metric, double value);

    /// An object of metric names and numbers; any other key or value is a FormatError.
    static BodyValues fromJson(const Json& json);
    /// Every value as a double, so 80 is written 80.0.
    Json toJson() const;

    bool operator==(const BodyValues&) const = default;

private:
    QList<Entry> m_entries;
};

/// One dated measurement of the journal.
class BodyMeasurement {
public:
    struct Fields {
        /// The journal's own number of the record, at least 1.
        qint64 id = 0;
        /// 64 lowercase hexadecimal characters; the journal gives every record one.
        std::optional<QString> syncId;
        /// The calendar day.
        QDate date;
        /// When the record was first created, in microseconds since the epoch.
        std::optional<qint64> createdMicros;
        /// Always with the weight and the height.
        BodyValues values;
        std::optional<double> bodyFat;
        /// Given exactly when `bodyFat` is.
        std::optional<BodyFatMethod> bodyFatMethod;
        std::optional<RfmSex> sex;

        bool operator==(const Fields&) const = default;
    };

    struct Changes {
        std::optional<qint64> id;
        std::optional<QString> syncId;
        bool clearSyncId = false;
    };

    /// A FormatError "Некорректная запись замеров" for a record that breaks a rule.
    explicit BodyMeasurement(Fields fields);

    /// Reads the stored form. "date" may be any ISO 8601 date or date and time: one with a zone is
    /// an instant whose UTC day counts, one without is local and keeps its own day. "syncId" is
    /// read too. Fails with a FormatError.
    static BodyMeasurement fromJson(const Json& json);
    /// The record of a UTF-8 text exactly as the journal writes one, `toJson` and then "syncId":
    /// without spaces, escapes, signs or exponents, its members in their written order. None for
    /// any other text, whose parse `fromJson` reads, as it reads the same record from a text this
    /// gives one for; each value fails here as it fails there. Reads years of records without
    /// making a tree of each.
    static std::optional<BodyMeasurement> fromWrittenText(std::string_view text);
    /// Without "syncId", which the journal and the backups add themselves.
    Json toJson() const;
    [[nodiscard]] BodyMeasurement copyWith(const Changes& changes) const;

    qint64 id() const { return m_fields->id; }
    const std::optional<QString>& syncId() const { return m_fields->syncId; }
    QDate date() const { return m_fields->date; }
    std::optional<qint64> createdMicros() const { return m_fields->createdMicros; }
    const BodyValues& values() const { return m_fields->values; }
    std::optional<double> bodyFat() const { return m_fields->bodyFat; }
    std::optional<BodyFatMethod> bodyFatMethod() const { return m_fields->bodyFatMethod; }
    std::optional<RfmSex> sex() const { return m_fields->sex; }
    const Fields& fields() const { return *m_fields; }
    /// Tells this record and its plain copies from every other one, however equal.
    std::weak_ptr<const void> identity() const { return m_fields.identity(); }

    /// `measurementDateLabel` of the day.
    QString dateLabel() const { return measurementDateLabel(date()); }

    /// Negative, zero or positive as `a` comes before, with or after `b`, oldest first: by day,
    /// then creation time (none counts as 0), then id.
    static int chronological(const BodyMeasurement& a, const BodyMeasurement& b);

    bool operator==(const BodyMeasurement& other) const { return fields() == other.fields(); }

private:
    Immutable<Fields> m_fields;
};

/// A measurement as the user gives it, before the journal makes it a record.
struct MeasurementInput {
    BodyValues values;
    QDate date;
    std::optional<double> bodyFat;
    std::optional<BodyFatMethod> bodyFatMethod;
    std::optional<RfmSex> sex;
};

/// Newest first: the order of the journal and of every list it gives.
void sortNewestFirst(QList<BodyMeasurement>& records);

} // namespace veltram
