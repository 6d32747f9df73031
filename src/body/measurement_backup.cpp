#include "body/measurement_backup.h"

#include "data/calendar_dates.h"
#include "data/numbers.h"
#include "engine/runtime/async.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <QSet>

namespace veltram {
namespace {

constexpr auto backupFormat = "veltram.body-measurements";

const QString tooLarge = QStringLiteral("Файл превышает 8 МБ");
const QString notABackup = QStringLiteral("Выберите действительный файл замеров Divarivu");

QList<BodyMeasurement> decodeChecked(const QByteArray& bytes, QDate today) {
    if (bytes.size() > measurementBackupLimit)
        throw FormatError(tooLarge);
    QList<BodyMeasurement> records;
    try {
        const Json json = decodeJson(bytes);
        if (!json.is_object() || jsonMember(json, "format") != Json(backupFormat)
            || jsonMember(json, "version") != Json(1))
            throw FormatError(notABackup);
        const Json& list = jsonMember(json, "records");
        if (!list.is_array())
            throw FormatError(notABackup);
        records.reserve(std::ssize(list));
        QSet<qint64> ids;
        QSet<QString> identities;
        for (const Json& element : list) {
            if (!element.is_object())
                throw FormatError(notABackup);
            const BodyMeasurement record = BodyMeasurement::fromJson(element);
            // The journal reads other forms of a day; a backup holds only what it writes.
            const bool ownDate =
                jsonText(jsonMember(element, "date")) == measurementDateText(record.date());
            if (!ownDate || record.date().year() < 1900 || record.date() > today
                || ids.contains(record.id()))
                throw FormatError(notABackup);
            ids.insert(record.id());
            if (const auto& identity = record.syncId()) {
                if (identities.contains(*identity))
                    throw FormatError(notABackup);
                identities.insert(*identity);
            }
            records.append(record);
        }
    } catch (const Error&) {
        throw FormatError(notABackup);
    }
    sortNewestFirst(records);
    return records;
}

QString shareLine(const QString& name, const QString& value) {
    return name + QStringLiteral(" · ") + value;
}

} // namespace

QByteArray encodeMeasurementBackup(const QList<BodyMeasurement>& records) {
    Json list = Json::array();
    list.get_ref<Json::array_t&>().reserve(records.size());
    for (const BodyMeasurement& record : records) {
        Json json = record.toJson();
        if (record.syncId())
            json.emplace("syncId", *record.syncId());
        list.push_back(std::move(json));
    }
    Json backup = Json::object();
    backup.emplace("format", backupFormat);
    backup.emplace("version", 1);
    backup.emplace("records", std::move(list));
    QByteArray bytes = encodeJsonUtf8(backup);
    if (bytes.size() > measurementBackupLimit)
        throw FormatError(tooLarge);
    return bytes;
}

QList<BodyMeasurement> decodeMeasurementBackup(const QByteArray& bytes) {
    return decodeChecked(bytes, platform::now().localDate());
}

Task<QList<BodyMeasurement>> readMeasurementBackup(QString path) {
    // The clock is the UI thread's, so today is taken before the work leaves it.
    const QDate today = platform::now().localDate();
    const Task<QList<BodyMeasurement>> reading = engine::runInBackground([path, today] {
        const std::optional<QByteArray> bytes =
            platform::readFileUpTo(path, measurementBackupLimit);
        if (!bytes)
            throw FormatError(tooLarge);
        return decodeChecked(*bytes, today);
    });
    co_return co_await reading;
}

QString measurementBackupName() {
    return "veltram-measurements-" + isoDay(platform::now().localDate()) + ".json";
}

QString measurementShareText(const MeasurementInput& measurement) {
    QStringList lines = {measurementDateLabel(measurement.date)};
    for (const BodyMetric metric : enumValues<BodyMetric>()) {
        if (const auto value = measurement.values.value(metric))
            lines.append(shareLine(label(metric), formatDecimal(*value) + u' ' + unit(metric)));
    }
    if (measurement.sex)
        lines.append(shareLine("Пол", measurement.sex == RfmSex::male ? "Мужской" : "Женский"));
    if (const auto fat = measurement.bodyFat) {
        if (measurement.bodyFatMethod == BodyFatMethod::rfm)
            lines.append(
                shareLine("Жир", "≈ " + formatFixed(*fat, 1) + " % (оценка RFM по талии)"));
        else
            lines.append(shareLine("Жир", formatDecimal(*fat) + " % (введено вручную)"));
    }
    return lines.join(u'\n');
}

QString savedMeasurementShareText(const BodyMeasurement& record) {
    return measurementShareText({
        .values = record.values(),
        .date = record.date(),
        .bodyFat = record.bodyFat(),
        .bodyFatMethod = record.bodyFatMethod(),
        .sex = record.sex(),
    });
}

} // namespace veltram
