#pragma once

#include "body/body_measurement.h"
#include "data/json.h"

#include <QCryptographicHash>

namespace veltram::test {

/// A record of the day with a weight and a height, and whatever `more` adds.
inline BodyMeasurement measured(qint64 id, QDate day, double weight,
                                BodyMeasurement::Fields more = {}) {
    more.id = id;
    more.date = day;
    BodyValues values = {{BodyMetric::weight, weight}, {BodyMetric::height, 180}};
    for (const auto& [metric, value] : more.values)
        values.set(metric, value);
    more.values = values;
    return BodyMeasurement(more);
}

inline MeasurementInput given(QDate day, double weight, BodyValues more = {}) {
    BodyValues values = {{BodyMetric::weight, weight}, {BodyMetric::height, 180}};
    for (const auto& [metric, value] : more)
        values.set(metric, value);
    return {.values = values, .date = day};
}

/// The lowercase hexadecimal SHA-256 of the text's UTF-8, worked out apart from the code under
/// test.
inline QString sha256(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

inline QString textOf(const BodyMeasurement& record) {
    return encodeJson(record.toJson());
}

} // namespace veltram::test
