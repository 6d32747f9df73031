#pragma once

// The one rule for a day's sleep, which every recovery card, the analysis and the report follow:
// the check-in's own sleep, or else the sleep of a completed day of the energy diary.

#include "energy/daily_energy.h"
#include "engine/runtime/task.h"
#include "recovery/recovery_entry.h"

#include <QList>

#include <memory>

namespace veltram {

/// What the recovery tools read of one day of the energy diary.
struct RecoveryEnergyDay {
    QDate date;
    /// The user has completed the day in the diary.
    bool complete = false;
    /// The minutes of each of the day's sleep activities, in their order.
    QList<int> sleepActivities;
};

/// What the recovery tools take of a day of the energy diary.
RecoveryEnergyDay recoveryEnergyDay(const EnergyDay& day);

/// The sum of the day's sleep activities when it is 1 to 1440 minutes; none without a day, without
/// a sleep activity, or for a sum outside a day. A day not yet complete still has one.
std::optional<int> energySleep(const std::optional<RecoveryEnergyDay>& day);

/// The sleep of a day: the check-in's own sleep whatever the diary holds; else, with a complete
/// diary day (of the entry's date, when there is an entry), `energySleep` of it; none otherwise.
std::optional<int> recoverySleep(const std::optional<RecoveryEntry>& entry,
                                 const std::optional<RecoveryEnergyDay>& energy);

/// Where the recovery tools find the energy diary's days: by default the application's
/// `DailyEnergyJournal`; tests install their own with `platform::installService`.
class RecoveryEnergyDiary {
public:
    static std::shared_ptr<RecoveryEnergyDiary> createDefault();
    virtual ~RecoveryEnergyDiary() = default;

    /// The stored days from `first` to `last`, both included, in date order; a day without a record
    /// is left out. Fails as a whole when the diary cannot be read.
    virtual Task<QList<RecoveryEnergyDay>> readDays(QDate first, QDate last) = 0;
};

} // namespace veltram
