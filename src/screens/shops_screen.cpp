/*
 * Builds the shops section's page and the dialog that asks for the user's age. The dialog's two
 * buttons close its typed route with false or true, so whoever opened the route gets the answer as
 * its result.
 */
#include "screens/shops_screen.h"

#include "engine/ui/buttons.h"
#include "engine/ui/route.h"

namespace veltram {
namespace {

using namespace engine;

// A free function, because the options are needed before the AlertDialog base exists.
// closing(value) supplies the handler for a later press; nothing closes here.
AlertDialogOptions entryDialog(const TypedRoute<bool>& route) {
    auto* decline = new TextButton("Вернуться", route.closing(false));
    decline->setObjectName("shopsDecline");
    auto* confirm = new FilledButton("Мне есть 18 лет", route.closing(true));
    confirm->setObjectName("shopsConfirm");
    return {
        .title = "Магазины · 18+",
        .content = new Text("Велтрам проверил, что сайты магазинов работают. За содержимое сайтов "
                            "и выполнение заказов отвечают сами магазины.\n\n"
                            "Подтвердите, что вам уже исполнилось 18 лет."),
        .actions = {decline, confirm},
        .maxWidth = 460,
    };
}

} // namespace

ShopsScreen::ShopsScreen(AppBackend&)
    : SectionPage(AppSection::shops, "Сайты, проверенные Велтрамом. Для перехода на сайт, "
                                     "возможно, потребуется VPN") {}

ShopEntryDialog::ShopEntryDialog(const engine::TypedRoute<bool>& route)
    : AlertDialog(entryDialog(route)) {
    setObjectName("shopEntryDialog");
}

} // namespace veltram
