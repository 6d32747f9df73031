#include "body/measurement_journal.h"

#include "data/browser_records_native.h"
#include "data/json.h"
#include "engine/runtime/errors.h"

#include <QDateTime>

#include <algorithm>
#include <vector>

namespace veltram {

namespace {

constexpr auto damaged = "Не удалось прочитать журнал замеров";

struct Entry {
    QDate date;
    qint64 createdMicros = 0;
    qint64 id = 0;
    std::optional<double> weight;
};

/// The calendar day of a stored date: a text with a zone is a UTC instant, one without is local.
QDate dayOf(const QString& text) {
    if (const QDate date = QDate::fromString(text, Qt::ISODate); date.isValid())
        return date;
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        throw FormatError(damaged);
    return moment.timeSpec() == Qt::LocalTime ? moment.date() : moment.toUTC().date();
}

Entry entryOf(const Json& record) {
    if (!record.is_object())
        throw FormatError(damaged);
    const auto date = jsonText(jsonMember(record, "date"));
    const Json& values = jsonMember(record, "values");
    if (!date || !values.is_object())
        throw FormatError(damaged);
    Entry entry{.date = dayOf(*date)};
    for (const auto& [name, value] : values.items()) {
        if (!value.is_number())
            throw FormatError(damaged);
        if (name == "weight")
            entry.weight = value.get<double>();
    }
    if (const Json& created = jsonMember(record, "createdMicros"); created.is_number_integer())
        entry.createdMicros = created.get<qint64>();
    if (const Json& id = jsonMember(record, "id"); id.is_number_integer())
        entry.id = id.get<qint64>();
    return entry;
}

} // namespace

std::optional<double> MeasurementJournal::weightIn(const QString& document, QDate day) {
    Json json;
    try {
        json = decodeJson(document);
    } catch (const FormatError&) {
        throw FormatError(damaged);
    }
    if (!json.is_object() || jsonMember(json, "version") != Json(1))
        throw FormatError(damaged);
    const Json& records = jsonMember(json, "records");
    if (!records.is_array())
        throw FormatError(damaged);
    std::vector<Entry> entries;
    for (const Json& record : records)
        entries.push_back(entryOf(record));
    // Newest first: the later day, then the later entry of that day, then the larger id.
    std::ranges::sort(entries, [](const Entry& a, const Entry& b) {
        return std::tie(a.date, a.createdMicros, a.id) > std::tie(b.date, b.createdMicros, b.id);
    });
    for (const Entry& entry : entries)
        if (entry.weight && entry.date <= day)
            return entry.weight;
    return std::nullopt;
}

Task<std::optional<double>> MeasurementJournal::weightOn(Instant at) const {
    const QDate day = at.localDate();
    const std::optional<QString> document = co_await ProfileSecureStorage::scoped().read(recordKey);
    if (!document)
        co_return std::nullopt;
    co_return weightIn(*document, day);
}

} // namespace veltram
