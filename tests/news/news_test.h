#pragma once

#include "news/news_consent.h"
#include "news/news_engagement.h"
#include "tests/news/news_feed_service.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/testing.h"

namespace veltram::test {

/// What the news models reach outside themselves, fresh for each test: a store in memory, a
/// clock that stands still, the feedback keys and the reader's consent.
struct NewsServices {
    ScopedFakeSecureStore store;
    ScopedFakeClock clock;
    platform::ScopedService<NewsFeedbackKeys> keys;
    platform::ScopedService<NewsConsent> consent;
};

/// A scripted service beside the news services.
class NewsTest : public testing::Test, protected NewsServices {
protected:
    static constexpr auto feedbackPath = "news-feedback";

    /// The bodies sent to the feedback endpoint.
    std::vector<Json> feedback() const {
        std::vector<Json> bodies;
        for (const ApiRequest& request : service.requests) {
            if (request.path == feedbackPath)
                bodies.push_back(request.body);
        }
        return bodies;
    }
    void allowStatistics(bool enabled) { ASSERT_TRUE(await(consent->setEnabled(enabled))); }

    FakeBackend backend;
    FakeTransport& service = backend.transport;
};

} // namespace veltram::test
