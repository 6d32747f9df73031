#include "recovery/recovery_sleep.h"

#include "energy/daily_energy_journal.h"
#include "platform/service.h"

namespace veltram {
namespace {

/// The days of the application's energy diary, whichever journal is installed at the call.
class DiaryEnergyDays : public RecoveryEnergyDiary {
public:
    Task<QList<RecoveryEnergyDay>> readDays(QDate first, QDate last) override {
        const QList<EnergyDay> days =
            co_await platform::service<DailyEnergyJournal>().readDays(first, last);
        QList<RecoveryEnergyDay> read;
        read.reserve(days.size());
        for (const EnergyDay& day : days)
            read.append(recoveryEnergyDay(day));
        co_return read;
    }
};

} // namespace

RecoveryEnergyDay recoveryEnergyDay(const EnergyDay& day) {
    RecoveryEnergyDay read{.date = day.date(), .complete = day.isComplete()};
    for (const EnergyActivity& activity : day.activities()) {
        if (activity.kind() == EnergyActivityKind::sleep)
            read.sleepActivities.append(int(activity.minutes()));
    }
    return read;
}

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
    return std::make_shared<DiaryEnergyDays>();
}

} // namespace veltram
