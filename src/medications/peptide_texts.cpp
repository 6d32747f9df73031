#include "medications/peptide_texts.h"

#include "engine/runtime/errors.h"

#include <charconv>
#include <cmath>

namespace veltram {

QString peptideNumber(double value) {
    char buffer[64];
    const double magnitude = std::abs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21);
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value,
                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    QString text = QString::fromLatin1(buffer, error == std::errc() ? int(end - buffer) : 0);
    if (!plain) {
        // "1e-07" is written "1e-7", "1e+21" stays.
        const qsizetype e = text.indexOf('e');
        QString exponent = text.mid(e + 2);
        while (exponent.size() > 1 && exponent.startsWith('0'))
            exponent.remove(0, 1);
        text = text.left(e + 2) + exponent;
    }
    if (text.endsWith(".0"))
        text.chop(2);
    return text.replace('.', ',');
}

std::optional<double> positivePeptideNumber(const QString& raw) {
    QString text = raw.trimmed();
    text.replace(',', '.');
    if (text.isEmpty() || text.contains('x', Qt::CaseInsensitive))
        return std::nullopt;
    // A sign may lead, as people write it; from_chars takes none of its own.
    const QByteArray latin = text.toLatin1();
    const char* start = latin.cbegin() + (latin.startsWith('+') ? 1 : 0);
    double value = 0;
    const auto [end, error] = std::from_chars(start, latin.cend(), value);
    if (error != std::errc() || end != latin.cend() || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

QString peptideHalfLife(double hours) {
    double value = hours;
    QString unit = "ч";
    if (hours < 1) {
        value = hours * 60;
        unit = "мин";
    } else if (hours >= 24) {
        value = hours / 24;
        unit = "сут";
    }
    const double rounded = QString::number(value, 'g', 4).toDouble();
    return peptideNumber(rounded) + ' ' + unit;
}

QString peptideDate(const QDateTime& at) {
    return at.toLocalTime().toString("dd.MM.yyyy") + " · " + at.toLocalTime().toString("HH:mm");
}

QString peptideDate(Instant at) {
    return peptideDate(at.toLocal());
}

QString peptideAmount(PeptideUnit unit, std::optional<double> penUnits, double amount) {
    QString text = peptideNumber(amount) + ' ' + label(unit);
    if (penUnits)
        text += " · " + peptideNumber(*penUnits) + " ед. ручки";
    return text;
}

QString peptideRecordText(const PeptideDose& dose) {
    return peptideDate(dose.at()) + " · "
           + peptideAmount(dose.unit(), dose.penUnits(), dose.amount());
}

QString plannedDatesLabel(const PeptidePlan& plan) {
    const QList<Instant> dates = plan.plannedDates().value_or(QList<Instant>{});
    if (dates.isEmpty())
        return "В плане нет дат";
    const QString first = dates.first().toLocal().toString("dd.MM.yyyy");
    const QString last = dates.last().toLocal().toString("dd.MM.yyyy");
    QStringList parts;
    if (plan.scheduleLabel() && !plan.scheduleLabel()->isEmpty())
        parts << *plan.scheduleLabel();
    parts << (first == last ? first : first + " – " + last);
    parts << "Введений по плану — " + QString::number(dates.size());
    return parts.join(" · ");
}

QStringList peptidePlanText(const PeptidePlan& plan) {
    QStringList first = {plan.name()};
    if (plan.halfLifeHours())
        first << "Период полувыведения · " + peptideHalfLife(*plan.halfLifeHours());
    if (plan.dose())
        first << QString(plan.scheduleEnabled() ? "Плановая доза" : "Доза в настройках") + " · "
                     + peptideAmount(plan.unit(), plan.penUnits(), *plan.dose());
    const bool byDates = plan.plannedDates().has_value();
    if (!plan.scheduleEnabled())
        first << "Только журнал";
    else if (!byDates)
        first << "Начало схемы · " + peptideDate(plan.start()) + "\nИнтервал · каждые "
                     + QString::number(plan.intervalDays()) + " дн.";
    else if (plan.scheduleLabel() && !plan.scheduleLabel()->isEmpty())
        first << *plan.scheduleLabel();
    if (plan.remindOnPlannedDates())
        first << "Напоминания · по датам схемы";
    else if (!plan.reminderDays())
        first << "Напоминания выключены";
    else
        first << "Напоминания · каждые " + QString::number(*plan.reminderDays())
                     + " дн.\nПервое напоминание · "
                     + peptideDate(plan.reminderStart().value_or(plan.start()));
    if (plan.records().isEmpty())
        first << "Фактических записей пока нет";
    QStringList blocks = {first.join('\n')};
    if (plan.scheduleEnabled() && byDates)
        for (const Instant date : *plan.plannedDates())
            blocks << plan.name() + " · дата по плану\n" + peptideDate(date);
    const QString taken =
        plan.kind() == TrackerKind::medication ? "фактический приём" : "фактическое введение";
    for (const PeptideDose& dose : plan.records())
        blocks << plan.name() + " · " + taken + "\n" + peptideRecordText(dose);
    return blocks;
}

QString peptideFailureText(const std::exception_ptr& failure) {
    const QString otherwise = "Не удалось сохранить изменения. Попробуйте ещё раз";
    try {
        std::rethrow_exception(failure);
    } catch (const StateError& error) {
        return error.message();
    } catch (const ArgumentError& error) {
        return failureSentence(error, otherwise);
    } catch (const Error&) {
    }
    return otherwise;
}

} // namespace veltram
