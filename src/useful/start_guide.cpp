/*
 * Shows a dialog of guide entries and hands back the tool behind the tapped one. Each row closes
 * the route with its entry's name, and the coroutine waiting on that route looks the name up in
 * the tool registry. Opening the tool is left to the caller.
 */
#include "useful/start_guide.h"

#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/tool_opening.h"

namespace veltram {
namespace {

using namespace engine;

/// Below this window width, in logical pixels at the default text size, the rows keep only their
/// texts.
constexpr int glyphlessWidth = 215;

QWidget* guideRow(const TypedRoute<QString>& route, const StartGuideEntry& entry) {
    auto* glyph = new IllustratedIcon(entry.glyph, {}, colorScheme().primary);
    auto* row = new ListTile({
        .leading = glyph,
        .title = entry.title,
        .subtitle = entry.subtitle,
        .trailing = Icons::chevronRight,
        .onTap = route.closing(entry.name),
        .titleStyle = textTheme().titleMedium.withColor(colorScheme().onSurface),
        .radius = 12,
        .minHeight = 56,
    });
    row->setObjectName("start-guide-" + entry.name);
    // The glyph is hidden, not removed, so it returns when the window widens. At a text factor of
    // 1.5 the limit is 322.5: a width of 322 hides it, 323 shows it.
    watchWindowWidth(row, [glyph](int width) {
        glyph->setVisible(width >= glyphlessWidth * textScaler().factor());
    });
    return row;
}

QWidget* guideDialog(const TypedRoute<QString>& route) {
    auto* rows = new Column;
    bool first = true;
    for (const Tool* tool : applicationTools().guideRows()) {
        // The exchange yields true for the first row alone, so three rows get two dividers.
        if (!std::exchange(first, false))
            rows->add(new Divider({.indent = 12}));
        // Relies on guideRows() giving only tools that have a guide.
        rows->add(guideRow(route, *tool->guide));
    }
    auto* close = new TextButton("Закрыть", closing(route));
    close->setObjectName("start-guide-close");
    auto* dialog = new AlertDialog(
        {.title = "С чего начать", .content = rows, .actions = {close}, .maxWidth = 480});
    dialog->setObjectName("startGuideDialog");
    return dialog;
}

} // namespace

Task<std::optional<Tool>> showStartGuide(const QWidget* context) {
    const auto route = showDialog<QString>(context, guideDialog);
    const std::optional<QString> chosen = co_await route.result();
    // A dialog closed without a choice and a name the registry does not know both end as an empty
    // result.
    const Tool* tool = chosen ? applicationTools().guide(*chosen) : nullptr;
    co_return tool ? std::optional(*tool) : std::nullopt;
}

} // namespace veltram
