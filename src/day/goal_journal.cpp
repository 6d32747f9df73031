#include "day/goal_journal.h"

#include "engine/runtime/errors.h"

#include <algorithm>

namespace veltram {
namespace {

JournalDocuments documents() {
    return JournalDocuments(browserRecordKey(GoalJournal::folderName), true);
}

/// The goal of a stored file, which must be named after its id.
SportGoal decode(const QString& name, const QString& text) {
    const Json json = decodeJson(text);
    if (!json.is_object())
        throw FormatError(GoalJournal::damaged);
    SportGoal goal = SportGoal::fromJson(json);
    if (GoalJournal::fileName(goal.id()) != name)
        throw FormatError(GoalJournal::damaged);
    return goal;
}

/// Passes when the file holds `expected`, or is missing and nothing was expected.
Task<> check(const JournalDocuments& folder, QString name, std::optional<SportGoal> expected) {
    const std::optional<QString> stored = co_await folder.read(name);
    if (!stored && !expected)
        co_return;
    if (stored && expected
        && encodeJson(decode(name, *stored).toJson()) == encodeJson(expected->toJson()))
        co_return;
    throw StateError(GoalJournal::changed);
}

} // namespace

QString GoalJournal::fileName(const QString& id) {
    // The id becomes part of a path: nothing but the id form may pass.
    if (!isGoalId(id))
        throw ArgumentError("Недопустимый идентификатор цели");
    return "goal-" + id + ".json";
}

Task<QList<SportGoal>> GoalJournal::load() const {
    const JournalDocuments folder = documents();
    const auto reading = [folder]() -> Task<QList<SportGoal>> {
        QList<SportGoal> goals;
        const QStringList names = co_await folder.names();
        for (const QString& name : names) {
            if (!name.startsWith("goal-") || !name.endsWith(".json"))
                continue;
            const std::optional<QString> text = co_await folder.read(name);
            if (!text)
                continue;
            goals.push_back(decode(name, *text));
        }
        co_return sortedByDue(goals, [](const SportGoal& goal) { return goal.due(); });
    };
    co_return co_await folder.exclusive(reading);
}

Task<> GoalJournal::save(SportGoal goal, std::optional<SportGoal> previous) const {
    const QString name = fileName(goal.id());
    if (previous && previous->id() != goal.id())
        throw ArgumentError("Цель сохраняется под другим идентификатором");
    const JournalDocuments folder = documents();
    const auto writing = [folder, name, goal, previous]() -> Task<> {
        co_await check(folder, name, previous);
        co_await folder.write(name, encodeJson(goal.toJson()));
    };
    co_await folder.exclusive(writing);
}

Task<> GoalJournal::remove(SportGoal goal) const {
    const QString name = fileName(goal.id());
    const JournalDocuments folder = documents();
    const auto removing = [folder, name, goal]() -> Task<> {
        co_await check(folder, name, goal);
        co_await folder.remove(name);
    };
    co_await folder.exclusive(removing);
}

} // namespace veltram
