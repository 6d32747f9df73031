#include "body/measurement_sync_journal.h"

#include "engine/runtime/async.h"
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

Task<std::shared_ptr<const MeasurementSyncJournal::Written>> MeasurementSyncJournal::readWritten() {
    MeasurementsByIdentity measurements = co_await journal().syncRecords();
    // Years of daily measurements take long to write out: off the UI thread, and only those the
    // last read did not write out. What that read wrote is let go of there too.
    Task<std::shared_ptr<const Written>> encoding = engine::runInBackground(
        [given = std::move(measurements), previous = std::exchange(m_written, nullptr)]() mutable {
            const MeasurementsByIdentity measurements = std::move(given);
            QList<BodyMeasurement> records;
            records.reserve(measurements.size());
            for (const auto& [identity, measurement] : measurements)
                records.append(measurement);
            return Written::of(records, std::move(previous), [](const BodyMeasurement& record) {
                return std::pair(prefix + *record.syncId(), canonicalSyncJson(value(record)));
            });
        });
    m_written = co_await encoding;
    co_return m_written;
}

Task<SyncRecordMap> MeasurementSyncJournal::read() {
    Task<std::shared_ptr<const Written>> reading = readWritten();
    co_return (co_await reading)->map();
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
    m_checked.check(records, [](const SyncRecordMap& unchecked) { decode(unchecked); });
}

Task<> MeasurementSyncJournal::apply(SyncRecordMap before, SyncRecordMap after) {
    Task<> checking = engine::runInBackground([this, before, after] {
        validate(before);
        validate(after);
    });
    co_await checking;
    Task<std::shared_ptr<const Written>> reading = readWritten();
    const std::shared_ptr<const Written> written = co_await reading;
    // Compared, and rebuilt where the maps change, off the UI thread: a record the read gave in
    // the same text is the journal's own measurement, and only the others are decoded.
    using Change = std::optional<std::pair<MeasurementsByIdentity, MeasurementsByIdentity>>;
    Task<Change> planning = engine::runInBackground([written, before, after] {
        if (!(written->map() == before))
            throw StateError(QString::fromUtf8(syncJournalChanged));
        Change synced;
        if (before == after)
            return synced;
        const QHash<QString, const BodyMeasurement*> stored = written->byKey();
        const auto measurements = [&](const SyncRecordMap& records) {
            SyncRecordMap changed;
            for (const auto& [key, text] : records) {
                const QString* was = before.find(key);
                if (!was || *was != text || !stored.contains(key))
                    changed.insert(key, text);
            }
            const MeasurementsByIdentity decoded = decode(changed);
            qsizetype next = 0;
            MeasurementsByIdentity all;
            all.reserve(records.size());
            for (const auto& [key, text] : records) {
                if (next < decoded.size() && prefix + decoded.at(next).first == key)
                    all.append(decoded.at(next++));
                else
                    all.append({key.mid(prefix.size()), *stored.value(key)});
            }
            return all;
        };
        synced.emplace(measurements(before), measurements(after));
        return synced;
    });
    Change synced = co_await planning;
    MeasurementJournal& measurements = journal();
    Task<> applying =
        applySyncedChange(std::move(synced), [&measurements](MeasurementsByIdentity previous,
                                                             MeasurementsByIdentity next) {
            return measurements.applySynced(std::move(previous), std::move(next));
        });
    co_await applying;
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
