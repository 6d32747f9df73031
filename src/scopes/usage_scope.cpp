/*
 * Attaches the usage analytics to the root navigator through a QPointer, so a lookup after their
 * destruction yields null.
 */
#include "scopes/usage_scope.h"

namespace veltram {
namespace {

struct UsageKey : engine::AttachmentKey<QPointer<UsageAnalytics>> {};

} // namespace

void UsageScope::bind(engine::Navigator& root, UsageAnalytics* usage) {
    root.attach<UsageKey>(usage);
}

UsageAnalytics* UsageScope::maybeOf(const QWidget* context) {
    return engine::Navigator::rootAttachment<UsageKey>(context);
}

} // namespace veltram
