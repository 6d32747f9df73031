/*
 * Reads and updates lists of done days, kept as JSON arrays of texts in scoped secure storage with
 * one record per program. `doneDays` only reads, while `mark` reads, changes and writes back as
 * one operation under a record lock, so that one mark does not overwrite another. Both parse
 * through `readDays`, so a damaged record ends in an error before anything is written.
 */
#include "training/training_progress_store.h"

#include "data/browser_records.h"
#include "data/browser_records_native.h"
#include "data/json.h"
#include "engine/runtime/errors.h"

namespace veltram {

namespace {

// One name for all programs, so marks in different programs also wait for each other.
constexpr auto lockName = "training-progress";

QStringList readDays(const std::optional<QString>& text) {
    // A program without a record has no done days; that is not damage.
    if (!text)
        return {};
    const Json json = decodeJson(*text);
    if (!json.is_array())
        throw FormatError("Не удалось прочитать отметки программы");
    QStringList days;
    for (const Json& day : json) {
        const auto id = jsonText(day);
        if (!id)
            throw FormatError("Не удалось прочитать отметки программы");
        days.append(*id);
    }
    return days;
}

} // namespace

Task<QStringList> TrainingProgressStore::doneDays(QString programId) {
    const QString key = QString(recordPrefix) + programId;
    const std::optional<QString> text = co_await ProfileSecureStorage::scoped().read(key);
    co_return readDays(text);
}

Task<QStringList> TrainingProgressStore::mark(QString programId, QString dayId, bool done) {
    auto operation = [programId, dayId, done]() -> Task<QStringList> {
        const QString key = QString(recordPrefix) + programId;
        const ProfileSecureStorage storage = ProfileSecureStorage::scoped();
        const std::optional<QString> stored = co_await storage.read(key);
        QStringList days = readDays(stored);
        const bool present = days.contains(dayId);
        // A mark that changes nothing returns without a write, and marking a done day again adds
        // no duplicate. `removeAll` also clears duplicates a stored list may hold.
        if (done && !present)
            days.append(dayId);
        else if (!done && present)
            days.removeAll(dayId);
        else
            co_return days;
        Json list = Json::array();
        for (const QString& day : days)
            list.push_back(day);
        co_await storage.write(key, encodeJson(list));
        co_return days;
    };
    const auto marked = withBrowserRecordLock(lockName, std::move(operation));
    co_return co_await marked;
}

} // namespace veltram
