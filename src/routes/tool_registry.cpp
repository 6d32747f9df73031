#include "routes/tool_registry.h"

#include "engine/runtime/errors.h"

#include <algorithm>

namespace veltram {

void ToolRegistry::add(Tool tool) {
    const auto clash = [&](const QString& what) {
        throw engine::StateError("Инструмент зарегистрирован дважды: " + what);
    };
    if (!tool.route.isEmpty()) {
        if (!tool.build)
            throw engine::StateError("Инструмент без страницы: " + tool.route);
        if (route(tool.route))
            clash(tool.route);
    }
    if (tool.link && link(*tool.link))
        clash(nameOf(*tool.link));
    if (tool.guide && guide(tool.guide->name))
        clash(tool.guide->name);
    m_tools.push_back(std::move(tool));
}

const Tool* ToolRegistry::route(const QString& name) const {
    const auto found = std::ranges::find(m_tools, name, &Tool::route);
    return found == m_tools.end() || name.isEmpty() ? nullptr : &*found;
}

const Tool* ToolRegistry::link(NewsDestination destination) const {
    const auto found = std::ranges::find(m_tools, std::optional(destination), &Tool::link);
    return found == m_tools.end() ? nullptr : &*found;
}

const Tool* ToolRegistry::guide(const QString& name) const {
    const auto found = std::ranges::find_if(
        m_tools, [&](const Tool& tool) { return tool.guide && tool.guide->name == name; });
    return found == m_tools.end() ? nullptr : &*found;
}

std::vector<const Tool*> ToolRegistry::cards(UsefulGroup group) const {
    std::vector<const Tool*> cards;
    for (const Tool& tool : m_tools) {
        if (tool.card && tool.card->group == group)
            cards.push_back(&tool);
    }
    std::ranges::stable_sort(cards, {}, [](const Tool* tool) { return tool->card->position; });
    return cards;
}

std::vector<const Tool*> ToolRegistry::guideRows() const {
    std::vector<const Tool*> rows;
    for (const Tool& tool : m_tools) {
        if (tool.guide)
            rows.push_back(&tool);
    }
    std::ranges::stable_sort(rows, {}, [](const Tool* tool) { return tool->guide->position; });
    return rows;
}

} // namespace veltram
