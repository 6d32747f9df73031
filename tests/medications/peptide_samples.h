#pragma once

#include "medications/peptide_plan.h"

#include <QDate>
#include <QTime>

namespace veltram::test {

/// The instant at which the local clock shows that time.
inline Instant local(int year, int month, int day, int hour = 9, int minute = 0, int second = 0) {
    return Instant::fromLocal(QDate(year, month, day), QTime(hour, minute, second));
}

inline PeptideDose dose(Instant at, double amount = 0.25, PeptideUnit unit = PeptideUnit::mg,
                        std::optional<double> penUnits = std::nullopt) {
    return PeptideDose({.at = at, .amount = amount, .unit = unit, .penUnits = penUnits});
}

/// A valid daily plan of 0.25 mg from 1 March 2026 at 09:00.
inline PeptidePlan::Fields planFields(qint64 id = 1) {
    return {.id = id,
            .name = "BPC-157",
            .kind = TrackerKind::peptide,
            .profileId = "bpc-157",
            .dose = 0.25,
            .unit = PeptideUnit::mg,
            .start = local(2026, 3, 1),
            .intervalDays = 1};
}

inline PeptidePlan plan(qint64 id = 1) {
    return PeptidePlan(planFields(id));
}

/// A medication plan with planned dates, as the elimination screen saves it.
inline PeptidePlan schedule(qint64 id, QList<Instant> dates,
                            std::optional<QString> profileId = "medication:Тестостерон/Энантат") {
    return PeptidePlan({.id = id,
                        .name = "Тестостерон · Энантат",
                        .kind = TrackerKind::medication,
                        .profileId = std::move(profileId),
                        .halfLifeHours = 120,
                        .dose = 125,
                        .unit = PeptideUnit::mg,
                        .start = dates.value(0),
                        .intervalDays = 1,
                        .plannedDates = std::move(dates),
                        .scheduleLabel = "Раз в неделю · внутримышечно"});
}

inline QString textOf(const PeptidePlan& plan) {
    return jsonTextOf(plan);
}

inline QString textOf(const QList<PeptidePlan>& plans) {
    QStringList texts;
    for (const PeptidePlan& plan : plans)
        texts.append(jsonTextOf(plan));
    return '[' + texts.join(',') + ']';
}

} // namespace veltram::test
