/*
 * Works out when a news widget is really in view and reports it. Show, resize, scroll, route and
 * application state changes lead to at most one pending check, which runs after the next frame and
 * measures the widget against the viewport of the scroll area around it. With a visit, the check
 * passes on activity and the reaching of the end; without one, it fires the impression callback a
 * single time. Route changes arrive through a per-navigator observer that other widgets can use
 * too.
 */
#include "news/news_visibility.h"

#include "engine/ui/frame_scheduler.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/navigator.h"

#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <map>

namespace veltram {

using namespace engine;

namespace {

/// Tells the widgets under one navigator when another route comes over theirs or goes. There is
/// one for each navigator, which keeps it; widgets that have gone are forgotten as it goes.
class TopRouteWatch : public NavigatorObserver {
public:
    struct Watcher {
        QPointer<QObject> owner;
        std::function<void()> changed;
    };

    static void watch(Navigator* navigator, QObject* owner, std::function<void()> changed) {
        // Weak entries do not keep an observer alive. Once it has gone, lock() returns null and a
        // new one is made, also for a later navigator at the same address.
        static std::map<const Navigator*, std::weak_ptr<TopRouteWatch>> watches;
        std::shared_ptr<TopRouteWatch> found = watches[navigator].lock();
        if (!found) {
            found = std::make_shared<TopRouteWatch>();
            watches[navigator] = found;
            navigator->addObserver(found);
        }
        std::erase_if(found->m_watchers, [](const Watcher& known) { return !known.owner; });
        found->m_watchers.push_back({owner, std::move(changed)});
    }

    void didChangeTop(Route&, Route*) override {
        std::erase_if(m_watchers, [](const Watcher& known) { return !known.owner; });
        // A watcher's own work may add to the list.
        const std::vector<Watcher> watchers = m_watchers;
        for (const Watcher& watcher : watchers) {
            // Checked again for each watcher, because one called earlier in this loop may have
            // destroyed the owner of a later one.
            if (watcher.owner)
                watcher.changed();
        }
    }

private:
    std::vector<Watcher> m_watchers;
};

} // namespace

void watchTopRoute(Navigator* navigator, QObject* owner, std::function<void()> changed) {
    TopRouteWatch::watch(navigator, owner, std::move(changed));
}

namespace {

/// On screen: a window that another program has the keyboard of is still read. Not yet known
/// counts as on screen.
bool onScreen() {
    const auto state = Lifecycle::instance().state();
    return !state || *state == LifecycleState::resumed || *state == LifecycleState::inactive;
}

} // namespace

NewsVisibility::NewsVisibility(QWidget* child, std::function<void()> onImpression, NewsVisit* visit)
    : m_child(child), m_onImpression(std::move(onImpression)), m_visit(visit) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(child);
    connect(&Lifecycle::instance(), &Lifecycle::stateChanged, this, [this] { update(); });
}

NewsVisibility::~NewsVisibility() {
    // The visit's own destructor reports no time, so the last stretch of reading is handed in
    // here.
    if (m_visit)
        m_visit->pause();
}

bool NewsVisibility::isActive() const {
    // `m_routeActive` starts out false, so nothing counts as active before the first show or
    // parent change has looked for the route.
    return (m_visit || m_onImpression) && m_routeActive && onScreen();
}

bool NewsVisibility::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::ParentChange:
        // The route and the scroll area both depend on the place in the widget tree, so they are
        // looked up again.
        dependenciesChanged();
        break;
    case QEvent::Hide:
        if (m_visit)
            m_visit->pause();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void NewsVisibility::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    schedule();
}

void NewsVisibility::dependenciesChanged() {
    const Route* route = Route::of(this);
    // A widget outside any route counts as uncovered.
    m_routeActive = !route || route->isCurrent();
    // The watcher calls this very method, so without the flag each notification would register one
    // more.
    if (!m_watched) {
        if (Navigator* navigator = Navigator::rootOf(this)) {
            watchTopRoute(navigator, this, [this] { dependenciesChanged(); });
            m_watched = true;
        }
    }
    QScrollArea* scroll = nullptr;
    for (QWidget* above = parentWidget(); above && !scroll; above = above->parentWidget())
        scroll = qobject_cast<QScrollArea*>(above);
    if (scroll != m_scroll) {
        // The old scroll bar would otherwise go on triggering checks after a move to another page.
        if (m_scroll)
            m_scroll->verticalScrollBar()->disconnect(this);
        m_scroll = scroll;
        if (m_scroll && !m_done)
            connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
                    [this] { scrolled(); });
    }
    update();
}

void NewsVisibility::update() {
    if (isActive())
        schedule(true);
    else if (m_visit)
        m_visit->pause();
}

void NewsVisibility::scrolled() {
    if (!isActive())
        return;
    if (m_visit)
        m_visit->active();
    schedule();
}

void NewsVisibility::schedule(bool activate) {
    if (!isActive() || m_done)
        return;
    // Recorded before the early return, so a request is not lost when a check is already pending:
    // a resize followed by update() in the same frame still yields one check that reports
    // activity.
    m_activate = m_activate || activate;
    if (m_scheduled)
        return;
    m_scheduled = true;
    afterNextFrame(this, [this] { check(); });
}

void NewsVisibility::check() {
    // Reset before the early returns, otherwise one check that finds the widget hidden would block
    // all later ones. The conditions are tested again because they may have changed since
    // scheduling.
    m_scheduled = false;
    if (!isActive() || !isVisible())
        return;
    if (std::exchange(m_activate, false) && m_visit)
        m_visit->active();
    if (!m_scroll || width() <= 0 || height() <= 0)
        return;
    QWidget* viewport = m_scroll->viewport();
    // In viewport coordinates, so the top is negative once the widget has been scrolled past the
    // upper edge.
    const QRect own(mapTo(viewport, QPoint(0, 0)), size());
    const QRect view(QPoint(0, 0), viewport->size());
    if (m_visit) {
        // For a text 1000 high in a viewport of 600, the line lies at 900 with the top at 0, out
        // of view. With the top at -500 it lies at 400 and the end is reported. Repeated calls are
        // ignored by the visit.
        const qreal line = own.top() + 0.9 * own.height();
        if (line >= 0 && line <= view.height())
            m_visit->finish();
        return;
    }
    // Uses left plus width because QRect::right() is one less than that, and likewise for the
    // bottom. The horizontal test is needed since the share below measures height only.
    const bool overlaps =
        own.left() + own.width() > view.left() && view.left() + view.width() > own.left()
        && own.top() + own.height() > view.top() && view.top() + view.height() > own.top();
    if (!overlaps)
        return;
    // In a viewport of 600, a child 400 high with its top at 450 shows 150 and misses the required
    // 200; at 400 it shows exactly 200 and counts. A child 2000 high needs 300.
    const int shown = std::min(own.top() + own.height(), view.height()) - std::max(own.top(), 0);
    if (shown >= 0.5 * std::min(view.height(), own.height())) {
        // Set before the callback, so work done there cannot lead to a second report. The callback
        // is not empty here: isActive() requires it when there is no visit.
        m_done = true;
        m_scroll->verticalScrollBar()->disconnect(this);
        m_onImpression();
    }
}

} // namespace veltram
