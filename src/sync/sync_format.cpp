#include "sync/sync_format.h"

#include "engine/runtime/errors.h"

#include <QDateTime>
#include <QTimeZone>

namespace veltram {

namespace sync_format {

QString join(const QList<std::optional<QString>>& parts) {
    QStringList kept;
    for (const auto& part : parts) {
        if (part && !part->isEmpty())
            kept.append(*part);
    }
    return kept.join(QStringLiteral(" · "));
}

QString number(const Json& value) {
    if (!value.is_number())
        return QStringLiteral("—");
    QString text = encodeJson(value);
    if (text.endsWith(u".0"))
        text.chop(2);
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0)
        text[point] = u',';
    return text;
}

QString percent(const Json& value) {
    if (!value.is_number())
        return number(value);
    const double share = value.get<double>() * 100;
    return number(Json(QString::number(share, 'f', 3).toDouble())) + u'%';
}

namespace {

QString dayLabel(QDate day) {
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

QString timeLabel(const QDateTime& local) {
    const QTime time = local.time();
    QString text = dayLabel(local.date()) + u' ' + time.toString(QStringLiteral("HH:mm"));
    if (time.second() != 0)
        text += time.toString(QStringLiteral(":ss"));
    return text;
}

} // namespace

QString date(const Json& value, bool dayOnly) {
    if (value.is_string()) {
        const QString text = value.get<QString>();
        const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (moment.isValid())
            return dayOnly ? dayLabel(moment.date()) : timeLabel(moment.toLocalTime());
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (!day.isValid())
            return {};
        return dayOnly ? dayLabel(day) : timeLabel(day.startOfDay());
    }
    if (!value.is_number_integer())
        return {};
    constexpr qint64 limit = 8'640'000'000'000'000'000;
    if (value.is_number_unsigned() && value.get<quint64>() > quint64(limit))
        return {};
    const qint64 micros = value.get<qint64>();
    if (micros > limit || micros < -limit)
        return {};
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(micros / 1000).toLocalTime();
    return dayOnly ? dayLabel(local.date()) : timeLabel(local);
}

QString asText(const Json& value) {
    if (value.is_string())
        return value.get<QString>();
    return encodeJson(value);
}

void refuse() {
    throw FormatError(QStringLiteral("Не удалось показать запись"));
}

/// A text member, when it is present and not null.
std::optional<QString> textOf(const Json& object, std::string_view name) {
    const Json& value = jsonMember(object, name);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        refuse();
    return value.get<QString>();
}

const Json& listOrEmpty(const Json& object, std::string_view name) {
    static const Json empty = Json::array();
    const Json& value = jsonMember(object, name);
    if (value.is_null())
        return empty;
    if (!value.is_array())
        refuse();
    return value;
}

bool flag(const Json& object, std::string_view name) {
    const Json& value = jsonMember(object, name);
    if (!value.is_boolean())
        refuse();
    return value.get<bool>();
}

} // namespace sync_format

} // namespace veltram
