#pragma once

// What the athlete has achieved up to one calendar day, worked out in memory from the finished
// workouts and the sport goals: the workouts that count, each exercise's history, the record
// improvements, the goals' progress and the awards. Nothing of it is stored but the figures that
// the achievements page keeps to draw before it has counted again (`kept_achievements.h`).

#include "day/sport_goal.h"
#include "workouts/workout_statistics.h"

#include <map>
#include <memory>
#include <optional>
#include <span>

namespace veltram {

/// One improvement of a personal record in one workout.
struct RecordChange {
    /// The start of the workout.
    Instant date;
    ExerciseRecord record;

    /// What kind of record improved: "Общий вес на 8 повт", "Тоннаж за занятие", …
    QString description() const;
};

/// An award: earned at a moment, or still open.
struct Milestone {
    QString name;
    QString detail;
    std::optional<Instant> earned;
};

/// The best working set of an exercise and the start of its workout.
struct TopSet {
    Instant date;
    WorkoutSet set;
};

/// Where the record changes of one exercise's history stand after the performances counted so
/// far: the bests they set, group of equal starts by group.
struct RecordCount {
    /// Weights are compared exactly.
    std::map<WorkoutRepKey, double> bestKg;
    std::map<WorkoutLoadKey, qint64> bestReps;
    double bestTonnage = 0;
    /// Every performance so far gave its tonnage in full.
    bool complete = true;
    /// No performance was counted yet: the first group sets no record.
    bool first = true;

    /// The changes of `performances` of `exercise` (the history's own, as its oldest performance
    /// has it), which all start after those counted, oldest first.
    QList<RecordChange> count(const WorkoutExercise& exercise,
                              std::span<const ExercisePerformance> performances);
};

/// What a book counted, without the workouts it counted them of: enough to draw the
/// achievements page again for the same day and goals before years of workouts are read anew.
struct KeptAchievements {
    Instant day;
    /// The first start after the day among the workouts that would count but for their day:
    /// the figures hold for every later day before it.
    std::optional<Instant> nextStart;
    bool partial = false;
    qsizetype sessions = 0;
    /// The starts of the workouts the awards name, by their place, oldest first.
    std::map<qsizetype, Instant> starts;
    /// Of each exercise history, in the book's order: its exercise and its best working set.
    QList<std::pair<WorkoutExercise, TopSet>> bests;
    QList<RecordChange> records;
    QList<GoalProgress> progress;
    /// The start of the last workout that counted; none when none did.
    std::optional<Instant> lastStart;
    /// Of each history, in the order of `bests`, where its record changes stand: enough to count
    /// on over workouts that all start later. None when the book is partial.
    std::optional<QList<RecordCount>> counts;
};

class AchievementBook {
public:
    /// `date` is any moment of the day; `workouts` come in any order, open ones among them.
    /// What `counted` counted of the workouts is taken over when they are the very same ones
    /// (the same values, as a journal that decoded nothing new gives them again) and it is as
    /// partial: the goals are measured again all the same. When the workouts that count begin
    /// with the very ones `counted` counted and the others all started after them, as when
    /// workouts were added since, the histories and records go on from where it left them.
    AchievementBook(Instant date, const QList<SportGoal>& goals, bool partial,
                    const QList<WorkoutSession>& workouts,
                    const AchievementBook* counted = nullptr);

    /// The book that `kept` was taken of, drawn through the local day of `date` for `goals`:
    /// none unless that day is the kept one, or a later one before any workout that was left out
    /// for its day, and every goal started by the day was measured in it as it stands now. It
    /// holds no workouts (`whole` is false).
    static std::optional<AchievementBook> fromKept(const KeptAchievements& kept, Instant date,
                                                   const QList<SportGoal>& goals);
    /// The book that `kept` was taken of, drawn as `fromKept` does, gone on over `added`, the
    /// workouts of the files written since (in any order, so none is a copy of one counted):
    /// none unless `kept` holds the counts of a book that was not partial and every workout of
    /// `added` that counts started after those it counted, at a start of its own.
    static std::optional<AchievementBook> goneOn(const KeptAchievements& kept, Instant date,
                                                 const QList<SportGoal>& goals,
                                                 const QList<WorkoutSession>& added);
    KeptAchievements kept() const;

    /// Whether the book holds the workouts it counted, as one counted over them does; one taken
    /// from what was kept holds only its figures.
    bool whole() const { return m_whole; }
    /// The number of `sessions`, also of a book that holds none.
    qsizetype sessionCount() const { return m_sessionCount; }
    /// The best working set of the history at that place in `histories`.
    TopSet best(qsizetype history) const;

    /// Local midnight of the book's day.
    Instant day() const { return m_day; }
    bool partial() const { return m_partial; }
    /// The finished workouts up to the day with a working set, oldest first; none unless `whole`.
    const QList<WorkoutSession>& sessions() const { return m_sessions; }
    const QList<ExerciseHistory>& histories() const { return m_histories; }
    /// Newest first; empty when the history is partial.
    const QList<RecordChange>& records() const { return m_records; }
    /// The goals started by the day, by due date.
    const QList<GoalProgress>& progress() const { return m_progress; }

    /// The record changes of the moment's local day.
    int recordsOn(Instant date) const;
    /// The goals not reached yet whose last day is not over.
    QList<GoalProgress> upcoming() const;
    QList<Milestone> milestones() const;

    static TopSet topWorkingSet(const ExerciseHistory& history);

private:
    AchievementBook() = default;
    std::optional<Instant> startOf(qsizetype index) const;
    /// Whether the sessions are those of `counted`, whole and not partial as this one, and then
    /// later ones alone.
    bool extends(const AchievementBook& counted) const;
    /// The histories and records of `counted` and of `later`, which all started after its
    /// sessions; the best sets too when `counted` holds no workouts.
    void countOn(const AchievementBook& counted, const QList<WorkoutSession>& later);

    Instant m_day;
    bool m_partial = false;
    bool m_whole = true;
    qsizetype m_sessionCount = 0;
    std::optional<Instant> m_nextStart;
    /// Of a book taken from what was kept: what `sessions` would give of the awards' workouts,
    /// and the best sets of the histories, which hold no performances.
    std::map<qsizetype, Instant> m_starts;
    QList<TopSet> m_bests;
    std::optional<Instant> m_lastStart;
    /// The workouts as they were given, so that a book of the very same ones takes over which
    /// of them count.
    QList<WorkoutSession> m_given;
    QList<WorkoutSession> m_sessions;
    QList<ExerciseHistory> m_histories;
    /// Of each history, where its record changes stand after its last performance; none when
    /// the book is partial or was taken from what was kept without them.
    QList<RecordCount> m_counts;
    QList<RecordChange> m_records;
    QList<GoalProgress> m_progress;
};

/// The book of `workouts` up to `date`, taking over what the last book counted by this function
/// under the same record `scope` counted of the very same workouts, whichever page asked for it:
/// a page opened again over the workouts a journal gives again unchanged counts nothing of years
/// of records anew. Call it on a worker; the book is let go of on one too.
std::shared_ptr<const AchievementBook>
countAchievements(Instant date, const QList<SportGoal>& goals, bool partial,
                  const QList<WorkoutSession>& workouts, const QString& scope);

/// The progress of one goal over finished workouts, oldest first.
GoalProgress measureGoal(const SportGoal& goal, const QList<WorkoutSession>& workouts);
/// `progress` measured on over finished workouts, oldest first, that all started after those it
/// was measured over.
void measureOn(GoalProgress& progress, const QList<WorkoutSession>& workouts);

/// The record changes of one exercise's history, oldest first: at most one per workout.
QList<RecordChange> recordChanges(const ExerciseHistory& history);

} // namespace veltram
