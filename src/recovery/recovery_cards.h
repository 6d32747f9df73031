#pragma once

// The cards of the recovery screen: the day card, the comparisons with well-being and the results
// at the same load.

#include "engine/ui/flex.h"
#include "recovery/recovery_series.h"

#include <functional>
#include <memory>

namespace veltram {

/// The colours of sleep, well-being and working sets, the same in every card.
QColor sleepColor();
QColor wellbeingColor();
QColor setsColor();

/// The last day of the period: its check-in, sleep and working sets, and the way to record or
/// change the check-in.
class RecoveryDayCard : public engine::Column {
    Q_OBJECT

public:
    RecoveryDayCard(std::shared_ptr<const RecoverySeries> series, bool today,
                    std::function<void()> onEdit);
};

/// What goes with good well-being: the day's sleep and the previous day's load.
class RecoveryComparisons : public engine::Column {
    Q_OBJECT

public:
    explicit RecoveryComparisons(std::shared_ptr<const RecoverySeries> series);
};

/// One lift repeated at the same load: its repetitions against sleep, well-being and the previous
/// day's load. The lift chosen stays while the card does.
class RecoveryResults : public engine::Column {
    Q_OBJECT

public:
    explicit RecoveryResults(std::shared_ptr<const RecoverySeries> series);

private:
    void rebuild();
    const MatchedLift* shown() const;
    Task<> choose();

    std::shared_ptr<const RecoverySeries> m_series;
    std::optional<LiftKey> m_selected;
    engine::Column* m_body;
};

} // namespace veltram
