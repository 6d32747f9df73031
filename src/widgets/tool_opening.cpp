#include "widgets/tool_opening.h"

#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "platform/service.h"
#include "scopes/usage_scope.h"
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

Task<bool> openTool(const QWidget* context, QString route, std::optional<QDate> day) {
    const Tool* tool = applicationTools().route(route);
    engine::Navigator* navigator = context ? engine::Navigator::of(context) : nullptr;
    if (!tool || !navigator)
        co_return false;
    if (UsageAnalytics* usage = UsageScope::maybeOf(context); usage && tool->usage)
        usage->openScreen(*tool->usage, true);
    std::function<QWidget*()> build = tool->build;
    if (day && tool->buildFor)
        build = [buildFor = tool->buildFor, on = *day] { return buildFor(on); };
    engine::Route& page = navigator->push(std::make_unique<engine::PageRoute>(
        [build = std::move(build)](QWidget*) { return build(); }, route));
    const Task<> closed = page.closed();
    co_await closed;
    co_return true;
}

} // namespace veltram
