#pragma once

#include "backend/app_backend.h"

namespace veltram {

/// Push messages about new publications. They are a phone feature: on the desktop none arrives.
class NewsPushService : public engine::ChangeNotifier {
public:
    using OpenNews = std::function<void(const QString& publicationId)>;

    explicit NewsPushService(AppBackend& backend) : m_backend(backend) {}

    AppBackend& backend() const { return m_backend; }
    bool started() const { return m_started; }
    void initialize();

    /// How a tapped notification opens its publication; empty once its owner has gone.
    OpenNews openNews() const { return m_openNewsOwner ? m_openNews : nullptr; }
    void setOpenNews(const QObject* owner, OpenNews openNews);

private:
    AppBackend& m_backend;
    bool m_started = false;
    QPointer<const QObject> m_openNewsOwner;
    OpenNews m_openNews;
};

} // namespace veltram
