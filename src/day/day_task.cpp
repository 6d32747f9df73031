#include "day/day_task.h"

#include "data/calendar_dates.h"
#include "data/identifiers.h"
#include "data/journal_documents_native.h"
#include "data/text.h"
#include "engine/runtime/errors.h"
#include "engine/runtime/text_checks.h"

namespace veltram {
namespace {

constexpr auto fileName = "tasks.json";

constexpr auto invalidTask = "Проверьте запись календаря";

[[noreturn]] void refuse() {
    throw FormatError(invalidTask);
}

JournalDocuments journal() {
    return JournalDocuments(browserRecordKey("athlete-calendar-v1"), true);
}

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
    : m_id(fields.id.value_or(newRecordId())), m_day(fields.day), m_kind(fields.kind),
      m_title(std::move(fields.title)), m_note(std::move(fields.note)), m_minute(fields.minute),
      m_notify(fields.notify), m_done(fields.done) {
    static const engine::WholeTextPattern idPattern("[0-9a-f]{32}");
    const bool valid =
        idPattern.matches(m_id) && m_day.isValid() && !isBlank(m_title)
        && m_title.size() <= titleLimit && engine::characterCount(m_note) <= noteLimit
        && (!m_minute || (*m_minute >= 0 && *m_minute <= 1439)) && (!m_notify || m_minute);
    if (!valid)
        refuse();
}

Json DayTask::toJson() const {
    Json json = Json::object();
    json["id"] = m_id;
    json["day"] = isoDay(m_day);
    json["type"] = enumName(m_kind);
    json["title"] = m_title;
    json["note"] = m_note;
    json["minute"] = m_minute ? Json(*m_minute) : Json(nullptr);
    json["notify"] = m_notify;
    json["done"] = m_done;
    json["workout"] = nullptr;
    return json;
}

namespace {

/// The stored list, or a new one; anything else is refused before a change can replace it.
Task<Json> readTasks(JournalDocuments documents) {
    std::optional<QString> stored;
    try {
        stored = co_await documents.read(fileName);
    } catch (const FormatError&) {
        throw UnreadableTasks(true);
    } catch (const PlatformError&) {
        throw UnreadableTasks(false);
    }
    Json file = Json::object();
    file["version"] = 1;
    file["tasks"] = Json::array();
    if (!stored)
        co_return file;
    try {
        file = decodeJson(*stored);
    } catch (const FormatError&) {
        throw UnreadableTasks(true);
    }
    if (!file.is_object() || file.size() != 2 || !file.contains("version") || file["version"] != 1
        || !file.contains("tasks") || !file["tasks"].is_array())
        throw UnreadableTasks(true);
    co_return file;
}

} // namespace

Task<> DayTaskStore::add(DayTask task) {
    const JournalDocuments documents = journal();
    const auto append = [documents, task]() -> Task<> {
        Json file = co_await readTasks(documents);
        file["tasks"].push_back(task.toJson());
        co_await documents.write(fileName, encodeJson(file));
    };
    co_await documents.exclusive(append);
}

Task<std::optional<QString>> DayTaskStore::readFile() {
    const JournalDocuments documents = journal();
    co_return co_await documents.read(fileName);
}

} // namespace veltram
