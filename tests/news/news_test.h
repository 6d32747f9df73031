#pragma once

#include "backend/news_engagement.h"
#include "data/news_consent.h"
#include "tests/news/news_feed_service.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/testing.h"

namespace veltram::test {

/// A scripted service, a store in memory and the reader's consent, fresh for each test.
class NewsTest : public testing::Test {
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
    void consent(bool enabled) { ASSERT_TRUE(await(news->setEnabled(enabled))); }

    ScopedFakeSecureStore store;
    ScopedFakeClock clock;
    platform::ScopedService<NewsFeedbackKeys> keys;
    platform::ScopedService<NewsConsent> news;
    FakeBackend backend;
    FakeTransport& service = backend.transport;
};

} // namespace veltram::test
