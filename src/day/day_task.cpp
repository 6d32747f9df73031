#include "day/day_task.h"

#include "data/calendar_dates.h"
#include "data/identifiers.h"
#include "data/journal_documents_native.h"
#include "data/json_form.h"
#include "data/text.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "engine/runtime/text_checks.h"
#include "platform/files.h"
#include "platform/instant.h"
#include "platform/phone_notifications.h"
#include "platform/service.h"

#include <QMutex>
#include <QSet>

#include <cstring>
#include <map>
#include <set>
#include <tuple>

namespace veltram {
namespace {

constexpr auto fileName = "tasks.json";

constexpr auto invalidTask = "Проверьте запись календаря";
constexpr auto taskChanged = "Запись уже изменилась";
constexpr auto calendarChanged = "Обновите календарь";
constexpr auto repeatedTask = "Повтор записи календаря";

[[noreturn]] void refuse() {
    throw FormatError(invalidTask);
}

JournalDocuments journal() {
    return JournalDocuments(browserRecordKey("athlete-calendar-v1"), true);
}

using Fields = DayTask::Fields;

/// A key every task holds, null or not.
const Json& present(const Json& object, const char* name) {
    if (!object.is_object() || !object.contains(name))
        throw FormatError(invalidTask);
    return object.at(name);
}

void readId(const Json& object, Fields& fields) {
    fields.id = requiredMember<QString>(object, "id");
}

void writeId(const Fields& fields, Json& object) {
    object.emplace("id", fields.id.value_or(QString()));
}

void readDay(const Json& object, Fields& fields) {
    const std::optional<QDate> day = parseIsoDay(requiredMember<QString>(object, "day"));
    if (!day)
        throw FormatError(invalidTask);
    fields.day = *day;
}

void writeDay(const Fields& fields, Json& object) {
    object.emplace("day", isoDay(fields.day));
}

/// Another kind is a damaged task, not a wrong argument.
void readKind(const Json& object, Fields& fields) {
    const std::optional<TaskKind> kind =
        enumFromName<TaskKind>(requiredMember<QString>(object, "type"));
    if (!kind)
        throw FormatError(invalidTask);
    fields.kind = *kind;
}

void writeKind(const Fields& fields, Json& object) {
    object.emplace("type", enumName(fields.kind));
}

/// An integer or null; one beyond the day reads as 1440, which the constructor refuses.
void readMinute(const Json& object, Fields& fields) {
    const Json& minute = present(object, "minute");
    if (minute.is_number_integer()) {
        const qint64 value = minute.get<qint64>();
        fields.minute = value >= -1 && value <= 1440 ? int(value) : 1440;
    } else if (!minute.is_null()) {
        throw FormatError(invalidTask);
    }
}

void writeMinute(const Fields& fields, Json& object) {
    object.emplace("minute", fields.minute ? Json(*fields.minute) : Json(nullptr));
}

/// A workout or null.
void readWorkout(const Json& object, Fields& fields) {
    if (!present(object, "workout").is_null())
        fields.workout = requiredMember<WorkoutSession>(object, "workout");
}

void writeWorkout(const Fields& fields, Json& object) {
    object.emplace("workout", fields.workout ? fields.workout->toJson() : Json(nullptr));
}

/// A key with a reader and a writer of its own.
struct TaskKey {
    void (*reader)(const Json&, Fields&);
    void (*writer)(const Fields&, Json&);

    void read(const Json& object, Fields& fields) const { reader(object, fields); }
    void write(const Fields& fields, Json& object) const { writer(fields, object); }
};

constexpr JsonForm taskJson{
    TaskKey{readId, writeId},
    TaskKey{readDay, writeDay},
    TaskKey{readKind, writeKind},
    JsonField("title", &Fields::title),
    JsonField("note", &Fields::note),
    TaskKey{readMinute, writeMinute},
    JsonField("notify", &Fields::notify),
    JsonField("done", &Fields::done),
    TaskKey{readWorkout, writeWorkout},
};

} // namespace

UnreadableTasks::UnreadableTasks(bool damaged)
    : FormatError(damaged ? invalidTask : "Не удалось прочитать запись календаря"),
      m_damaged(damaged) {}

QString UnreadableTasks::refusal() const {
    return m_damaged
               ? "Не удалось сохранить: запись календаря повреждена. Она оставлена без изменений"
               : "Не удалось сохранить: запись календаря не читается. Она оставлена без изменений";
}

QString labelOf(TaskKind kind) {
    static constexpr std::array labels = {"Тренировка", "Питание", "Замеры", "Анализы",
                                          "Напоминание"};
    return QString::fromUtf8(labels.at(std::size_t(kind)));
}

DayTask::DayTask(Fields fields)
    : m_id(fields.id ? *std::move(fields.id) : newRecordId()), m_day(fields.day),
      m_kind(fields.kind), m_title(std::move(fields.title)), m_note(std::move(fields.note)),
      m_minute(fields.minute), m_notify(fields.notify), m_done(fields.done),
      m_workout(std::move(fields.workout)) {
    static const engine::WholeTextPattern idPattern("[0-9a-f]{32}");
    const bool valid =
        idPattern.matches(m_id) && m_day.isValid() && !isBlank(m_title)
        && m_title.size() <= titleLimit && engine::characterCount(m_note) <= noteLimit
        && (!m_minute || (*m_minute >= 0 && *m_minute <= 1439)) && (!m_notify || m_minute)
        && (!m_workout || (m_kind == TaskKind::workout && !m_workout->finishedAt()));
    if (!valid)
        refuse();
}

DayTask DayTask::fromJson(const Json& json) {
    if (!json.is_object())
        throw FormatError(invalidTask);
    return DayTask(taskJson.read(json));
}

DayTask::Fields DayTask::fields() const {
    return {.id = m_id,
            .day = m_day,
            .kind = m_kind,
            .title = m_title,
            .note = m_note,
            .minute = m_minute,
            .notify = m_notify,
            .done = m_done,
            .workout = m_workout};
}

DayTask DayTask::toggle() const {
    Fields changed = fields();
    changed.done = !m_done;
    return DayTask(std::move(changed));
}

QDateTime DayTask::localTime() const {
    // What the clock on the wall shows: on the night the clock changes the day has 23 or 25
    // hours, and the minutes since midnight would be an hour off.
    const int minute = m_minute.value_or(0);
    return Instant::fromLocal(m_day, QTime(minute / 60, minute % 60)).toLocal();
}

Json DayTask::toJson() const {
    return taskJson.write(fields());
}

Json DayTask::syncJson() const {
    Json json = toJson();
    json.erase("notify");
    return json;
}

Task<> DayAlarms::replace(QList<DayTask>) {
    co_return;
}

Task<bool> DayAlarms::allow() {
    co_return false;
}

Task<> DayAlarms::settings() {
    co_await platform::service<platform::PhoneNotifications>().openDaySettings();
}

namespace {

/// The tasks of the file's JSON: an object of the first version with a task list, whatever else
/// it holds; anything else is a damaged list.
QList<DayTask> parseTasks(const Json& file) {
    if (!file.is_object() || jsonMember(file, "version") != 1
        || !jsonMember(file, "tasks").is_array())
        throw UnreadableTasks(true);
    QList<DayTask> tasks;
    QSet<QString> ids;
    try {
        for (const Json& item : jsonMember(file, "tasks")) {
            DayTask task = DayTask::fromJson(item);
            if (ids.contains(task.id()))
                throw UnreadableTasks(true);
            ids.insert(task.id());
            tasks.push_back(std::move(task));
        }
    } catch (const UnreadableTasks&) {
        throw;
    } catch (const Error&) {
        throw UnreadableTasks(true);
    }
    return tasks;
}

/// How a list is written: nothing before its tasks, nothing after them.
constexpr QByteArrayView listHead(R"({"version":1,"tasks":[)");
constexpr QByteArrayView listTail("]}");
/// Below this, one worker parses a list sooner than several would start.
constexpr qsizetype sharedParseBytes = 64 * 1024;
constexpr int parseShares = 4;

/// Where the tasks of a list written as `writeTasks` writes it begin, each after the comma before
/// it, with the end of the last: none when the bytes are not of that form. Years of planned
/// workouts are megabytes to look through before the first of them shows: a string's text is
/// passed over to its next quote at once, which ends it unless as many backslashes as make an
/// escape stand before it.
std::optional<std::vector<qsizetype>> taskBounds(const QByteArray& bytes) {
    if (!bytes.startsWith(listHead) || !bytes.endsWith(listTail)
        || bytes.size() == listHead.size() + listTail.size())
        return std::nullopt;
    std::vector<qsizetype> bounds{listHead.size()};
    const char* const data = bytes.constData();
    const char* const end = data + bytes.size() - listTail.size();
    int depth = 0;
    for (const char* at = data + listHead.size(); at < end; ++at) {
        const char c = *at;
        if (c == '"') {
            const char* const text = at + 1;
            for (const char* from = text;;) {
                const auto* quote = static_cast<const char*>(std::memchr(from, '"', end - from));
                if (!quote)
                    return std::nullopt;
                const char* before = quote;
                while (before > text && before[-1] == '\\')
                    --before;
                from = quote + 1;
                if ((quote - before) % 2 == 0) {
                    at = quote;
                    break;
                }
            }
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && --depth < 0) {
            return std::nullopt;
        } else if (c == ',' && depth == 0) {
            bounds.push_back(at + 1 - data);
        }
    }
    if (depth != 0)
        return std::nullopt;
    bounds.push_back(end - data + 1);
    return bounds;
}

/// The tasks of a large list as `writeTasks` writes it, parsed by a few threads, each taking a
/// share of the tasks in a list of their own: none when the bytes are not of that form or a share
/// does not parse, so that the whole list is parsed and fails as it fails.
std::optional<QList<DayTask>> parseInShares(const QByteArray& bytes) {
    if (bytes.size() < sharedParseBytes)
        return std::nullopt;
    const std::optional<std::vector<qsizetype>> bounds = taskBounds(bytes);
    if (!bounds)
        return std::nullopt;
    const qsizetype count = qsizetype(bounds->size()) - 1;
    const qsizetype shares = std::min<qsizetype>(parseShares, count);
    std::vector<std::optional<QList<DayTask>>> parsed(shares);
    const auto parse = [&](int share) {
        const qsizetype from = bounds->at(share * count / shares);
        const qsizetype to = bounds->at((share + 1) * count / shares) - 1;
        QByteArray list;
        list.reserve(listHead.size() + (to - from) + listTail.size());
        list.append(listHead)
            .append(QByteArrayView(bytes).sliced(from, to - from))
            .append(listTail);
        try {
            parsed[share] = parseTasks(decodeJson(list));
        } catch (const Error&) {
            // The whole list is parsed instead.
        }
    };
    engine::runInParallel(int(shares), parse);
    QList<DayTask> tasks;
    tasks.reserve(count);
    QSet<QString> ids;
    for (std::optional<QList<DayTask>>& share : parsed) {
        if (!share)
            return std::nullopt;
        for (DayTask& task : *share) {
            if (ids.contains(task.id()))
                throw UnreadableTasks(true);
            ids.insert(task.id());
            tasks.push_back(std::move(task));
        }
    }
    return tasks;
}

/// The day a task of a list as `writeTasks` writes it begins with, after its id: none when the
/// task does not begin so.
std::optional<QByteArrayView> leadingDay(QByteArrayView task) {
    constexpr QByteArrayView idHead(R"({"id":")");
    constexpr QByteArrayView dayHead(R"(,"day":")");
    constexpr qsizetype dayLength = 10;
    if (!task.startsWith(idHead))
        return std::nullopt;
    qsizetype at = idHead.size();
    while (at < task.size() && task[at] != '"')
        at += task[at] == '\\' ? 2 : 1;
    ++at;
    if (at > task.size() || !task.sliced(at).startsWith(dayHead))
        return std::nullopt;
    at += dayHead.size();
    if (at + dayLength >= task.size() || task[at + dayLength] != '"')
        return std::nullopt;
    return task.sliced(at, dayLength);
}

/// The tasks on the days from `first` to `last` of a large list as `writeTasks` writes it, each
/// found by the day it begins with, so that years of planned workouts are passed over without
/// being parsed. Only the tasks of those days are checked: none when the bytes are not of that
/// form, so that the whole list is parsed and fails as it fails.
std::optional<QList<DayTask>> parseDays(const QByteArray& bytes, QDate first, QDate last) {
    if (bytes.size() < sharedParseBytes)
        return std::nullopt;
    const std::optional<std::vector<qsizetype>> bounds = taskBounds(bytes);
    if (!bounds)
        return std::nullopt;
    // Days written as ISO dates of four-digit years sort as their text does.
    const QByteArray from = isoDay(first).toLatin1();
    const QByteArray to = isoDay(last).toLatin1();
    QByteArray list(listHead.toByteArray());
    bool any = false;
    for (size_t index = 0; index + 1 < bounds->size(); ++index) {
        const qsizetype begin = bounds->at(index);
        const QByteArrayView task =
            QByteArrayView(bytes).sliced(begin, bounds->at(index + 1) - 1 - begin);
        const std::optional<QByteArrayView> day = leadingDay(task);
        if (!day)
            return std::nullopt;
        if (*day < from || *day > to)
            continue;
        if (std::exchange(any, true))
            list.append(',');
        list.append(task);
    }
    list.append(listTail);
    return parseTasks(decodeJson(list));
}

/// The last list parsed, with the file's bytes it came from: the calendar reads the whole list
/// at every load, and years of planned workouts make parsing it the longest part of that.
struct ParsedTasks {
    QString path;
    QByteArray bytes;
    QList<DayTask> tasks;
};

QMutex parsedGuard;
ParsedTasks lastParsed;

/// The list last parsed from that path, when the file holds the very bytes it was parsed from.
std::optional<QList<DayTask>> parsedBefore(const QString& path, const QByteArray& bytes) {
    const QMutexLocker locked(&parsedGuard);
    if (lastParsed.path == path && lastParsed.bytes == bytes)
        return lastParsed.tasks;
    return std::nullopt;
}

/// The file's tasks; none without the file. A file that holds the very bytes last parsed gives
/// that list again, whatever wrote it meanwhile.
std::optional<QList<DayTask>> readParsed(const QString& path) {
    const std::optional<QByteArray> bytes = platform::readFile(path);
    if (!bytes)
        return std::nullopt;
    if (std::optional<QList<DayTask>> before = parsedBefore(path, *bytes))
        return before;
    std::optional<QList<DayTask>> shared = parseInShares(*bytes);
    QList<DayTask> tasks = shared ? *std::move(shared) : parseTasks(decodeJson(*bytes));
    const QMutexLocker locked(&parsedGuard);
    lastParsed = {.path = path, .bytes = *bytes, .tasks = tasks};
    return tasks;
}

/// The file's tasks on the days from `first` to `last`; none without the file. A large list is
/// not parsed whole for them, unless it was parsed whole before.
std::optional<QList<DayTask>> readParsedDays(const QString& path, QDate first, QDate last) {
    const std::optional<QByteArray> bytes = platform::readFile(path);
    if (!bytes)
        return std::nullopt;
    std::optional<QList<DayTask>> tasks = parsedBefore(path, *bytes);
    if (!tasks) {
        if (std::optional<QList<DayTask>> days = parseDays(*bytes, first, last))
            return days;
        tasks = parseInShares(*bytes);
        if (!tasks)
            tasks = parseTasks(decodeJson(*bytes));
        const QMutexLocker locked(&parsedGuard);
        lastParsed = {.path = path, .bytes = *bytes, .tasks = *tasks};
    }
    QList<DayTask> days;
    for (const DayTask& task : std::as_const(*tasks)) {
        if (task.day() >= first && task.day() <= last)
            days.push_back(task);
    }
    return days;
}

/// The stored list, empty before the first task; anything else is refused before a change can
/// replace it. Read and parsed off the UI thread: planned workouts make the file large. With
/// `days`, only the tasks of those days.
QList<DayTask> storedTasks(const QString& path, std::optional<std::pair<QDate, QDate>> days) {
    try {
        const std::optional<QList<DayTask>> stored =
            days ? readParsedDays(path, days->first, days->second) : readParsed(path);
        return stored.value_or(QList<DayTask>{});
    } catch (const UnreadableTasks&) {
        throw;
    } catch (const FormatError&) {
        throw UnreadableTasks(true);
    } catch (const PlatformError&) {
        throw UnreadableTasks(false);
    }
}

/// `storedTasks` on a worker, for an operation that holds the journal's lock already.
Task<QList<DayTask>> readTasks(JournalDocuments documents) {
    Task<QList<DayTask>> reading = engine::runInBackground(
        [path = documents.pathOf(fileName)] { return storedTasks(path, std::nullopt); });
    co_return co_await std::move(reading);
}

/// `storedTasks` inside the journal's lock, taken, read and parsed in one step on a worker: a
/// calendar's first load waits for nothing of the UI thread's between them.
Task<QList<DayTask>> readLocked(const JournalDocuments& documents,
                                std::optional<std::pair<QDate, QDate>> days) {
    return documents.exclusiveRead(
        [path = documents.pathOf(fileName), days] { return storedTasks(path, days); });
}

Task<> writeTasks(JournalDocuments documents, const QList<DayTask>& tasks) {
    Json list = Json::array();
    for (const DayTask& task : tasks)
        list.push_back(task.toJson());
    Json file = Json::object();
    file["version"] = 1;
    file["tasks"] = std::move(list);
    co_await documents.write(fileName, encodeJson(file));
}

} // namespace

std::shared_ptr<DayAlarms> DayAlarms::createDefault() {
    return std::make_shared<DayAlarms>();
}

DayTaskStore::DayTaskStore(std::shared_ptr<DayAlarms> alarms) : m_alarms(std::move(alarms)) {}

std::shared_ptr<DayAlarms> DayTaskStore::alarms() const {
    // The application's service lives as long as the process.
    return m_alarms ? m_alarms
                    : std::shared_ptr<DayAlarms>(std::shared_ptr<DayAlarms>(),
                                                 &platform::service<DayAlarms>());
}

// Each operation runs inside the journal's lock, bound to the record scope of its call.

Task<QList<DayTask>> DayTaskStore::read() const {
    return readLocked(journal(), std::nullopt);
}

Task<QList<DayTask>> DayTaskStore::readDays(QDate first, QDate last) const {
    return readLocked(journal(), std::pair(first, last));
}

Task<bool> DayTaskStore::update(std::optional<DayTask> after, std::optional<DayTask> before) const {
    const std::shared_ptr<DayAlarms> alarms = this->alarms();
    const JournalDocuments documents = journal();
    const auto change = [documents, alarms, after, before]() -> Task<bool> {
        QList<DayTask> tasks = co_await readTasks(documents);
        const DayTask& subject = before ? *before : *after;
        const auto stored = std::ranges::find(tasks, subject.id(), &DayTask::id);
        const bool isStored = stored != tasks.end();
        if (isStored != before.has_value() || (after && after->id() != subject.id())
            || (isStored && encodeJson(stored->toJson()) != encodeJson(before->toJson())))
            throw StateError(taskChanged);
        if (isStored)
            tasks.erase(stored);
        if (after)
            tasks.push_back(*after);
        co_await writeTasks(documents, tasks);
        if (!(before && before->notify()) && !(after && after->notify()))
            co_return true;
        try {
            co_await alarms->replace(tasks);
        } catch (const Error&) {
            co_return false;
        }
        co_return true;
    };
    co_return co_await documents.exclusive(change);
}

Task<> DayTaskStore::applyImported(QList<DayTask> expected, QList<DayTask> imported) const {
    const std::shared_ptr<DayAlarms> alarms = this->alarms();
    const JournalDocuments documents = journal();
    const auto apply = [documents, alarms, expected, imported]() -> Task<> {
        const QList<DayTask> tasks = co_await readTasks(documents);
        std::map<QString, const DayTask*> stored;
        for (const DayTask& task : tasks)
            stored.emplace(task.id(), &task);
        const bool unchanged =
            tasks.size() == expected.size() && std::ranges::all_of(expected, [&](const DayTask& e) {
                const auto found = stored.find(e.id());
                return found != stored.end()
                       && encodeJson(found->second->syncJson()) == encodeJson(e.syncJson());
            });
        if (!unchanged)
            throw StateError(calendarChanged);
        QList<DayTask> next;
        QSet<QString> ids;
        for (const DayTask& task : imported) {
            const auto found = stored.find(task.id());
            const bool keepsAlarm = found != stored.end() && found->second->notify()
                                    && found->second->day() == task.day()
                                    && found->second->minute() == task.minute();
            Json json = task.toJson();
            json["notify"] = keepsAlarm;
            DayTask read = DayTask::fromJson(json);
            if (ids.contains(read.id()))
                throw FormatError(repeatedTask);
            ids.insert(read.id());
            next.push_back(std::move(read));
        }
        co_await writeTasks(documents, next);
        if (std::ranges::any_of(tasks, &DayTask::notify))
            co_await alarms->replace(next);
    };
    co_await documents.exclusive(apply);
}

Task<> DayTaskStore::refreshAlarms() const {
    const std::shared_ptr<DayAlarms> alarms = this->alarms();
    const JournalDocuments documents = journal();
    const auto refresh = [documents, alarms]() -> Task<> {
        co_await alarms->replace(co_await readTasks(documents));
    };
    co_await documents.exclusive(refresh);
}

Task<std::optional<QString>> DayTaskStore::setAsideDamaged() const {
    const JournalDocuments documents = journal();
    const auto moving = [documents]() -> Task<std::optional<QString>> {
        return documents.setAsideUnreadable(
            fileName, [documents]() -> Task<> { co_await readTasks(documents); });
    };
    co_return co_await documents.exclusive(moving);
}

Task<std::optional<QString>> DayTaskStore::readFile() {
    const JournalDocuments documents = journal();
    co_return co_await documents.read(fileName);
}

namespace {

struct PassKey {
    QDate day;
    QString first;
    QString second;

    bool operator<(const PassKey& other) const {
        return std::tie(day, first, second) < std::tie(other.day, other.first, other.second);
    }
};

/// Links each key held by exactly one task and exactly one workout, in the tasks' order.
template <typename Accept>
void linkUnique(const QList<std::pair<PassKey, const DayTask*>>& tasks,
                const QList<std::pair<PassKey, const WorkoutSession*>>& workouts,
                QHash<QString, WorkoutSession>& links, Accept accept) {
    std::map<PassKey, std::pair<int, const DayTask*>> byTask;
    std::map<PassKey, QList<const WorkoutSession*>> byWorkout;
    QList<PassKey> order;
    for (const auto& [key, task] : tasks) {
        auto& [count, first] = byTask[key];
        if (count++ == 0) {
            first = task;
            order.push_back(key);
        }
    }
    for (const auto& [key, workout] : workouts)
        byWorkout[key].push_back(workout);
    for (const PassKey& key : order) {
        const auto& [count, task] = byTask[key];
        const auto found = byWorkout.find(key);
        if (count == 1 && found != byWorkout.end() && found->second.size() == 1 && accept(*task))
            links.insert(task->id(), *found->second.front());
    }
}

} // namespace

QHash<QString, WorkoutSession> linkedWorkouts(const QList<DayTask>& tasks,
                                              const QList<WorkoutSession>& workouts) {
    QHash<QString, WorkoutSession> links;
    if (tasks.isEmpty() || workouts.isEmpty())
        return links;
    QList<std::pair<PassKey, const DayTask*>> planned;
    QList<std::pair<PassKey, const WorkoutSession*>> finished;
    for (const DayTask& task : tasks)
        if (task.workout())
            planned.push_back({{task.day(), task.workout()->id(), {}}, &task});
    for (const WorkoutSession& workout : workouts)
        if (workout.finishedAt())
            finished.push_back({{civil(workout.startedAt()), workout.id(), {}}, &workout});
    linkUnique(planned, finished, links, [](const DayTask&) { return true; });

    std::set<PassKey> plannedKeys;
    std::set<PassKey> finishedKeys;
    for (const auto& [key, task] : planned)
        plannedKeys.insert(key);
    for (const auto& [key, workout] : finished)
        finishedKeys.insert(key);
    QList<std::pair<PassKey, const DayTask*>> programTasks;
    QList<std::pair<PassKey, const WorkoutSession*>> programWorkouts;
    for (const auto& [key, task] : planned)
        if (const auto& source = task->workout()->source(); source && !finishedKeys.contains(key))
            programTasks.push_back({{key.day, source->programId, source->dayId}, task});
    for (const auto& [key, workout] : finished)
        if (const auto& source = workout->source(); source && !plannedKeys.contains(key))
            programWorkouts.push_back({{key.day, source->programId, source->dayId}, workout});
    linkUnique(programTasks, programWorkouts, links,
               [](const DayTask& task) { return !task.done(); });
    return links;
}

} // namespace veltram
