#pragma once

#include "backend/app_backend.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/route.h"
#include "news/server_content.h"
#include "widgets/page_layout.h"

#include <functional>
#include <memory>

namespace veltram {

/// The list of a shops page over its content, drawing the shops with `showcase`; the shell makes
/// it the news list's view.
using ShopsList = std::function<QWidget*(ServerContent& content, ShopsShowcase showcase)>;

/// The page of the shops section: its heading and the shops the service lists, as a showcase.
class ShopsScreen : public PageLayout {
    Q_OBJECT

public:
    ShopsScreen(AppBackend& backend, const ShopsList& list);
    ~ShopsScreen() override;

    ServerContent& content() { return *m_content; }

private:
    QWidget* showcase(std::vector<Shop> shops);

    AppBackend& m_backend;
    std::unique_ptr<ServerContent> m_content;
    QWidget* m_list;
};

/// Asks for the user's age before the shops; closes its route with true only on confirmation.
class ShopEntryDialog : public engine::AlertDialog {
public:
    explicit ShopEntryDialog(const engine::TypedRoute<bool>& route);
};

} // namespace veltram
