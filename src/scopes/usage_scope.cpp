#include "scopes/usage_scope.h"

namespace veltram {

void UsageScope::bind(engine::Navigator& root, UsageAnalytics* usage) {
    root.attach(QPointer(usage));
}

UsageAnalytics* UsageScope::maybeOf(const QWidget* context) {
    return engine::Navigator::rootAttachment<QPointer<UsageAnalytics>>(context);
}

} // namespace veltram
