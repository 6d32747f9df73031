#include "recovery/report_options.h"

#include "body/body_measurement.h"
#include "data/numbers.h"
#include "engine/runtime/errors.h"
#include "engine/runtime/text_checks.h"

#include <cmath>

namespace veltram {

QString title(ReportPart part) {
    switch (part) {
    case ReportPart::training:
        return "Тренировки";
    case ReportPart::body:
        return "Замеры";
    case ReportPart::food:
        return "Питание";
    case ReportPart::recovery:
        return "Восстановление";
    }
    return {};
}

QString description(ReportPart part) {
    switch (part) {
    case ReportPart::training:
        return "Занятия, рабочие подходы, повторы и тоннаж";
    case ReportPart::body:
        return "Вес, рост и обхваты по дням";
    case ReportPart::food:
        return "Калории за завершённые дни";
    case ReportPart::recovery:
        return "Сон и оценка самочувствия от 1 до 5";
    }
    return {};
}

QString memberName(ReportPart part) {
    switch (part) {
    case ReportPart::training:
        return "training";
    case ReportPart::body:
        return "body";
    case ReportPart::food:
        return "food";
    case ReportPart::recovery:
        return "recovery";
    }
    return {};
}

QString label(ReportReader reader) {
    switch (reader) {
    case ReportReader::self:
        return "Для себя";
    case ReportReader::trainer:
        return "Для тренера";
    case ReportReader::doctor:
        return "Для врача";
    }
    return {};
}

ReportParts defaultParts(ReportReader reader) {
    switch (reader) {
    case ReportReader::self:
        return {ReportPart::training, ReportPart::body, ReportPart::food, ReportPart::recovery};
    case ReportReader::trainer:
        return {ReportPart::training, ReportPart::food, ReportPart::recovery};
    case ReportReader::doctor:
        return {ReportPart::body, ReportPart::recovery};
    }
    return {};
}

ReportOptions::ReportOptions(QDate start, QDate end, ReportReader reader, const QString& name,
                             ReportParts parts)
    : m_start(start), m_end(end), m_reader(reader), m_name(name.simplified()),
      m_parts(std::move(parts)) {
    const qint64 days = m_start.isValid() && m_end.isValid() ? m_start.daysTo(m_end) : -1;
    if (days < 0 || days >= maximumDays || m_parts.empty()
        || engine::characterCount(m_name) > maximumNameLength)
        throw FormatError(refused);
}

QString ReportOptions::fileName() const {
    return "veltram-" + measurementDateLabel(m_start) + "-" + measurementDateLabel(m_end) + ".pdf";
}

QString ReportOptions::period() const {
    if (m_start == m_end)
        return measurementDateLabel(m_end);
    return measurementDateLabel(m_start) + " - " + measurementDateLabel(m_end);
}

QString pdfNumber(double value) {
    if (!std::isfinite(value))
        throw FormatError("Недопустимое значение в дневнике");
    double magnitude = std::abs(value);
    // The only exact halves of a tenth that a double holds end in .25 or .75; the exact writer
    // takes them to the even digit, the report away from zero.
    const double quarters = magnitude * 4;
    if (quarters < 0x1p52 && std::fmod(quarters, 2) == 1)
        magnitude = std::nextafter(magnitude, INFINITY);
    QString digits = pointNotation(magnitude, std::chars_format::fixed, 1);
    if (digits.endsWith(".0"))
        digits.chop(2);
    const bool zero = digits == "0";
    const qsizetype point = digits.indexOf('.');
    QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : "," + digits.mid(point + 1);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, ' ');
    return (value < 0 && !zero ? "-" : "") + whole + fraction;
}

QString pdfChange(double value) {
    const QString text = pdfNumber(value);
    return value > 0 && text != "0" ? "+" + text : text;
}

QString pdfSleep(int minutes) {
    const int hours = minutes / 60;
    const int rest = ((minutes % 60) + 60) % 60;
    return QString::number(hours) + " ч " + (rest < 10 ? "0" : "") + QString::number(rest) + " мин";
}

} // namespace veltram
