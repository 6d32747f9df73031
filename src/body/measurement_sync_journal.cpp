#include "body/measurement_sync_journal.h"

#include "engine/runtime/text_checks.h"
#include "platform/service.h"

namespace veltram {
namespace {

const QString prefix = QStringLiteral("measure:");

/// Text to key over the side's measurements that name their creation time; a text under two
/// keys maps to none.
QHash<QString, std::optional<QString>> measurementTexts(const SyncRecordMap& side) {
    static const QString created = QStringLiteral("\"createdMicros\":");
    QHash<QString, std::optional<QString>> byText;
    for (const auto& [key, text] : side) {
        if (!key.startsWith(prefix) || !text.contains(created))
            continue;
        const auto known = byText.find(text);
        if (known == byText.end())
            byText.insert(text, key);
        else
            *known = std::nullopt;
    }
    return byText;
}

bool holdsIntegerCreation(const QString& text) {
    try {
        const Json value = decodeJson(text);
        return value.is_object() && jsonMember(value, "createdMicros").is_number_integer();
    } catch (const FormatError&) {
        return false;
    }
}

} // namespace

bool MeasurementSyncJournal::owns(const QString& key) const {
    static const engine::WholeTextPattern pattern(QStringLiteral("measure:[0-9a-f]{64}"));
    return pattern.matches(key);
}

MeasurementJournal& MeasurementSyncJournal::journal() const {
    return m_measurements ? *m_measurements : platform::service<MeasurementJournal>();
}

Json MeasurementSyncJournal::value(const BodyMeasurement& measurement) {
    const Json stored = measurement.toJson();
    Json record = Json::object();
    for (auto member = stored.begin(); member != stored.end(); ++member) {
        if (member.key() == "id")
            continue;
        if (member.key() != "values") {
            record[member.key()] = *member;
            continue;
        }
        Json values = Json::object();
        for (const BodyMetric metric : enumValues<BodyMetric>()) {
            if (const auto value = measurement.values().value(metric))
                values[enumName(metric).toStdString()] = *value;
        }
        record["values"] = values;
    }
    return record;
}

Task<SyncRecordMap> MeasurementSyncJournal::read() {
    SyncRecordMap records;
    const MeasurementsByIdentity measurements = co_await journal().syncRecords();
    for (const auto& [identity, measurement] : measurements)
        records.insert(prefix + identity, canonicalSyncJson(value(measurement)));
    co_return records;
}

MeasurementsByIdentity MeasurementSyncJournal::decode(const SyncRecordMap& records) {
    return decodeSyncRecords(syncJournalRefused, [&] {
        MeasurementsByIdentity measurements;
        for (const auto& [key, text] : records) {
            Json record = decodeJson(text);
            if (!record.is_object())
                throw FormatError(QString());
            record["id"] = 1;
            const BodyMeasurement measurement = BodyMeasurement::fromJson(record);
            if (canonicalSyncJson(value(measurement)) != text)
                throw FormatError(QString());
            const QString identity = key.mid(prefix.size());
            measurements.append({identity, measurement.copyWith({.syncId = identity})});
        }
        return measurements;
    });
}

void MeasurementSyncJournal::validate(const SyncRecordMap& records) const {
    decode(records);
}

Task<> MeasurementSyncJournal::apply(SyncRecordMap before, SyncRecordMap after) {
    const MeasurementsByIdentity previous = decode(before);
    const MeasurementsByIdentity next = decode(after);
    const SyncRecordMap current = co_await read();
    if (!(current == before))
        throw StateError(QString::fromUtf8(syncJournalChanged));
    if (!(before == after))
        co_await journal().applySynced(previous, next);
}

QString MeasurementSyncJournal::label(const QString&) const {
    return QStringLiteral("Замер тела");
}

SyncPreview MeasurementSyncJournal::preview(const QString&, const Json& record) const {
    using namespace sync_format;
    SyncPreview preview;
    const Json& values = jsonMember(record, "values");
    if (!values.is_null() && !values.is_object())
        refuse();
    for (const BodyMetric metric : enumValues<BodyMetric>()) {
        if (const Json& value = jsonMember(values, enumName(metric).toStdString());
            value.is_number())
            preview.fields.append({veltram::label(metric), number(value) + u' ' + unit(metric)});
    }
    if (const Json& fat = jsonMember(record, "bodyFat"); !fat.is_null())
        preview.fields.append({QStringLiteral("Доля жира"), number(fat) + u'%'});
    if (const Json& method = jsonMember(record, "bodyFatMethod"); !method.is_null())
        preview.fields.append({QStringLiteral("Метод"), method == Json("rfm")
                                                            ? QStringLiteral("По замерам")
                                                            : QStringLiteral("Вручную")});
    if (const Json& sex = jsonMember(record, "sex"); !sex.is_null())
        preview.fields.append({QStringLiteral("Пол"), sex == Json("male")
                                                          ? QStringLiteral("Мужской")
                                                          : QStringLiteral("Женский")});
    preview.title = date(jsonMember(record, "date"), true);
    return preview;
}

QSet<QString> MeasurementSyncJournal::renamedOnCloud(const SyncBase& base,
                                                     const SyncRecordMap& device,
                                                     const SyncRecordMap& cloud) const {
    QSet<QString> aliases;
    const auto deviceTexts = measurementTexts(device);
    if (deviceTexts.isEmpty())
        return aliases;
    const auto cloudTexts = measurementTexts(cloud);
    for (auto entry = deviceTexts.begin(); entry != deviceTexts.end(); ++entry) {
        if (!entry.value())
            continue;
        const auto other = cloudTexts.constFind(entry.key());
        if (other == cloudTexts.constEnd() || !other.value())
            continue;
        const QString& mine = *entry.value();
        const QString& theirs = *other.value();
        if (mine != theirs && !device.contains(theirs) && !cloud.contains(mine)
            && !base.contains(mine) && !base.contains(theirs) && holdsIntegerCreation(entry.key()))
            aliases.insert(mine);
    }
    return aliases;
}

} // namespace veltram
