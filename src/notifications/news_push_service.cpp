/*
 * Marks the service as started, notifying listeners on the first call only, and replaces the news
 * opener together with its owner.
 */
#include "notifications/news_push_service.h"

namespace veltram {

void NewsPushService::initialize() {
    if (!std::exchange(m_started, true))
        notifyListeners();
}

void NewsPushService::setOpenNews(const QObject* owner, OpenNews openNews) {
    m_openNewsOwner = owner;
    m_openNews = std::move(openNews);
}

} // namespace veltram
