#pragma once

// The pieces of the achievements page: the grid its cards stand in and the records view.

#include "day/achievement_book.h"

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>

namespace veltram::engine {
class LazyList;
class Text;
} // namespace veltram::engine

namespace veltram {

/// A bar 8 pixels high with rounded ends, filled to a goal's share.
QWidget* goalProgressBar(qreal share, const QColor& color);

/// Cards 14 pixels apart, two to a row from 720 pixels on (at the default text size).
QWidget* achievementGrid(const QList<QWidget*>& cards);

/// What the user made of the records view: the search, the mode chosen and how many entries
/// show, a page at least.
struct AchievementRecordsState {
    QString query;
    bool best = false;
    int shown = 0;
};

/// The records of a book, newest first, or the best working set of every exercise, twelve cards
/// at a time and filtered by a search. Each card opens the exercise's charts or a new goal for it.
class AchievementRecords : public engine::Column {
    Q_OBJECT

public:
    using ToGoal = std::function<Task<>(WorkoutExercise exercise)>;

    using State = AchievementRecordsState;

    AchievementRecords(std::shared_ptr<const AchievementBook> book, ToGoal toGoal,
                       State state = {});

    State state() const { return {m_query, m_best, m_shown}; }
    /// What tells the listed entry at `entry` apart in the book of a later load: its exercise,
    /// and in the history mode the workout of the change too.
    QString keyOf(qsizetype entry) const;
    /// The keys of the entries shown, in order.
    QStringList shownKeys() const;
    /// Where each of `keys` is listed now, or -1 where none is.
    QList<qsizetype> placesOf(const QStringList& keys) const;
    /// Shows the first `count` listed entries at least, by pages of twelve.
    void showAtLeast(qsizetype count);
    /// The cards built, with the places of their entries, in reading order.
    std::vector<std::pair<qsizetype, QWidget*>> builtCards() const;
    /// The card of the entry shown at `entry`, built and brought into view once the list is laid
    /// out; null before.
    QWidget* cardAt(qsizetype entry);
    /// The search field, to give the focus back to.
    QWidget* search() const { return m_search; }

    /// Takes over the whole book counted with the very figures drawn, which a book taken from
    /// what was kept has, and opens what needs its workouts.
    void complete(std::shared_ptr<const AchievementBook> book);

private:
    bool bestMode() const { return m_best || m_book->records().isEmpty(); }
    bool matches(const WorkoutExercise& exercise) const;
    void rebuild();
    /// Finds the entries that match the search again and shows the first of them.
    void rebuildList();
    /// The cards that make row `row` of the list at the current number of columns.
    QList<QWidget*> cardsOf(int row);
    QString nameOf(int entry) const;
    int rowCount() const;
    void showRows();
    QWidget* card(const WorkoutExercise& exercise, Instant date, const QString& subtitle,
                  const QString& value);

    std::shared_ptr<const AchievementBook> m_book;
    ToGoal m_toGoal;
    int m_shown = 12;
    QString m_query;
    bool m_best = false;
    engine::Column* m_list = nullptr;
    /// Rows of `m_columns` cards, made only near the view: years of workouts make many records.
    engine::LazyList* m_rows = nullptr;
    engine::Text* m_none = nullptr;
    QWidget* m_search = nullptr;
    QWidget* m_more = nullptr;
    /// What matches the search: places in the records, or in the histories in the best mode.
    QList<qsizetype> m_matched;
    int m_columns = 1;
};

} // namespace veltram
