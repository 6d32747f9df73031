#include "programs/training_offline_pack.h"

#include "backend/api_exception.h"
#include "platform/clock.h"

namespace veltram {
namespace {

constexpr auto fileName = "programs.json";
constexpr int version = 1;
constexpr auto listPath = "training";
constexpr auto programPrefix = "training/";

/// The validated content of the file; none without one.
Task<std::optional<Json>> readPack(JournalDocuments folder) {
    const std::optional<QString> text = co_await folder.read(fileName);
    if (!text)
        co_return std::nullopt;
    Json pack;
    try {
        pack = decodeJson(*text);
    } catch (const FormatError&) {
        throw FormatError(QString());
    }
    const Json& saved = jsonMember(pack, "version");
    if (!saved.is_number_integer() || saved != version || !jsonMember(pack, "items").is_array())
        throw FormatError(QString());
    co_return pack;
}

Json itemOf(const TrainingProgram& program) {
    Json days = Json::array();
    for (const TrainingDay& day : program.days())
        days.push_back({{"title", day.title()}, {"text", day.text()}});
    return {{"id", program.id()},
            {"title", program.title()},
            {"goal", enumName(program.goal())},
            {"summary", program.summary()},
            {"days", std::move(days)}};
}

Task<> preparePack(JournalDocuments folder, TrainingFetch read) {
    const TrainingCatalog catalog(std::move(read));
    const QList<TrainingProgram> programs = co_await catalog.list();
    Json items = Json::array();
    for (const TrainingProgram& summary : programs) {
        const TrainingProgram program = co_await catalog.details(summary.id());
        items.push_back(itemOf(program));
    }
    Json pack = {
        {"version", version}, {"saved", platform::now().toIso8601()}, {"items", std::move(items)}};
    const QString text = encodeJson(pack);
    const auto write = [folder, text]() { return folder.write(fileName, text); };
    co_await folder.exclusive(write);
}

Task<std::optional<OfflinePackStatus>> packStatus(JournalDocuments folder) {
    const std::optional<Json> pack = co_await readPack(folder);
    if (!pack)
        co_return std::nullopt;
    const auto saved = jsonText(jsonMember(*pack, "saved"));
    const auto at = saved ? Instant::fromIso8601(*saved) : std::nullopt;
    if (!at)
        throw FormatError(QString());
    co_return OfflinePackStatus{qsizetype(jsonMember(*pack, "items").size()), at->toLocal()};
}

Task<Json> loadPack(JournalDocuments folder, QString path) {
    const std::optional<Json> pack = co_await readPack(folder);
    const Json items = pack ? jsonMember(*pack, "items") : Json::array();
    if (path == listPath) {
        Json list = {{"items", items}};
        co_return list;
    }
    for (const Json& item : items) {
        const auto id = jsonText(jsonMember(item, "id"));
        if (id && programPrefix + *id == path)
            co_return item;
    }
    throw FormatError("Нет сохранённого плана");
}

/// The service could not be reached or failed on its side.
bool unreachable(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& exception) {
        return exception.statusCode() == 0 || exception.statusCode() >= 500;
    } catch (const TimeoutError&) {
        return true;
    } catch (const Error&) {
        return false;
    }
}

Task<Json> fallbackPack(JournalDocuments folder, TrainingFetch read, QString path,
                        std::function<void()> onOffline) {
    if (path != listPath && !path.startsWith(programPrefix))
        throw FormatError(QString());
    std::exception_ptr failure;
    try {
        co_return co_await read(path);
    } catch (const Error&) {
        failure = std::current_exception();
    }
    if (!unreachable(failure))
        std::rethrow_exception(failure);
    const bool saved = co_await folder.exists(fileName);
    if (!saved)
        std::rethrow_exception(failure);
    Json answer = co_await loadPack(folder, path);
    if (onOffline)
        onOffline();
    co_return answer;
}

} // namespace

OfflinePack::OfflinePack() : m_folder("public-training-v1", false) {}

Task<> OfflinePack::prepare(TrainingFetch read) const {
    return preparePack(m_folder, std::move(read));
}

Task<std::optional<OfflinePackStatus>> OfflinePack::status() const {
    return packStatus(m_folder);
}

Task<Json> OfflinePack::load(QString path) const {
    return loadPack(m_folder, std::move(path));
}

Task<Json> OfflinePack::fallback(TrainingFetch read, QString path,
                                 std::function<void()> onOffline) const {
    return fallbackPack(m_folder, std::move(read), std::move(path), std::move(onOffline));
}

TrainingFetch OfflinePack::offlineFetch() const {
    return [folder = m_folder](QString path) { return loadPack(folder, std::move(path)); };
}

TrainingFetch OfflinePack::fallbackFetch(TrainingFetch read,
                                         std::function<void()> onOffline) const {
    return [folder = m_folder, read = std::move(read), onOffline = std::move(onOffline)](
               QString path) { return fallbackPack(folder, read, std::move(path), onOffline); };
}

} // namespace veltram
