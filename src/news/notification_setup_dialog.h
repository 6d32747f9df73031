#pragma once

#include "news/news_push_service.h"
#include "news/notification_setup.h"

#include <QPointer>
#include <QWidget>

namespace veltram {

namespace engine {
class Column;
} // namespace engine

/// Offers to allow notifications, in a dialog that a click outside does not close. Finishes when
/// it has closed. The shell opens it only when `shouldOffer` says so, which the desktop never does.
Task<> showNotificationSetup(QWidget* context, NewsPushService& newsPush,
                             const NotificationSetup& setup);

/// The settings dialog of news notifications: a switch that shows whether they are on, which
/// follows the service as it changes. The news page's bell opens it, and the desktop has no bell.
class NewsNotificationSettings : public QWidget {
    Q_OBJECT

public:
    NewsNotificationSettings(NewsPushService& newsPush, QWidget* route);

private:
    void rebuild();

    QPointer<NewsPushService> m_newsPush;
    engine::Column* m_content;
};

Task<> showNewsNotificationSettings(const QWidget* context, NewsPushService& newsPush);

} // namespace veltram
