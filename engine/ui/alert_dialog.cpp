#include "engine/ui/alert_dialog.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace veltram::engine {
namespace {

constexpr int inset = 24;

QWidget* buildBody(const AlertDialogOptions& options) {
    auto* title = new Text(options.title, options.titleStyle.withColor(colorScheme().onSurface));
    title->markAsHeading();
    auto* text = new Column({title, options.content}, {.spacing = 16, .padding = insets(inset, 0)});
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
