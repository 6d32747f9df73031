#pragma once

// The local service on a thread of its own, as the real one answers elsewhere: what the main
// thread of a benchmark spends then is the client's alone, and no handshake of the server's.

#include "tests/support/test_service.h"

#include <QObject>
#include <QThread>

#include <optional>

namespace veltram {

/// The local service, made, run and destroyed on a thread of its own.
class ServiceThread {
public:
    explicit ServiceThread(test::TestService::Options options = {}) {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        on([this, options] { m_service.emplace(options); });
    }

    ~ServiceThread() {
        on([this] { m_service.reset(); });
        m_thread.quit();
        m_thread.wait();
    }

    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    /// Runs `work` on the service's thread and waits for it.
    template <typename Work>
    void on(Work work) {
        QMetaObject::invokeMethod(&m_context, std::move(work), Qt::BlockingQueuedConnection);
    }

    test::TestService& service() { return *m_service; }

private:
    QThread m_thread;
    QObject m_context;
    std::optional<test::TestService> m_service;
};

} // namespace veltram
