#pragma once

#include "library/article_engagement.h"

#include <QBasicTimer>
#include <QWidget>

#include <chrono>

namespace veltram {

/// Shows the article text unchanged and sends `article_read` once per visit, after ten seconds
/// in a row in which the text fills at least half of its viewport (or of itself, when smaller)
/// while the reading screen is current, the application is in front, no video of the material
/// is open and the extended statistics are on.
class ArticleExposure : public QWidget {
public:
    static constexpr int secondsToRead = 10;

    /// The visit must outlive the component's use; its listeners go with the component.
    /// `tick` is one counted second.
    ArticleExposure(QString id, ArticleVisit& visit, QWidget* child,
                    std::chrono::milliseconds tick = std::chrono::seconds(1),
                    QWidget* parent = nullptr);

    /// The seconds counted so far.
    int count() const { return m_count; }
    /// Whether the timer of the seconds runs.
    bool counting() const { return m_timer.isActive(); }
    /// One second has passed: what the timer does, and what tests do in its place.
    void tick();
    /// The text takes enough of its viewport to count as read.
    bool textVisible() const;

protected:
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool allowed();
    void schedule();
    void follow(UsageAnalytics* analytics);

    QString m_id;
    ArticleVisit& m_visit;
    std::chrono::milliseconds m_tick;
    QBasicTimer m_timer;
    QPointer<UsageAnalytics> m_analytics;
    int m_count = 0;
};

} // namespace veltram
