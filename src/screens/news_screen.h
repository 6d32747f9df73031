#pragma once

#include "data/public_news_cache.h"
#include "notifications/news_push_service.h"
#include "screens/section_page.h"

#include <functional>

namespace veltram {

/// The page of the news section.
class NewsScreen : public SectionPage {
public:
    /// `openStartGuide`, when given, is offered in the page's heading.
    NewsScreen(AppBackend& /*backend*/, NewsPushService& /*newsPush*/, PublicNewsCache& /*cache*/,
               std::function<void()> openStartGuide = {});

    /// The news section is the current one.
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }

    /// There is no app bar, so the way to the today screen belongs in the page's heading.
    bool showToday() const { return m_showToday; }
    void setShowToday(bool show) { m_showToday = show; }

private:
    bool m_active = true;
    bool m_showToday = false;
};

} // namespace veltram
