#pragma once

// The pieces of the achievements page: the grid its cards stand in and the records view.

#include "day/achievement_book.h"

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>

namespace veltram {

/// A bar 8 pixels high with rounded ends, filled to a goal's share.
class GoalProgressBar : public QWidget {
    Q_OBJECT

public:
    GoalProgressBar(qreal share, QColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_share;
    QColor m_color;
};

/// Cards 14 pixels apart, two to a row from 720 pixels on (at the default text size).
QWidget* achievementGrid(const QList<QWidget*>& cards);

/// The records of a book, newest first, or the best working set of every exercise, twelve cards
/// at a time and filtered by a search. Each card opens the exercise's charts or a new goal for it.
class AchievementRecords : public engine::Column {
    Q_OBJECT

public:
    using ToGoal = std::function<Task<>(WorkoutExercise exercise)>;

    AchievementRecords(std::shared_ptr<const AchievementBook> book, ToGoal toGoal);

private:
    bool bestMode() const { return m_best || m_book->records().isEmpty(); }
    bool matches(const WorkoutExercise& exercise) const;
    void rebuild();
    void rebuildList();
    QWidget* card(const WorkoutExercise& exercise, Instant date, const QString& subtitle,
                  const QString& value);

    std::shared_ptr<const AchievementBook> m_book;
    ToGoal m_toGoal;
    int m_shown = 12;
    QString m_query;
    bool m_best = false;
    engine::Column* m_list = nullptr;
};

} // namespace veltram
