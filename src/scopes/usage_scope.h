#pragma once

#include "analytics/usage_analytics.h"
#include "engine/ui/navigator.h"

namespace veltram {

/// How a screen finds the usage analytics of the running shell.
struct UsageScope {
    /// Null unbinds.
    static void bind(engine::Navigator& root, UsageAnalytics* usage);
    /// Null without a shell, in which case there is nothing to report to.
    static UsageAnalytics* maybeOf(const QWidget* context);
};

} // namespace veltram
