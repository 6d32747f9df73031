#pragma once

#include "backend/app_backend.h"

namespace veltram {

/// Push messages about new publications. They are a phone feature: on the desktop none arrives,
/// the service says so and does no work.
class NewsPushService : public engine::ChangeNotifier {
public:
    using OpenNews = std::function<void(const QString& publicationId)>;

    explicit NewsPushService(AppBackend& backend) : m_backend(backend) {}

    AppBackend& backend() const { return m_backend; }
    /// Whether this system delivers news notifications; the news page shows its bell only then.
    bool available() const { return false; }
    QString statusLabel() const {
        return QStringLiteral("Новостные уведомления доступны на Android");
    }
    bool enabled() const { return m_enabled; }
    bool busy() const { return m_busy; }
    bool started() const { return m_started; }
    bool disposed() const { return m_disposed; }

    /// The first call notifies; later ones do nothing.
    void initialize();
    /// Nothing to bring up to date on the desktop.
    Task<> refresh() { co_return; }
    void dispose();

    /// The publication a tapped notification asks for, opened when it is a lowercase UUID. Only a
    /// phone's return to the front asks; the desktop never does.
    Task<> openPendingNews();

    /// How a tapped notification opens its publication; empty once its owner has gone.
    OpenNews openNews() const { return m_openNewsOwner ? m_openNews : nullptr; }
    void setOpenNews(const QObject* owner, OpenNews openNews);

private:
    AppBackend& m_backend;
    bool m_enabled = false;
    bool m_busy = false;
    bool m_started = false;
    bool m_disposed = false;
    QPointer<const QObject> m_openNewsOwner;
    OpenNews m_openNews;
};

} // namespace veltram
