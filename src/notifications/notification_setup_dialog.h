#pragma once

#include "notifications/news_push_service.h"
#include "notifications/notification_setup.h"

class QWidget;

namespace veltram {

/// Finishes when the offer of notifications is closed: at once, as the desktop has no such offer.
inline Task<> showNotificationSetup(QWidget* /*context*/, NewsPushService& /*newsPush*/,
                                    const NotificationSetup& /*setup*/) {
    co_return;
}

} // namespace veltram
