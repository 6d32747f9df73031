#include "recovery/recovery_sleep.h"

namespace veltram {
namespace {

/// The application before the energy diary keeps its days.
class NoEnergyDays : public RecoveryEnergyDiary {
public:
    Task<QList<RecoveryEnergyDay>> readDays(QDate /*first*/, QDate /*last*/) override {
        co_return QList<RecoveryEnergyDay>();
    }
};

} // namespace

std::optional<int> energySleep(const std::optional<RecoveryEnergyDay>& day) {
    if (!day || day->sleepActivities.isEmpty())
        return std::nullopt;
    qint64 sum = 0;
    for (const int minutes : day->sleepActivities)
        sum += minutes;
    if (sum < 1 || sum > RecoveryEntry::maxSleepMinutes)
        return std::nullopt;
    return int(sum);
}

std::optional<int> recoverySleep(const std::optional<RecoveryEntry>& entry,
                                 const std::optional<RecoveryEnergyDay>& energy) {
    if (entry && entry->sleepMinutes())
        return entry->sleepMinutes();
    if (!energy || !energy->complete)
        return std::nullopt;
    if (entry && energy->date != entry->date())
        return std::nullopt;
    return energySleep(energy);
}

std::shared_ptr<RecoveryEnergyDiary> RecoveryEnergyDiary::createDefault() {
    return std::make_shared<NoEnergyDays>();
}

} // namespace veltram
