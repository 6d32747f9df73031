#include "engine/ui/alert_dialog.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace veltram::engine {
namespace {

constexpr int inset = 24;

QWidget* buildBody(const AlertDialogOptions& options) {
    auto* text = new Column({}, {.spacing = 16, .padding = insets(inset, 0)});
    // Without a title there is no heading to read out, and no blank line to keep for it.
    if (!options.title.isEmpty()) {
        auto* title =
            new Text(options.title, options.titleStyle.withColor(colorScheme().onSurface));
        title->markAsHeading();
        text->add(title);
    }
    text->add(options.content);
    auto* actions = new Wrap({}, {.spacing = 8, .justify = Align::end, .padding = insets(inset)});
    for (QWidget* action : options.actions)
        actions->add(action);
    return new Column({gap(inset), expanded(new ScrollView(text)), actions});
}

} // namespace

AlertDialog::AlertDialog(const AlertDialogOptions& options)
    : Card(nullptr, {}, Theme::current().dialog) {
    add(expanded(buildBody(options)));
    setMaximumWidth(options.maxWidth);
    setAccessibleName(options.title);
    setAccessibleRole(this, QAccessible::Dialog);
}

} // namespace veltram::engine
