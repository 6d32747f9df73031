/*
 * Shows the shops page, a heading above a list filled from ServerContent, and supplies the age
 * confirmation dialog for it. The list is made by a function passed in, which calls back with
 * shops to have them shown as a ShopShowcase. Taps there open a site or the reviews page, and
 * summaries from that page are written back to the content.
 */
#include "shops/shops_screen.h"

#include "engine/runtime/task.h"
#include "engine/ui/buttons.h"
#include "engine/ui/route.h"
#include "shops/shop_reviews.h"
#include "shops/shop_showcase.h"
#include "widgets/open_external.h"

#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

// Both buttons close the route, with true only for the confirmation.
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

ShopsScreen::ShopsScreen(AppBackend& backend, const ShopsList& list)
    : PageLayout(shopsContent()), m_backend(backend),
      m_content(std::make_unique<ServerContent>(backend, ServerContent::shopsPath, std::nullopt)) {
    setObjectName("shops");
    // The column was handed straight to the base class, so it is found again by the object name
    // set in shopsContent(); the two names must stay the same.
    auto* column = findChild<Column*>("shopsContent");
    const QPointer<ShopsScreen> self(this);
    m_list = list(*m_content, [self](std::vector<Shop> shops) -> QWidget* {
        return self ? self->showcase(std::move(shops)) : nullptr;
    });
    column->add(new PageHeading("Магазины", "Сайты, проверенные Велтрамом. Для перехода на сайт, "
                                            "возможно, потребуется VPN"));
    column->add(gap(18));
    column->add(m_list);
}

// The list goes before the state it shows.
ShopsScreen::~ShopsScreen() {
    // Members are destroyed before the base class deletes child widgets, so without this the list
    // would briefly outlive m_content.
    delete m_list;
}

QWidget* ShopsScreen::showcase(std::vector<Shop> shops) {
    const QPointer<ShopsScreen> self(this);
    AppBackend* backend = &m_backend;
    return new ShopShowcase({
        .shops = std::move(shops),
        .featuredIds = featuredShopIds(m_content->shops()),
        .onOpen =
            [self](const QString& url) {
                if (self)
                    spawn(openExternal(self, url));
            },
        .onReviews =
            [self, backend](const Shop& shop) {
                if (!self)
                    return;
                const QString id = shop.id().value_or(QString());
                showShopReviews(self, *backend, shop, [self, id](const ShopReviewSummary& summary) {
                    // Only while the list is still there to show it.
                    if (self)
                        self->m_content->setShopReviews(id, summary);
                });
            },
        .backend = &m_backend,
    });
}

ShopEntryDialog::ShopEntryDialog(const engine::TypedRoute<bool>& route)
    : AlertDialog(entryDialog(route)) {
    setObjectName("shopEntryDialog");
}

} // namespace veltram
