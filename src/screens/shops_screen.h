#pragma once

#include "backend/app_backend.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/route.h"
#include "screens/section_page.h"

namespace veltram {

/// The page of the shops section.
class ShopsScreen : public SectionPage {
public:
    explicit ShopsScreen(AppBackend& backend);
};

/// Asks for the user's age before the shops; closes its route with true only on confirmation.
class ShopEntryDialog : public engine::AlertDialog {
public:
    explicit ShopEntryDialog(const engine::TypedRoute<bool>& route);
};

} // namespace veltram
