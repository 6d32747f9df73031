#pragma once

#include "updates/app_updates.h"
#include "widgets/page_layout.h"

namespace veltram {

/// The profile's card of the installed version and any newer release, with the ways to check
/// again and to open the release's details. It follows every change of the controller.
class UpdateCard : public SurfaceCard {
    Q_OBJECT

public:
    explicit UpdateCard(AppUpdates& updates);

private:
    void rebuild();

    AppUpdates& m_updates;
    engine::Column* m_content;
};

} // namespace veltram
