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

bool isGoalName(const QString& name) {
    return name.startsWith("goal-") && name.endsWith(".json");
}

/// The goals' names among the folder's files and other entries: a folder or a link in a goal's
/// place is read, and fails, like a damaged file.
Task<QStringList> goalEntries(JournalDocuments folder) {
    QStringList names = co_await folder.names();
    names.append(co_await folder.otherEntries());
    names.removeIf([](const QString& name) { return !isGoalName(name); });
    names.sort();
    co_return names;
}

/// The goal of the file, none when it has gone.
Task<std::optional<SportGoal>> readGoal(JournalDocuments folder, QString name) {
    const std::optional<QString> text = co_await folder.read(name);
    if (!text)
        co_return std::nullopt;
    co_return decode(name, *text);
}

Task<bool> isDamaged(JournalDocuments folder, QString name) {
    try {
        co_await readGoal(folder, name);
    } catch (const Error&) {
        co_return true;
    } catch (const nlohmann::json::exception&) {
        co_return true;
    }
    co_return false;
}

/// Passes when the file holds `expected`, or is missing and nothing was expected. A stored goal
/// that cannot be read is the FormatError "Запись цели повреждена": no other goal took its place.
Task<> check(JournalDocuments folder, QString name, std::optional<SportGoal> expected) {
    if (co_await isDamaged(folder, name))
        throw FormatError(GoalJournal::damaged);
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
        const QStringList names = co_await goalEntries(folder);
        for (const QString& name : names) {
            if (std::optional<SportGoal> goal = co_await readGoal(folder, name))
                goals.push_back(std::move(*goal));
        }
        co_return sortedByDue(goals, [](const SportGoal& goal) { return goal.due(); });
    };
    co_return co_await folder.exclusive(reading);
}

Task<QStringList> GoalJournal::damagedFiles() const {
    const JournalDocuments folder = documents();
    const auto finding = [folder]() -> Task<QStringList> {
        QStringList damaged;
        const QStringList names = co_await goalEntries(folder);
        for (const QString& name : names) {
            if (co_await isDamaged(folder, name))
                damaged.append(name);
        }
        co_return damaged;
    };
    co_return co_await folder.exclusive(finding);
}

Task<QStringList> GoalJournal::setDamagedAside(QStringList fileNames) const {
    const JournalDocuments folder = documents();
    const auto moving = [folder, fileNames]() -> Task<QStringList> {
        const QStringList present = co_await goalEntries(folder);
        QStringList moved;
        for (const QString& name : fileNames) {
            // Only what is still there and still cannot be read: a goal mended meanwhile stays.
            if (present.contains(name) && co_await isDamaged(folder, name))
                moved.append(co_await folder.setAside(name));
        }
        co_return moved;
    };
    co_return co_await folder.exclusive(moving);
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
