#include "programs/training_progress.h"

#include "data/browser_records_native.h"
#include "data/identifiers.h"
#include "data/json.h"
#include "engine/runtime/serial_queue.h"

#include <QHash>

#include <algorithm>

namespace veltram {
namespace {

constexpr auto storage = ProfileSecureStorage::scoped();
constexpr auto progressLock = TrainingProgressStore::recordLock;

const QString unreadableDays = QStringLiteral("Не удалось прочитать отметки тренировок программы");

/// One chain for the whole process, however many stores there are.
engine::SerialQueue& chain() {
    static engine::SerialQueue queue;
    return queue;
}

/// Runs after every operation handed in before, whatever became of it, under the scope of the
/// call and the progress lock of that scope.
template <engine::AsyncOperation F>
engine::TaskOf<F> ordered(F operation) {
    return chain().run(bindBrowserRecordScope([operation = std::move(operation)] {
        return withBrowserRecordLock(progressLock, operation);
    }));
}

Task<QStringList> readDays(QString programId) {
    const std::optional<QString> stored =
        co_await storage.read(TrainingProgressStore::daysKey(programId));
    QStringList days;
    if (!stored)
        co_return days;
    Json json;
    try {
        json = decodeJson(*stored);
    } catch (const FormatError&) {
        throw FormatError(unreadableDays);
    }
    if (!json.is_array())
        throw FormatError(unreadableDays);
    for (const Json& element : json) {
        const std::optional<QString> day = jsonText(element);
        if (!day)
            throw FormatError(unreadableDays);
        if (!days.contains(*day))
            days.append(*day);
    }
    co_return days;
}

QString encodeDays(const QStringList& days) {
    Json list = Json::array();
    for (const QString& day : days)
        list.push_back(day);
    return encodeJson(list);
}

/// ECMAScript's white space and line terminators.
bool isScriptSpace(QChar c) {
    switch (c.unicode()) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return c.unicode() >= 0x2000 && c.unicode() <= 0x200A;
    }
}

} // namespace

QString TrainingProgressStore::daysKey(const QString& programId) {
    return "veltram.training.days.v1." + programId;
}

Task<QStringList> TrainingProgressStore::completed(QString programId) const {
    return ordered([programId] { return readDays(programId); });
}

Task<QStringList> TrainingProgressStore::mark(QString programId, QString dayId, bool done) const {
    return ordered([programId, dayId, done]() -> Task<QStringList> {
        QStringList days = co_await readDays(programId);
        if (done && !days.contains(dayId))
            days.append(dayId);
        else if (!done)
            days.removeAll(dayId);
        co_await storage.write(daysKey(programId), encodeDays(days));
        co_return days;
    });
}

Task<std::optional<QString>> TrainingProgressStore::pinned() const {
    return ordered([] { return storage.read(TrainingProgressStore::pinnedKey); });
}

Task<> TrainingProgressStore::pin(QString programId) const {
    return ordered(
        [programId] { return storage.write(TrainingProgressStore::pinnedKey, programId); });
}

Task<> TrainingProgressStore::unpin(QString programId) const {
    return ordered([programId]() -> Task<> {
        const std::optional<QString> current =
            co_await storage.read(TrainingProgressStore::pinnedKey);
        if (current == programId)
            co_await storage.remove(TrainingProgressStore::pinnedKey);
    });
}

QString normalizedTrainingText(const QString& text) {
    QString normalized;
    normalized.reserve(text.size());
    bool space = false;
    for (const QChar c : text) {
        if (isScriptSpace(c)) {
            space = true;
            continue;
        }
        if (space && !normalized.isEmpty())
            normalized.append(u' ');
        space = false;
        normalized.append(c);
    }
    return normalized;
}

TrainingChecklist::TrainingChecklist(const TrainingProgram& program, const QStringList& done) {
    QHash<QString, int> seen;
    for (const TrainingDay& day : program.days()) {
        QString id;
        if (day.id()) {
            id = *day.id();
        } else {
            const QString digest = contentKey(encodeJson(Json::array(
                {normalizedTrainingText(day.title()), normalizedTrainingText(day.text())})));
            id = digest + u'-' + QString::number(++seen[digest]);
        }
        const bool isDone = done.contains(id);
        m_entries.append({.day = day, .done = isDone, .id = std::move(id)});
    }
}

qsizetype TrainingChecklist::doneCount() const {
    return std::ranges::count_if(m_entries, &Entry::done);
}

QString TrainingChecklist::nextLabel() const {
    if (m_entries.isEmpty())
        return "Тренировочные дни пока не добавлены";
    const auto next =
        std::ranges::find_if(m_entries, [](const Entry& entry) { return !entry.done; });
    if (next == m_entries.end())
        return "Все тренировки выполнены";
    return "Следующая тренировка — " + next->day.title();
}

} // namespace veltram
