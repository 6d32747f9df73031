#pragma once

#include "engine/ui/flex.h"
#include "news/news_push_service.h"
#include "news/public_news_cache.h"
#include "widgets/illustrated_icon/glyph.h"
#include "widgets/page_layout.h"

#include <functional>

namespace veltram {

class PublicationFeedView;
class ServerContent;

/// The button that opens the day's page; `compact` shows only its icon. In an app bar
/// (`inBar`) the labelled button is as tall as the bar's icon buttons.
class TodayShortcut : public engine::Column {
    Q_OBJECT

public:
    TodayShortcut(AppBackend& backend, bool compact, bool inBar = false);
};

/// The page of the news section: its heading with the way to the day's page and the start guide,
/// the two contacts in the messenger and the news list.
class NewsScreen : public PageLayout {
    Q_OBJECT

public:
    /// The messenger addresses of the two contacts.
    static QString chatLink();
    static QString consultationLink();

    /// `openStartGuide`, when given, is offered in the page's heading.
    NewsScreen(AppBackend& backend, NewsPushService& newsPush, PublicNewsCache& cache,
               std::function<void()> openStartGuide = {});
    ~NewsScreen() override;

    /// The news section is the current one.
    bool active() const { return m_active; }
    void setActive(bool active);

    /// There is no app bar, so the way to the today screen belongs in the page's heading.
    bool showToday() const { return m_showToday; }
    void setShowToday(bool show);

    ServerContent& content() { return *m_content; }

protected:
    bool event(QEvent* event) override;

private:
    void updateVisibility();
    /// Says once that the reader set a damaged marks record aside.
    void tellSetAside();

    AppBackend& m_backend;
    std::unique_ptr<ServerContent> m_content;
    std::function<void()> m_openStartGuide;
    class Heading;
    Heading* m_heading;
    PublicationFeedView* m_feed;
    bool m_active = true;
    bool m_showToday = false;
    QMetaObject::Connection m_lifecycle;
    bool m_watched = false;
};

} // namespace veltram
