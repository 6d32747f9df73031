#pragma once

#include "backend/app_backend.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/route.h"
#include "widgets/page_layout.h"

#include <memory>

namespace veltram {

class PublicationFeedView;
class ServerContent;

/// The page of the shops section: its heading and the shops the service lists, as a showcase.
class ShopsScreen : public PageLayout {
    Q_OBJECT

public:
    explicit ShopsScreen(AppBackend& backend);
    ~ShopsScreen() override;

    ServerContent& content() { return *m_content; }

private:
    std::unique_ptr<ServerContent> m_content;
    PublicationFeedView* m_feed;
};

/// Asks for the user's age before the shops; closes its route with true only on confirmation.
class ShopEntryDialog : public engine::AlertDialog {
public:
    explicit ShopEntryDialog(const engine::TypedRoute<bool>& route);
};

} // namespace veltram
