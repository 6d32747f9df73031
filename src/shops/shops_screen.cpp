#include "shops/shops_screen.h"

#include "engine/ui/buttons.h"
#include "engine/ui/route.h"
#include "news/publication_feed_view.h"
#include "news/server_content.h"

namespace veltram {
namespace {

using namespace engine;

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

Column* shopsContent() {
    auto* column = new Column({}, {.align = Align::stretch});
    column->setObjectName("shopsContent");
    return column;
}

} // namespace

ShopsScreen::ShopsScreen(AppBackend& backend)
    : PageLayout(shopsContent()),
      m_content(std::make_unique<ServerContent>(backend, ServerContent::shopsPath, std::nullopt)) {
    setObjectName("shops");
    auto* column = findChild<Column*>("shopsContent");
    m_feed = new PublicationFeedView(*m_content, backend, nullptr);
    column->add(new PageHeading("Магазины", "Сайты, проверенные Велтрамом. Для перехода на сайт, "
                                            "возможно, потребуется VPN"));
    column->add(gap(18));
    column->add(m_feed);
}

// The list goes before the state it shows.
ShopsScreen::~ShopsScreen() {
    delete m_feed;
}

ShopEntryDialog::ShopEntryDialog(const engine::TypedRoute<bool>& route)
    : AlertDialog(entryDialog(route)) {
    setObjectName("shopEntryDialog");
}

} // namespace veltram
