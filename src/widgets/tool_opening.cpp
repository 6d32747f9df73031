#include "widgets/tool_opening.h"

#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "platform/service.h"
#include "widgets/tool_page.h"

namespace veltram {

const ToolRegistry& applicationTools() {
    return platform::service<ToolRegistry>();
}

bool pushTool(const QWidget* context, const QString& route) {
    const Tool* tool = applicationTools().route(route);
    engine::Navigator* navigator = context ? engine::Navigator::of(context) : nullptr;
    if (!tool || !navigator)
        return false;
    navigator->push(std::make_unique<engine::PageRoute>(
        [build = tool->build](QWidget*) { return build(); }, route));
    return true;
}

bool openTool(const QWidget* context, const QString& route, QDate day) {
    const Tool* tool = applicationTools().route(route);
    engine::Navigator* navigator = context ? engine::Navigator::of(context) : nullptr;
    if (!tool || !navigator)
        return false;
    std::function<QWidget*()> build = tool->build;
    if (tool->buildFor)
        build = [buildFor = tool->buildFor, day] { return buildFor(day); };
    navigator->push(std::make_unique<engine::PageRoute>(
        [build = std::move(build)](QWidget*) { return build(); }, route));
    return true;
}

std::function<QWidget*()> pendingTool(QString title, QString subtitle) {
    return [title, subtitle] { return new PendingToolScreen(title, subtitle); };
}

} // namespace veltram
