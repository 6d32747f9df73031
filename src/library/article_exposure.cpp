/*
 * Turns a repeating timer into one report per visit. Show and hide events, lifecycle changes, the
 * visit's video flag and analytics notifications all lead to schedule(), which asks allowed() and
 * starts or stops the timer. Each timer event runs tick(), which asks again and then measures the
 * visible text. The visit is shared by reference, so its `reported` flag ends the counting for
 * good.
 */
#include "library/article_exposure.h"

#include "engine/ui/lifecycle.h"
#include "engine/ui/route.h"
#include "scopes/usage_scope.h"

#include <QAbstractScrollArea>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace veltram {
namespace {

/// The viewport of the nearest scrolling area around the widget.
QWidget* viewportAround(const QWidget* widget) {
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        // A viewport is a child of its scroll area; comparing with viewport() passes over the
        // area's other children.
        if (const auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
            area && area->viewport() == parent)
            return parent;
    }
    return nullptr;
}

} // namespace

ArticleExposure::ArticleExposure(QString id, ArticleVisit& visit, QWidget* child,
                                 std::chrono::milliseconds tick, QWidget* parent)
    : QWidget(parent), m_id(std::move(id)), m_visit(visit), m_tick(tick) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    connect(&engine::Lifecycle::instance(), &engine::Lifecycle::stateChanged, this,
            [this] { schedule(); });
    m_visit.video.addListener(this, [this] { schedule(); });
}

// The count starts again with another analytics object, so seconds are not carried over between
// two of them.
void ArticleExposure::follow(UsageAnalytics* analytics) {
    if (analytics == m_analytics)
        return;
    if (m_analytics)
        m_analytics->removeListeners(this);
    m_analytics = analytics;
    m_count = 0;
    if (m_analytics)
        m_analytics->addListener(this, [this] { schedule(); });
}

// Looks the scope up anew at each call, which is why it is not const. No route counts as current,
// and an unknown lifecycle state as in front.
bool ArticleExposure::allowed() {
    follow(UsageScope::maybeOf(this));
    const engine::Route* route = engine::Route::of(this);
    const bool active = isVisible() && (!route || route->isCurrent());
    const std::optional<engine::LifecycleState> lifecycle = engine::Lifecycle::instance().state();
    return active && !m_visit.reported && !m_visit.video.value() && m_analytics
           && m_analytics->enabled() && m_analytics->extendedEnabled()
           && (!lifecycle || *lifecycle == engine::LifecycleState::resumed);
}

void ArticleExposure::schedule() {
    if (!allowed()) {
        m_timer.stop();
        m_count = 0;
    } else if (!m_timer.isActive()) {
        // A running timer is left alone: restarting it at each notification would keep putting off
        // the next tick.
        m_timer.start(int(m_tick.count()), this);
    }
}

void ArticleExposure::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    schedule();
}

void ArticleExposure::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    schedule();
}

bool ArticleExposure::textVisible() const {
    const QWidget* viewport = viewportAround(this);
    if (width() <= 0 || height() <= 0)
        return false;
    const QRect area = viewport ? viewport->rect() : window()->rect();
    if (area.width() <= 0 || area.height() <= 0)
        return false;
    const QWidget* frame = viewport ? viewport : window();
    const QRect text(mapTo(frame, QPoint(0, 0)), size());
    const QRect overlap = text.intersected(area);
    if (overlap.width() <= 0 || overlap.height() <= 0)
        return false;
    // A text 2000 high in a viewport 600 high needs 300 visible, one 200 high needs 100. Doubling
    // the overlap avoids rounding a half down.
    return overlap.height() * 2 >= std::min(text.height(), area.height());
}

void ArticleExposure::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_timer.timerId())
        tick();
    else
        QWidget::timerEvent(event);
}

void ArticleExposure::tick() {
    if (!allowed()) {
        schedule();
        return;
    }
    if (!textVisible()) {
        // The timer goes on, so the next tick notices when the text is scrolled back.
        m_count = 0;
        return;
    }
    if (++m_count < secondsToRead)
        return;
    // Set before the report, so that a schedule() set off by it finds the visit done.
    m_visit.reported = true;
    m_timer.stop();
    m_analytics->articleRead(m_id);
}

} // namespace veltram
