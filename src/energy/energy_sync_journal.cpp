#include "energy/energy_sync_journal.h"

#include "data/json_members.h"
#include "energy/daily_energy.h"
#include "engine/runtime/text_checks.h"
#include "platform/service.h"

namespace veltram {
namespace {

[[noreturn]] void failFormat() {
    throw FormatError(QStringLiteral("Неизвестный формат личной записи"));
}

EnergyRecords energyOf(const SyncRecordMap& records) {
    EnergyRecords energy;
    for (const auto& [key, text] : records)
        energy.emplace(key, text);
    return energy;
}

} // namespace

bool EnergySyncJournal::owns(const QString& key) const {
    static const engine::WholeTextPattern day(
        QStringLiteral("veltram\\.energy\\.v1\\.day\\.\\d{4}-\\d\\d-\\d\\d"));
    return key == QLatin1StringView(DailyEnergyJournal::profileKey) || day.matches(key);
}

DailyEnergyJournal& EnergySyncJournal::journal() const {
    return m_energy ? *m_energy : platform::service<DailyEnergyJournal>();
}

Task<SyncRecordMap> EnergySyncJournal::read() {
    const EnergyRecords energy = co_await journal().syncRecords();
    SyncRecordMap records;
    for (const auto& [key, text] : energy)
        records.insert(key, text);
    co_return records;
}

void EnergySyncJournal::validate(const SyncRecordMap& records) const {
    for (const auto& [key, value] : records) {
        const Json record = decodeJson(value);
        if (!record.is_object() || jsonMember(record, "version") != Json(1)
            || !jsonMember(record, "data").is_object())
            failFormat();
        const Json& data = jsonMember(record, "data");
        if (key == QLatin1StringView(DailyEnergyJournal::profileKey)) {
            EnergyProfile::fromJson(data);
        } else {
            EnergyDay::fromJson(data);
            if (key
                != QLatin1StringView(DailyEnergyJournal::dayKeyPrefix)
                       + jsonText(jsonMember(data, "date")).value_or(QString()))
                failFormat();
        }
    }
}

Task<> EnergySyncJournal::apply(SyncRecordMap before, SyncRecordMap after) {
    const EnergyRecords was = energyOf(before);
    const EnergyRecords will = energyOf(after);
    if (was != will)
        co_await journal().applySynced(was, will);
}

} // namespace veltram
