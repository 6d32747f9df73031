#include "sync/athlete_records.h"

#include "engine/runtime/errors.h"
#include "platform/service.h"

namespace veltram {
namespace {

const QString sportPrefix = QStringLiteral("sport:");
const QString taskPrefix = QStringLiteral("task:");
const QString recoveryPrefix = QStringLiteral("recovery:");

[[noreturn]] void failAthlete() {
    throw FormatError(QStringLiteral("Проверьте данные календаря, целей и самочувствия"));
}

QString recoveryKey(const RecoveryEntry& entry) {
    return recoveryPrefix + jsonText(jsonMember(entry.toJson(), "date")).value_or(QString());
}

DayTask decodeTask(const QString& key, Json value, const QString& text) {
    if (value.contains("notify"))
        failAthlete();
    value["notify"] = false;
    const DayTask task = DayTask::fromJson(value);
    if (key != taskPrefix + task.id() || canonicalSyncJson(task.syncJson()) != text)
        failAthlete();
    return task;
}

RecoveryEntry decodeEntry(const QString& key, const Json& value, const QString& text) {
    const RecoveryEntry entry = RecoveryEntry::fromJson(value);
    if (key != recoveryKey(entry) || canonicalSyncJson(entry.toJson()) != text)
        failAthlete();
    return entry;
}

} // namespace

std::shared_ptr<SyncJournal> syncJournalOf(const QString& family) {
    for (const auto& journal : syncJournals()) {
        if (journal->family() == family)
            return journal;
    }
    return nullptr;
}

AthleteRecords::AthleteRecords()
    : AthleteRecords(DayTaskStore(), platform::service<RecoveryJournal>(),
                     syncJournalOf(QStringLiteral("sport"))) {}

AthleteRecords::AthleteRecords(DayTaskStore tasks, RecoveryJournal& recovery,
                               std::shared_ptr<SyncJournal> goals)
    : m_tasks(std::move(tasks)), m_recovery(&recovery), m_goals(std::move(goals)) {}

bool AthleteRecords::accepts(const QString& key) {
    return key == QLatin1StringView(marker) || key.startsWith(sportPrefix)
           || key.startsWith(recoveryPrefix) || key.startsWith(taskPrefix);
}

SyncRecordMap AthleteRecords::subset(const SyncRecordMap& records) {
    return records.filtered(&AthleteRecords::accepts);
}

Task<SyncRecordMap> AthleteRecords::read() const {
    SyncRecordMap records;
    records.insert(QString::fromLatin1(marker), QStringLiteral("1"));
    if (m_goals) {
        const SyncRecordMap goals = co_await m_goals->read();
        for (const auto& [key, text] : goals)
            records.insert(key, text);
    }
    const QList<DayTask> tasks = co_await m_tasks.read();
    for (const DayTask& task : tasks)
        records.insert(taskPrefix + task.id(), canonicalSyncJson(task.syncJson()));
    const RecoveryFolder folder = co_await m_recovery->readAll();
    for (const RecoveryEntry& entry : folder.entries)
        records.insert(recoveryKey(entry), canonicalSyncJson(entry.toJson()));
    co_return records;
}

DecodedAthlete AthleteRecords::decode(const SyncRecordMap& records) const {
    DecodedAthlete decoded;
    try {
        if (!records.isEmpty() && records.value(QString::fromLatin1(marker)) != u"1")
            failAthlete();
        for (const auto& [key, text] : records) {
            if (key == QLatin1StringView(marker))
                continue;
            if (key.startsWith(sportPrefix)) {
                // The id names the goal's file: nothing else may reach the journal.
                if (!isSyncGoalId(key.mid(sportPrefix.size())))
                    failAthlete();
                decoded.goals.insert(key, text);
                continue;
            }
            const Json value = decodeJson(text);
            if (!value.is_object())
                failAthlete();
            if (key.startsWith(taskPrefix))
                decoded.tasks.append({key, decodeTask(key, value, text)});
            else if (key.startsWith(recoveryPrefix))
                decoded.recovery.insert_or_assign(key, decodeEntry(key, value, text));
            else
                failAthlete();
        }
        if (!decoded.goals.isEmpty() && m_goals)
            m_goals->validate(decoded.goals);
    } catch (const Error&) {
        failAthlete();
    } catch (const nlohmann::json::exception&) {
        failAthlete();
    }
    if (!decoded.goals.isEmpty() && !m_goals)
        throw FormatError(QStringLiteral("Обновите приложение для чтения этих записей"));
    return decoded;
}

Task<> AthleteRecords::apply(SyncRecordMap before, SyncRecordMap after) const {
    if (before == after)
        co_return;
    const DecodedAthlete previous = decode(before);
    const DecodedAthlete next = decode(after);
    if (!after.contains(QString::fromLatin1(marker)))
        throw FormatError(QString());
    const SyncRecordMap current = co_await read();
    if (!(current == before))
        throw StateError(QStringLiteral("Записи уже изменились"));

    const QStringList changed = before.changedIn(after);

    if (std::ranges::any_of(changed,
                            [](const QString& key) { return key.startsWith(taskPrefix); })) {
        QList<DayTask> expected;
        for (const auto& task : previous.tasks)
            expected.append(task.second);
        QList<DayTask> imported;
        for (const auto& task : next.tasks)
            imported.append(task.second);
        co_await m_tasks.applyImported(expected, imported);
    }
    const auto goalsChanged = std::ranges::any_of(
        changed, [](const QString& key) { return key.startsWith(sportPrefix); });
    if (goalsChanged && m_goals)
        co_await m_goals->apply(previous.goals, next.goals);
    for (const QString& key : changed) {
        if (!key.startsWith(recoveryPrefix))
            continue;
        const auto known = previous.recovery.find(key);
        const auto wanted = next.recovery.find(key);
        const std::optional<RecoveryEntry> was =
            known == previous.recovery.end() ? std::nullopt : std::optional(known->second);
        const std::optional<RecoveryEntry> will =
            wanted == next.recovery.end() ? std::nullopt : std::optional(wanted->second);
        co_await m_recovery->replace(was, will);
    }
}

} // namespace veltram
