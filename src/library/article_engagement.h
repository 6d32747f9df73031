#pragma once

#include "analytics/usage_analytics.h"
#include "engine/runtime/notifier.h"

#include <QPointer>

namespace veltram {

/// One opening of a material's reading screen: a read is reported at most once in it, and no
/// reading time counts while the material's video is open.
class ArticleVisit {
public:
    /// `article_read` was sent for this visit.
    bool reported = false;
    /// The player sets it while it opens or shows a video of the material.
    engine::ValueNotifier<bool> video{false};
};

/// Reports one playback of a material's hosted video: `video_start` at its first report and
/// `video_complete` once it was watched to the end, while the extended statistics are on. Once
/// they are switched off, or the playback is released, it reports nothing more.
class ArticlePlaybackStats : public QObject {
public:
    ArticlePlaybackStats(UsageAnalytics* analytics, QString id, QObject* parent = nullptr);

    /// The name of the channel the player page reports on: "watch" and 32 hexadecimal digits
    /// from the secure random source, made at the first call.
    const QString& handler();
    /// What the page reported: true once the video was watched to the end.
    void report(bool completed);
    void dispose();

    bool started() const { return m_started; }
    bool closed() const { return m_closed; }

private:
    bool collecting() const;
    void check();

    QPointer<UsageAnalytics> m_analytics;
    QString m_id;
    QString m_handler;
    bool m_started = false;
    bool m_closed = false;
};

} // namespace veltram
