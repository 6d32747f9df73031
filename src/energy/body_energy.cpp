#include "energy/body_energy.h"

#include "data/numbers.h"
#include "engine/runtime/errors.h"

#include <cmath>
#include <map>

namespace veltram {
namespace {

/// Whole kilocalories, halves away from zero, never -0.
QString wholeKcal(double kcal) {
    return formatDecimal(std::round(kcal) + 0.0);
}

} // namespace

BodyEnergy BodyEnergy::from(const QList<EnergyDay>& days, QDate first, QDate last, bool partial) {
    if (!first.isValid() || !last.isValid() || first > last)
        throw engine::ArgumentError("Начало периода позже окончания");
    BodyEnergy energy;
    energy.m_days = first.daysTo(last) + 1;
    const QDate priorStart = first.addDays(-energy.m_days);

    std::map<QDate, const EnergyDay*> kept;
    for (const EnergyDay& day : days) {
        if (day.date() >= priorStart && day.date() <= last)
            kept.insert_or_assign(day.date(), &day);
    }

    bool unusable = false;
    QList<double> window;
    QList<double> prior;
    for (const auto& [date, day] : kept) {
        const bool inWindow = date >= first;
        if (day->isComplete()) {
            const std::optional<double> intake = day->intakeKcal();
            if (!intake)
                continue;
            if (!std::isfinite(*intake) || *intake < 0) {
                unusable = true;
                continue;
            }
            (inWindow ? window : prior).append(*intake);
        } else if (inWindow && day->hasEntries()) {
            ++energy.m_openDays;
        }
    }
    energy.m_meanKcal = mean(window);
    energy.m_priorMeanKcal = mean(prior);
    energy.m_completeDays = window.size();
    energy.m_priorCompleteDays = prior.size();
    energy.m_partial = partial || unusable;
    return energy;
}

std::optional<double> BodyEnergy::mean(const QList<double>& values) {
    if (values.isEmpty())
        return std::nullopt;
    double sum = 0;
    double compensation = 0;
    for (const double value : values) {
        const double corrected = value - compensation;
        const double next = sum + corrected;
        compensation = (next - sum) - corrected;
        sum = next;
        if (!std::isfinite(sum)) {
            // The sum overflowed: each value moves a running average instead.
            double average = 0;
            qint64 count = 0;
            for (const double each : values)
                average += (each - average) / double(++count);
            return average;
        }
    }
    return sum / double(values.size());
}

std::optional<QString> BodyEnergy::changeLabel() const {
    if (m_partial || !m_meanKcal || !m_priorMeanKcal)
        return std::nullopt;
    const double change = std::round(*m_meanKcal - *m_priorMeanKcal) + 0.0;
    return QString(change >= 1 ? "+" : "") + formatDecimal(change) + " ккал в день";
}

QString BodyEnergy::shareText() const {
    QStringList lines;
    const QString days = QString::number(m_days);
    if (m_meanKcal) {
        lines.append("Питание · в среднем " + wholeKcal(*m_meanKcal) + " ккал в день");
        lines.append("Завершённые дни с питанием · " + QString::number(m_completeDays) + " из "
                     + days);
    } else if (!m_partial) {
        lines.append("Питание · нет завершённых дней с записью калорий");
    }
    if (m_openDays > 0)
        lines.append("Незавершённые дни · " + QString::number(m_openDays));
    if (const auto change = changeLabel()) {
        lines.append("К прошлому периоду · " + *change + " · ранее учтено "
                     + QString::number(m_priorCompleteDays) + " из " + days);
    }
    if (m_partial)
        lines.append("Питание · доступны не все записи дневника");
    return lines.join('\n');
}

} // namespace veltram
