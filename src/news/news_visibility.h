#pragma once

#include "news/news_visit.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>

namespace veltram {

namespace engine {
class Navigator;
} // namespace engine

/// Calls `changed` whenever a route comes over another of `navigator` or goes, for as long as
/// `owner` lives. All watchers of one navigator share one observer.
void watchTopRoute(engine::Navigator* navigator, QObject* owner, std::function<void()> changed);

/// Watches how much of its child shows in the scrolling page around it. With an impression
/// callback it calls it once, when half of the child (or half of the page, for a taller child)
/// has been in view; with a visit it tells the visit when reading is active, when it pauses (the
/// page is covered, the application is not on screen, the wrapper goes) and when 90 % of the
/// text has come into view. At most one check runs per frame.
class NewsVisibility : public QWidget {
    Q_OBJECT

public:
    /// The visit is not owned and must outlive the wrapper.
    NewsVisibility(QWidget* child, std::function<void()> onImpression, NewsVisit* visit = nullptr);
    ~NewsVisibility() override;

    /// The impression was reported.
    bool done() const { return m_done; }
    bool isActive() const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void dependenciesChanged();
    void update();
    void schedule(bool activate = false);
    void check();
    void scrolled();

    QWidget* m_child;
    std::function<void()> m_onImpression;
    NewsVisit* m_visit;
    QPointer<QScrollArea> m_scroll;
    bool m_watched = false;
    bool m_routeActive = false;
    bool m_scheduled = false;
    bool m_done = false;
    bool m_activate = false;
};

} // namespace veltram
