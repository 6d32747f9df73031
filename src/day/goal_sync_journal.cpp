#include "day/goal_sync_journal.h"

#include "engine/runtime/errors.h"

#include <map>

namespace veltram {
namespace {

[[noreturn]] void refuse() {
    throw FormatError(QString::fromUtf8(GoalSyncJournal::refused));
}

std::map<QString, SportGoal> decodeAll(const SyncRecordMap& records) {
    std::map<QString, SportGoal> goals;
    for (const auto& [key, text] : records)
        goals.insert_or_assign(key, GoalSyncJournal::decode(key, text));
    return goals;
}

std::optional<SportGoal> goalOf(const std::map<QString, SportGoal>& goals, const QString& key) {
    const auto found = goals.find(key);
    return found == goals.end() ? std::nullopt : std::optional(found->second);
}

} // namespace

QString GoalSyncJournal::key(const SportGoal& goal) {
    return QLatin1StringView(prefix) + goal.id();
}

QString GoalSyncJournal::text(const SportGoal& goal) {
    return canonicalSyncJson(goal.toJson());
}

SportGoal GoalSyncJournal::decode(const QString& key, const QString& text) {
    const QLatin1StringView start(prefix);
    // The id names the goal's file: nothing but a goal id may go further.
    if (!key.startsWith(start) || !isSyncGoalId(key.sliced(start.size())))
        refuse();
    try {
        const Json value = decodeJson(text);
        if (!value.is_object())
            refuse();
        SportGoal goal = SportGoal::fromJson(value);
        if (GoalSyncJournal::key(goal) != key || GoalSyncJournal::text(goal) != text)
            refuse();
        return goal;
    } catch (const Error&) {
        refuse();
    } catch (const nlohmann::json::exception&) {
        refuse();
    }
}

Task<SyncRecordMap> GoalSyncJournal::read() {
    const QList<SportGoal> goals = co_await m_goals.load();
    SyncRecordMap records;
    for (const SportGoal& goal : goals)
        records.insert(key(goal), text(goal));
    co_return records;
}

void GoalSyncJournal::validate(const SyncRecordMap& records) const {
    for (const auto& [key, text] : records)
        decode(key, text);
}

Task<> GoalSyncJournal::apply(SyncRecordMap before, SyncRecordMap after) {
    if (before == after)
        co_return;
    // Every record is checked before the first goal is written.
    const std::map<QString, SportGoal> was = decodeAll(before);
    const std::map<QString, SportGoal> will = decodeAll(after);

    const QStringList changed = before.changedIn(after);
    for (const QString& key : changed) {
        const std::optional<SportGoal> previous = goalOf(was, key);
        if (const std::optional<SportGoal> next = goalOf(will, key))
            co_await m_goals.save(*next, previous);
        else
            co_await m_goals.remove(*previous);
    }
}

QString GoalSyncJournal::label(const QString&) const {
    return QStringLiteral("Спортивная цель");
}

SyncPreview GoalSyncJournal::preview(const QString&, const Json& record) const {
    using namespace sync_format;
    const SportGoal goal = SportGoal::fromJson(record);
    const auto day = [](QDate date) { return date.toString(u"dd.MM.yyyy"); };
    SyncPreview preview;
    preview.fields = {
        {QStringLiteral("Цель"), number(Json(goal.target())) + u' ' + unit(goal.metric())},
        {QStringLiteral("Условие"), number(Json(goal.minimum()))},
        {QStringLiteral("Начало"), day(goal.start())},
        {QStringLiteral("Срок"), day(goal.due())}};
    std::optional<QString> exercise;
    std::optional<QString> machine;
    if (const auto& chosen = goal.exercise()) {
        exercise = chosen->name();
        if (const auto& stamp = chosen->machine())
            machine = stamp->label();
    }
    preview.title = join({veltram::label(goal.metric()), exercise, machine});
    return preview;
}

} // namespace veltram
