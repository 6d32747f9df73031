#pragma once

#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/testing.h"

namespace veltram::test {

class RecordingAnalytics : public UsageAnalytics {
public:
    RecordingAnalytics() : UsageAnalytics({}) {}

    bool extendedEnabled() const override { return consent; }
    void recordError(const QString& category) override { errors += category; }

    bool consent = true;
    QStringList errors;
};

/// A signed-out client with a scripted service and analytics that may record errors.
class BackendTest : public testing::Test {
protected:
    static constexpr auto sessionKey = "veltram_reader_session";

    BackendTest() {
        backend.setUsage(&usage);
        backend.addListener(&backend, [this] { states += state(); });
    }

    QString state() const {
        if (!backend.signedIn())
            return "signed out";
        return backend.accountConfirmed() ? "confirmed" : "unconfirmed";
    }

    std::optional<QString> storedToken() const {
        const auto record = store->records.find(sessionKey);
        return record == store->records.end() ? std::nullopt : std::optional(record->second);
    }

    ScopedFakeSecureStore store;
    RecordingAnalytics usage;
    /// The state at every notification.
    QStringList states;
    FakeBackend backend;
    FakeTransport& service = backend.transport;
};

template <typename T>
QString apiFailureOf(const Task<T>& task) {
    return failureOf<ApiException>(task);
}

/// Whether the task ended with a cancellation. Another failure passes through and so fails the
/// test.
template <typename T>
bool cancelled(const Task<T>& task) {
    try {
        await(task);
    } catch (const CancelledError&) {
        return true;
    }
    return false;
}

} // namespace veltram::test
