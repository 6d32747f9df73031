#include "news/news_push_service.h"

#include "engine/runtime/text_checks.h"
#include "platform/phone_notifications.h"
#include "platform/service.h"

namespace veltram {

void NewsPushService::initialize() {
    if (!std::exchange(m_started, true))
        notifyListeners();
}

void NewsPushService::dispose() {
    m_disposed = true;
    disconnect(this, &ChangeNotifier::changed, nullptr, nullptr);
}

Task<> NewsPushService::openPendingNews() {
    static const engine::WholeTextPattern uuid(
        "[a-f0-9]{8}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{12}");
    try {
        Task<std::optional<QString>> taking =
            platform::service<platform::PhoneNotifications>().takeNewsId();
        const std::optional<QString> id = co_await guarded(this, std::move(taking));
        if (!m_disposed && id && uuid.matches(*id)) {
            if (const OpenNews open = openNews())
                open(*id);
        }
    } catch (const Error&) {
    }
    co_await refresh();
}

void NewsPushService::setOpenNews(const QObject* owner, OpenNews openNews) {
    m_openNewsOwner = owner;
    m_openNews = std::move(openNews);
}

} // namespace veltram
