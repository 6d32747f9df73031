#include "energy/energy_sync_journal.h"

#include "data/json_members.h"
#include "energy/daily_energy.h"
#include "energy/energy_activity_catalog.h"
#include "engine/runtime/async.h"
#include "engine/runtime/text_checks.h"
#include "platform/service.h"

namespace veltram {
namespace {

[[noreturn]] void failFormat() {
    throw FormatError(QStringLiteral("Неизвестный формат личной записи"));
}

using namespace sync_format;

QString activityText(const Json& activity) {
    if (!activity.is_object())
        refuse();
    const auto present = [&](std::string_view name) {
        return !jsonMember(activity, name).is_null();
    };
    return join(
        {present("kind")
             ? std::optional(label(member<EnergyActivityKind>(jsonMember(activity, "kind"))))
             : std::nullopt,
         present("minutes")
             ? std::optional(asText(jsonMember(activity, "minutes")) + QStringLiteral(" мин"))
             : std::nullopt,
         present("intensity") ? std::optional(
             QStringLiteral("нагрузка ")
             + label(member<EnergyIntensity>(jsonMember(activity, "intensity"))).toLower())
                              : std::nullopt,
         jsonMember(activity, "excluded") == Json(true) ? std::optional(QStringLiteral("исключена"))
                                                        : std::nullopt});
}

void energyFields(const Json& data, SyncFields& fields) {
    const auto present = [&](std::string_view name) { return !jsonMember(data, name).is_null(); };
    const std::tuple<const char*, QString, QString> numbers[] = {
        {"intakeKcal", QStringLiteral("Питание"), QStringLiteral(" ккал")},
        {"weightKg", QStringLiteral("Вес"), QStringLiteral(" кг")},
        {"heightCm", QStringLiteral("Рост"), QStringLiteral(" см")}};
    for (const auto& [memberName, name, unit] : numbers) {
        if (present(memberName))
            fields.append({name, number(jsonMember(data, memberName)) + unit});
    }
    if (present("ageYears"))
        fields.append({QStringLiteral("Возраст"), asText(jsonMember(data, "ageYears"))});
    if (present("sex"))
        fields.append({QStringLiteral("Пол"), jsonMember(data, "sex") == Json("male")
                                                  ? QStringLiteral("Мужской")
                                                  : QStringLiteral("Женский")});
    if (present("walkingSteps"))
        fields.append({QStringLiteral("Шаги"), asText(jsonMember(data, "walkingSteps"))});
    if (present("routine"))
        fields.append({QStringLiteral("Обычное занятие"),
                       label(member<EnergyRoutine>(jsonMember(data, "routine")))});
    if (present("isComplete"))
        fields.append({QStringLiteral("Статус"), flag(data, "isComplete")
                                                     ? QStringLiteral("День завершён")
                                                     : QStringLiteral("Черновик")});
    if (present("includeManualStrengthWithJournal"))
        fields.append({QStringLiteral("Учитывать силовую вручную"),
                       flag(data, "includeManualStrengthWithJournal") ? QStringLiteral("Да")
                                                                      : QStringLiteral("Нет")});
    if (const Json& activities = jsonMember(data, "activities"); activities.is_array()) {
        int k = 0;
        for (const Json& activity : activities) {
            if (activity.is_object())
                fields.append(
                    {QStringLiteral("Занятие ") + QString::number(++k), activityText(activity)});
        }
    }
    if (const Json& overrides = jsonMember(data, "workoutOverrides"); overrides.is_object()) {
        QStringList keys;
        for (auto item = overrides.begin(); item != overrides.end(); ++item)
            keys.append(QString::fromStdString(item.key()));
        std::ranges::sort(keys);
        int k = 0;
        for (const QString& key : keys)
            fields.append({QStringLiteral("Тренировка ") + QString::number(++k),
                           activityText(overrides.at(key.toStdString()))});
    }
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
    std::shared_ptr<const EnergyRecords> energy = co_await journal().syncRecords();
    // Years of days take a while to gather: off the UI thread.
    Task<SyncRecordMap> gathering = engine::runInBackground([given = std::move(energy)]() mutable {
        const std::shared_ptr<const EnergyRecords> days = std::move(given);
        SyncRecordMap records;
        for (const auto& [key, text] : *days)
            records.insert(key, text);
        return records;
    });
    co_return co_await gathering;
}

void EnergySyncJournal::validate(const SyncRecordMap& records) const {
    m_checked.check(records, checkRecords);
}

Task<> EnergySyncJournal::apply(SyncRecordMap before, SyncRecordMap after) {
    // Years of days take long to gather and compare: off the UI thread, and let go of there.
    Task<std::optional<std::pair<EnergyRecords, EnergyRecords>>> comparing =
        engine::runInBackground([before = std::move(before), after = std::move(after)]() mutable {
            std::optional<std::pair<EnergyRecords, EnergyRecords>> changed;
            const SyncRecordMap was = std::move(before);
            const SyncRecordMap will = std::move(after);
            if (!(was == will))
                changed.emplace(energyOf(was), energyOf(will));
            return changed;
        });
    std::optional<std::pair<EnergyRecords, EnergyRecords>> changed = co_await comparing;
    DailyEnergyJournal& diary = journal();
    Task<> applying =
        applySyncedChange(std::move(changed), [&diary](EnergyRecords was, EnergyRecords will) {
            return diary.applySynced(std::move(was), std::move(will));
        });
    co_await applying;
}

void EnergySyncJournal::checkRecords(const SyncRecordMap& records) {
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

QString EnergySyncJournal::label(const QString& key) const {
    if (key == QLatin1StringView(DailyEnergyJournal::profileKey))
        return QStringLiteral("Профиль питания");
    return join(
        {QStringLiteral("Дневник энергии"), date(Json(key.mid(key.lastIndexOf(u'.') + 1)), true)});
}

SyncPreview EnergySyncJournal::preview(const QString&, const Json& record) const {
    SyncPreview preview;
    const Json& data = jsonMember(record, "data");
    if (!data.is_null() && !data.is_object())
        refuse();
    energyFields(data.is_object() ? data : record, preview.fields);
    return preview;
}

} // namespace veltram
