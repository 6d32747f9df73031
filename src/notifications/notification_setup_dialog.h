#pragma once

#include "notifications/news_push_service.h"
#include "notifications/notification_setup.h"

class QWidget;

namespace veltram {

/// Offers to allow notifications, in a dialog that a click outside does not close. Finishes when
/// it has closed. The shell opens it only when `shouldOffer` says so, which the desktop never does.
Task<> showNotificationSetup(QWidget* context, NewsPushService& newsPush,
                             const NotificationSetup& setup);

/// The switch of news notifications, opened by the news page's bell, which the desktop has not.
Task<> showNewsNotificationSettings(const QWidget* context, NewsPushService& newsPush);

} // namespace veltram
