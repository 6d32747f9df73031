#pragma once

#include "analytics/usage_analytics.h"
#include "widgets/page_layout.h"

#include <functional>

namespace veltram {

/// The hub of the athlete tools and references: grouped cards, each of which opens its tool as a
/// page on the section's own navigator. A card that counts as a tool's use reports it first.
class UsefulScreen : public PageLayout {
    Q_OBJECT

public:
    using OpenTool = std::function<void(UsageScreen screen)>;

    explicit UsefulScreen(OpenTool onOpenTool);
};

} // namespace veltram
