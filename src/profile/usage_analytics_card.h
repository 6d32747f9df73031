#pragma once

#include "analytics/usage_analytics.h"
#include "news/news_consent.h"
#include "widgets/page_layout.h"

namespace veltram {

/// The profile's card on which the user gives or withdraws the consents to share usage and
/// reading statistics. It shows what the analytics and the news consent hold, and follows them.
class UsageAnalyticsCard : public SurfaceCard {
    Q_OBJECT

public:
    /// `news` defaults to the application's.
    explicit UsageAnalyticsCard(UsageAnalytics& usage, NewsConsent& news = NewsConsent::instance());

private:
    void rebuildUsage();
    void rebuildNews();
    Task<> change(bool value, bool details);
    Task<> changeNews(bool value);
    void reportIfRefused(bool stored);

    UsageAnalytics& m_usage;
    NewsConsent& m_news;
    /// The usage group, then the news group.
    engine::Column* m_usageGroup;
    engine::Column* m_newsGroup;
};

} // namespace veltram
