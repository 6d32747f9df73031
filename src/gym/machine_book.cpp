/*
 * Reads, merges and writes the list of machines kept for each exercise. `read` turns the stored
 * text into `MachineLists`; `load` adds machines found in finished workouts to that copy in
 * memory, while `put` changes the stored lists and writes them back. `put` and `setAsideDamaged`
 * do their work inside the folder's `exclusive`, whereas `read` and `load` do not take it. One
 * malformed entry fails the whole read, so no partly read book is returned.
 */
#include "gym/machine_book.h"

#include "data/browser_records.h"

#include <algorithm>

namespace veltram {
namespace {

constexpr auto unreadable = "Не удалось прочитать список тренажёров";

bool hasId(const QList<MachineStamp>& machines, const QString& id) {
    return std::ranges::any_of(machines,
                               [&](const MachineStamp& known) { return known.id() == id; });
}

MachineStamp machineOf(const Json& json) {
    if (!json.is_object())
        throw FormatError(unreadable);
    // The three names come first: a machine without one is told as such, whatever else it lacks.
    for (const auto* member : {"id", "gym", "name"}) {
        // A name made only of spaces counts as missing too.
        const auto text = jsonText(jsonMember(json, member));
        if (!text || text->trimmed().isEmpty())
            throw FormatError("Нет названия тренажёра");
    }
    return MachineStamp::fromJson(json);
}

} // namespace

QList<MachineStamp> MachineLists::of(const QString& baseKey) const {
    const auto found = std::ranges::find(m_entries, baseKey, &Entry::first);
    return found == m_entries.end() ? QList<MachineStamp>() : found->second;
}

QList<MachineStamp>& MachineLists::listOf(const QString& baseKey) {
    // A linear search over a vector, because the order in which exercises were added has to be
    // kept. The reference returned is good only until the next call that adds an exercise, since
    // growing the vector moves its entries.
    auto found = std::ranges::find(m_entries, baseKey, &Entry::first);
    if (found == m_entries.end()) {
        m_entries.emplace_back(baseKey, QList<MachineStamp>());
        return m_entries.back().second;
    }
    return found->second;
}

MachineLists MachineLists::fromJson(const Json& json) {
    if (!json.is_object())
        throw FormatError(unreadable);
    MachineLists lists;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_array())
            throw FormatError(unreadable);
        // An exercise whose array is empty still gets its entry here.
        QList<MachineStamp>& machines = lists.listOf(QString::fromStdString(key));
        for (const Json& machine : value)
            machines.append(machineOf(machine));
    }
    return lists;
}

Json MachineLists::toJson() const {
    Json json = Json::object();
    for (const auto& [key, machines] : m_entries) {
        Json list = Json::array();
        for (const MachineStamp& machine : machines)
            list.push_back(machine.toJson());
        json[key.toStdString()] = std::move(list);
    }
    return json;
}

MachineBook::MachineBook() : m_folder(browserRecordKey(folderName), true) {}

Task<MachineLists> MachineBook::read() const {
    const std::optional<QString> text = co_await m_folder.read(fileName);
    if (!text)
        co_return MachineLists();
    co_return MachineLists::fromJson(decodeJson(*text));
}

Task<MachineLists> MachineBook::load(QList<WorkoutSession> sessions) const {
    MachineLists book = co_await read();
    sessions.removeIf([](const WorkoutSession& session) { return !session.finishedAt(); });
    // Newest first, so for a machine used in several workouts the latest recorded settings are the
    // ones kept. With C stored, A recorded on Monday and B on Wednesday, the list becomes C, B, A.
    std::ranges::stable_sort(sessions, std::greater(), &WorkoutSession::startedAt);
    for (const WorkoutSession& session : sessions) {
        for (const WorkoutExercise& exercise : session.exercises()) {
            if (!exercise.machine())
                continue;
            QList<MachineStamp>& machines = book.listOf(exercise.baseKey());
            // The first stamp with an id wins, so stored settings take precedence over those
            // recorded in a workout.
            if (!hasId(machines, exercise.machine()->id()))
                machines.append(*exercise.machine());
        }
    }
    co_return book;
}

namespace {

Task<> putLocked(JournalDocuments folder, QString baseKey, MachineStamp stamp) {
    // The file as it is now, not as a `load` before saw it.
    MachineLists book = co_await MachineBook(folder).read();
    QList<MachineStamp>& machines = book.listOf(baseKey);
    // Removing by id before prepending keeps one entry per machine and moves a corrected one to
    // the front: A, B, C with a new B becomes B, A, C.
    machines.removeIf([&](const MachineStamp& known) { return known.id() == stamp.id(); });
    machines.prepend(stamp);
    co_await folder.write(MachineBook::fileName, encodeJson(book.toJson()));
}

} // namespace

Task<std::optional<QString>> MachineBook::setAsideDamaged() const {
    // Copied into the coroutine's own frame, so the steps below do not need the `MachineBook`
    // object.
    const JournalDocuments folder = m_folder;
    const auto check = [folder]() -> Task<> {
        try {
            co_await MachineBook(folder).read();
        } catch (const PlatformError&) {
            // A platform failure says nothing about the content, so it must not become a
            // `FormatError`. This handler stands first because the first one that matches is
            // taken.
            throw;
        } catch (const Error&) {
            // Whatever its content breaks, the book cannot be read.
            throw FormatError(unreadable);
        } catch (const nlohmann::json::exception&) {
            throw FormatError(unreadable);
        }
    };
    const auto locked = [&] { return folder.setAsideUnreadable(fileName, check); };
    co_return co_await folder.exclusive(locked);
}

Task<> MachineBook::put(QString baseKey, MachineStamp stamp) const {
    const JournalDocuments folder = m_folder;
    // Capturing by reference works because this coroutine's frame, which holds the parameters and
    // `folder`, stays alive while it awaits `exclusive`.
    const auto locked = [&] { return putLocked(folder, baseKey, stamp); };
    co_await folder.exclusive(locked);
}

} // namespace veltram
