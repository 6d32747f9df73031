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

std::function<QWidget*()> pendingTool(QString title, QString subtitle) {
    return [title, subtitle] { return new PendingToolScreen(title, subtitle); };
}

} // namespace veltram
