#pragma once

// The two cards at the head of the energy diary: the result of the shown day with its main
// actions, and the week of intakes with the weight trend of three weeks. Both draw only what they
// are given; the diary decides what is enabled and what a tap does.

#include "body/body_measurement.h"
#include "energy/daily_energy.h"
#include "widgets/page_layout.h"

#include <functional>

namespace veltram {

struct DailyEnergySummaryOptions {
    EnergyDay day;
    /// None when it cannot be computed.
    std::optional<EnergySummary> summary;
    /// None disables "Записать калории".
    std::function<void()> onEditIntake;
    /// None hides "Завершить день".
    std::function<void()> onToggleComplete;
    /// None hides "Поделиться итогом".
    std::function<void()> onShare;
};

/// "Итог дня": intake, expenditure and balance, resting energy and the training's part.
class DailyEnergySummaryCard : public SurfaceCard {
    Q_OBJECT

public:
    explicit DailyEnergySummaryCard(const DailyEnergySummaryOptions& options);
};

struct DailyEnergyWeekOptions {
    /// The shown day, the last of the seven.
    QDate date;
    /// The stored days among the seven.
    QList<EnergyDay> days;
    /// Newest first.
    QList<BodyMeasurement> measurements;
    std::function<void(QDate)> onSelectDate;
};

/// "Питание за 7 дней": a bar a day, the mean of the finished days and the weight trend.
class DailyEnergyWeekCard : public SurfaceCard {
    Q_OBJECT

public:
    explicit DailyEnergyWeekCard(const DailyEnergyWeekOptions& options);
};

} // namespace veltram
