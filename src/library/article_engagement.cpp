/*
 * Keeps a playback's reports in order, the start before the completion and each at most once, and
 * closes for good when the statistics are found switched off.
 */
#include "library/article_engagement.h"

#include "data/identifiers.h"

namespace veltram {

ArticlePlaybackStats::ArticlePlaybackStats(UsageAnalytics* analytics, QString id, QObject* parent)
    : QObject(parent), m_analytics(analytics), m_id(std::move(id)) {
    if (m_analytics)
        m_analytics->addListener(this, [this] { check(); });
    // Covers statistics that are already off at construction: the playback then begins closed.
    check();
}

const QString& ArticlePlaybackStats::handler() {
    if (m_handler.isEmpty())
        m_handler = QStringLiteral("watch") + newRecordId();
    return m_handler;
}

bool ArticlePlaybackStats::collecting() const {
    return m_analytics && m_analytics->enabled() && m_analytics->extendedEnabled();
}

void ArticlePlaybackStats::check() {
    if (!collecting())
        dispose();
}

void ArticlePlaybackStats::dispose() {
    if (m_closed)
        return;
    m_closed = true;
    if (m_analytics)
        m_analytics->removeListeners(this);
}

void ArticlePlaybackStats::report(bool completed) {
    if (m_closed || !collecting())
        return;
    // A first report that is already `completed` sends both events, the start first.
    if (!m_started) {
        m_started = true;
        m_analytics->videoStart(m_id);
    }
    if (completed) {
        m_analytics->videoComplete(m_id);
        dispose();
    }
}

} // namespace veltram
