#include "programs/training_programs.h"

#include "engine/runtime/text_checks.h"
#include "programs/training_templates.h"

namespace veltram {
namespace {

constexpr auto badCatalog = "Некорректный каталог";
constexpr auto badProgram = "Некорректная программа";

/// One program object of the service; none when its goal names no goal this version knows.
std::optional<TrainingProgram> readProgram(const Json& json, bool withDays) {
    const auto id = jsonText(jsonMember(json, "id"));
    const auto title = jsonText(jsonMember(json, "title"));
    const auto summary = jsonText(jsonMember(json, "summary"));
    if (!json.is_object() || !id || !TrainingCatalog::isProgramId(*id) || !title || !summary)
        throw FormatError(badProgram);
    const auto goalName = jsonText(jsonMember(json, "goal"));
    const auto goal = goalName ? enumFromName<TrainingGoal>(*goalName) : std::nullopt;
    if (!goal)
        return std::nullopt;

    QList<TrainingDay> days;
    if (withDays) {
        const Json& items = jsonMember(json, "days");
        if (!items.is_array())
            throw FormatError("Нет дней программы");
        for (const Json& item : items) {
            const auto dayTitle = jsonText(jsonMember(item, "title"));
            const auto text = jsonText(jsonMember(item, "text"));
            if (!item.is_object() || !dayTitle || !text)
                throw FormatError("Некорректный тренировочный день");
            days.append(TrainingDay({.title = *dayTitle, .text = *text}));
        }
    }
    return TrainingProgram(
        {.id = *id, .goal = *goal, .title = *title, .summary = *summary, .days = days});
}

Task<QList<TrainingProgram>> listPrograms(TrainingFetch fetch) {
    const QString path = "training";
    const Json answer = co_await fetch(path);
    const Json& items = jsonMember(answer, "items");
    if (!items.is_array())
        throw FormatError(badCatalog);
    QList<TrainingProgram> programs;
    for (const Json& item : items) {
        if (auto program = readProgram(item, false))
            programs.append(std::move(*program));
    }
    co_return programs;
}

Task<TrainingProgram> programDetails(TrainingFetch fetch, QString id) {
    if (auto found = trainingTemplateById(id))
        co_return std::move(*found);
    if (!TrainingCatalog::isProgramId(id))
        throw FormatError(badProgram);
    const QString path = "training/" + id;
    const Json answer = co_await fetch(path);
    auto program = readProgram(answer, true);
    if (!program || program->id() != id)
        throw FormatError(badProgram);
    co_return std::move(*program);
}

} // namespace

Task<QList<TrainingProgram>> TrainingCatalog::list() const {
    return listPrograms(m_fetch);
}

Task<TrainingProgram> TrainingCatalog::details(QString id) const {
    return programDetails(m_fetch, std::move(id));
}

bool TrainingCatalog::isProgramId(const QString& id) {
    // Anchored as a whole: "$" alone would also let a final line break through.
    static const engine::WholeTextPattern pattern("[a-f0-9]{8}-(?:[a-f0-9]{4}-){3}[a-f0-9]{12}");
    return pattern.matches(id);
}

} // namespace veltram
