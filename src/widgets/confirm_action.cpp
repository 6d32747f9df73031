/*
 * Shows a modal question built from the options and waits for its route to close. The buttons do
 * nothing but close the route with false or true, so the caller acts on the answer after the
 * await.
 */
#include "widgets/confirm_action.h"

#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/text.h"

namespace veltram {

using namespace engine;

Task<bool> confirmAction(const QWidget* context, ConfirmOptions options) {
    const TypedRoute<bool> dialog =
        showDialog<bool>(context, [options](const TypedRoute<bool>& route) -> QWidget* {
            auto* cancel = new TextButton("Отмена", route.closing(false));
            if (!options.cancelKey.isEmpty())
                cancel->setObjectName(options.cancelKey);
            auto* confirm = new FilledButton(options.action, route.closing(true));
            if (!options.confirmKey.isEmpty())
                confirm->setObjectName(options.confirmKey);
            if (options.destructive)
                confirm->setColors(colorScheme().onError, colorScheme().error);
            // Stays null for an empty text, so the dialog then gets no content widget.
            QWidget* content = nullptr;
            if (!options.text.isEmpty())
                content = new Text(options.text, textTheme().bodyMedium);
            return new AlertDialog(
                {.title = options.title, .content = content, .actions = {cancel, confirm}});
        });
    // A route closed without a value, so by neither button, counts as a refusal.
    co_return (co_await dialog.result()).value_or(false);
}

} // namespace veltram
