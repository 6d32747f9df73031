/*
 * Counts personal records, goal progress and award milestones from finished workouts. A full count
 * orders the workouts by start, splits them into histories of exercises and runs one `RecordCount`
 * over each, while goals are measured on the ordered workouts directly. Much of the rest avoids
 * that work: a new book takes over the results of the previous one when the workouts are the same
 * copies, or counts only those added after it. A book can also be restored from a kept summary,
 * which has best sets and counters but no workouts or performances, and be carried on from there.
 * The order by start is what all of these paths rely on.
 */
#include "day/achievement_book.h"

#include "data/calendar_dates.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "workouts/workout_format.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <span>

namespace veltram {
namespace {

/// The same values in the same order: copies of the very records, not equal ones.
bool sameValues(const QList<WorkoutSession>& a, const QList<WorkoutSession>& b) {
    // One list shared by both holds the same values without a look at each.
    if (a.constData() == b.constData() && a.size() == b.size())
        return true;
    // Two pointers of which neither is ordered before the other share one owner. A record loaded
    // anew has another owner even when its contents are equal, so the worst outcome is a needless
    // count, not a stale result.
    const std::owner_less<std::weak_ptr<const void>> before;
    return std::ranges::equal(a, b, [&](const WorkoutSession& x, const WorkoutSession& y) {
        return !before(x.identity(), y.identity()) && !before(y.identity(), x.identity());
    });
}

/// Whether the workout's exercise counts for the goal's exercise: the same exercise, and on the
/// goal's machine when it names one.
bool matches(const WorkoutExercise& goal, const WorkoutExercise& done) {
    return goal.baseKey() == done.baseKey() && (!goal.machine() || goal.key() == done.key());
}

// The set of one performance that beats an earlier best by the most so far, with the best it
// beats. A null `set` means that none did. The pointer refers into the performance, so the set is
// copied when a change is made of it.
struct Candidate {
    const WorkoutSet* set = nullptr;
    double best = 0;
};

} // namespace

QString RecordChange::description() const {
    const ExerciseRecord& r = record;
    const LoadKind kind = r.exercise.kind();
    QString text;
    switch (r.metric) {
    // A volume record carries no set, so this case returns before anything reads `r.set`; the
    // weight and reps cases dereference it unchecked.
    case WorkoutMetric::volume:
        return "Тоннаж за занятие";
    case WorkoutMetric::weight:
        text = loadPhrase(kind) + " на " + QString::number(r.set->reps()) + " повт";
        break;
    case WorkoutMetric::reps:
        text = kind == LoadKind::bodyweight && r.set->kg() == 0
                   ? QString("Повторы со своим весом")
                   : "Повторы · " + loadPhrase(kind).toLower() + " " + workoutNumber(r.set->kg())
                         + " кг";
        break;
    // `RecordCount::count` makes changes of weight, reps and volume only, so an estimate here
    // means that the record came from elsewhere.
    case WorkoutMetric::oneRepMax:
        throw StateError("Оценки не входят в рекорды");
    }
    if (r.set && isPerSide(*r.set))
        text += " · сумма сторон";
    return text;
}

GoalProgress measureGoal(const SportGoal& goal, const QList<WorkoutSession>& workouts) {
    GoalProgress progress{.goal = goal};
    measureOn(progress, workouts);
    return progress;
}

// Adds to the progress already there, so a measured goal can be carried on with later workouts
// alone. Passing a workout twice would count its attendance and tonnage twice. The workouts must
// be in ascending order of start.
void measureOn(GoalProgress& progress, const QList<WorkoutSession>& workouts) {
    const SportGoal& goal = progress.goal;
    const Instant start = goal.startsAt();
    const Instant end = goal.endsAt();
    for (const WorkoutSession& workout : workouts) {
        if (workout.startedAt() < start)
            continue;
        // The goal's period includes its start and excludes its end. Leaving the loop here is
        // right only because every later workout starts no earlier than this one.
        if (workout.startedAt() >= end)
            break;
        switch (goal.metric()) {
        case SportMetric::attendance:
            progress.value += 1;
            break;
        case SportMetric::weight:
        case SportMetric::reps:
            for (const WorkoutExercise& exercise : workout.exercises()) {
                if (!matches(*goal.exercise(), exercise))
                    continue;
                for (const WorkoutSet& set : exercise.workingSets()) {
                    // The minimum limits the other quantity: a weight goal with a minimum of 5
                    // passes over 100 kg for 3 reps and takes 90 kg for 5, while a reps goal
                    // compares the minimum with the kilograms.
                    if (goal.metric() == SportMetric::weight) {
                        if (static_cast<double>(set.reps()) >= goal.minimum())
                            progress.value = std::max(progress.value, set.kg());
                    } else if (set.kg() >= goal.minimum()) {
                        progress.value = std::max(progress.value, static_cast<double>(set.reps()));
                    }
                }
            }
            break;
        case SportMetric::volume:
            for (const WorkoutExercise& exercise : workout.exercises())
                for (const WorkoutSet& set : exercise.workingSets()) {
                    // Without the body weight the tonnage of such a set is unknown. It adds
                    // nothing, and the flag tells the reader that the sum is incomplete.
                    if (exercise.kind() == LoadKind::bodyweight && !set.bodyWeightKg()) {
                        progress.skippedSets = true;
                        continue;
                    }
                    progress.value += set.tonnage(exercise.kind());
                }
            // Sums of fractional sets miss a round target by a rounding error only.
            if (std::abs(progress.value - goal.target()) < 1e-8)
                progress.value = goal.target();
            break;
        }
        // Set once, at the first workout that brings the value to the target; the value itself
        // goes on growing after that.
        if (!progress.reachedOn && progress.value >= goal.target())
            progress.reachedOn = workout.startedAt();
    }
}

// Compares performances with the bests held in this object and then adds them to those bests, so a
// later call continues where the last one stopped. The performances must be ordered by start, and
// must start after those of earlier calls, or a set would be measured against bests from its own
// future.
QList<RecordChange> RecordCount::count(const WorkoutExercise& exercise,
                                       std::span<const ExercisePerformance> performances) {
    QList<RecordChange> changes;
    const LoadKind kind = exercise.kind();
    const auto size = qsizetype(performances.size());
    // Performances with the same start form one group and do not compete with each other. With a
    // best of 100 kg under some key, two simultaneous performances of 105 and 110 kg both become
    // changes with a previous best of 100, and only then does the best become 110.
    for (qsizetype begin = 0; begin < size;) {
        qsizetype end = begin + 1;
        while (end < size
               && performances[end].session.startedAt() == performances[begin].session.startedAt())
            ++end;
        // Bests of the earlier groups only; weights are compared exactly.
        double groupTonnage = bestTonnage;
        bool groupComplete = true;
        for (qsizetype i = begin; i < end; ++i) {
            const ExercisePerformance& performance = performances[i];
            Candidate weight;
            Candidate reps;
            double tonnage = 0;
            bool everyBodyWeight = true;
            for (const WorkoutSet& set : performance.sets) {
                // A key not met before has nothing to beat, so it yields no record and only sets a
                // best for later groups. The strict comparison keeps the first of equal sets.
                if (const auto found = bestKg.find(repKey(set));
                    found != bestKg.end() && set.kg() > found->second
                    && (!weight.set || set.kg() > weight.set->kg()))
                    weight = {&set, found->second};
                if (const auto found = bestReps.find(loadKey(set));
                    found != bestReps.end() && set.reps() > found->second
                    && (!reps.set || set.reps() > reps.set->reps()))
                    reps = {&set, static_cast<double>(found->second)};
                tonnage += set.tonnage(kind);
                everyBodyWeight = everyBodyWeight && set.bodyWeightKg().has_value();
            }
            // `complete` still describes the earlier groups here. Once a bodyweight set without a
            // body weight has been counted, the best tonnage may be too low, so no later
            // performance can claim a volume record.
            const bool performanceComplete =
                complete && (kind != LoadKind::bodyweight || everyBodyWeight);
            groupComplete = groupComplete && performanceComplete;
            groupTonnage = std::max(groupTonnage, tonnage);
            // The first group is only a baseline. The skip comes after the tonnage and
            // completeness have been gathered, because the next groups are compared with them.
            if (first)
                continue;
            const Instant date = performance.session.startedAt();
            // A performance gives at most one change: a heavier weight goes before more reps, and
            // tonnage is looked at only when neither improved. The margin on tonnage keeps
            // rounding errors of the sum from passing for a record.
            if (weight.set) {
                changes.push_back({date,
                                   {.exercise = exercise,
                                    .metric = WorkoutMetric::weight,
                                    .previousBest = weight.best,
                                    .set = *weight.set,
                                    .value = weight.set->kg()}});
            } else if (reps.set) {
                changes.push_back({date,
                                   {.exercise = exercise,
                                    .metric = WorkoutMetric::reps,
                                    .previousBest = reps.best,
                                    .set = *reps.set,
                                    .value = static_cast<double>(reps.set->reps())}});
            } else if (performanceComplete && tonnage - bestTonnage > 1e-6) {
                changes.push_back({date,
                                   {.exercise = exercise,
                                    .metric = WorkoutMetric::volume,
                                    .previousBest = bestTonnage,
                                    .value = tonnage}});
            }
        }
        // The bests move only after the whole group has been compared; doing it inside the loop
        // above would make the result depend on the order of simultaneous performances.
        bestTonnage = groupTonnage;
        complete = complete && groupComplete;
        for (qsizetype i = begin; i < end; ++i)
            for (const WorkoutSet& set : performances[i].sets) {
                // Indexing creates a missing entry as zero, so even a set with 0 kg leaves a key
                // that a later set can beat.
                double& kg = bestKg[repKey(set)];
                kg = std::max(kg, set.kg());
                qint64& count = bestReps[loadKey(set)];
                count = std::max(count, set.reps());
            }
        first = false;
        begin = end;
    }
    return changes;
}

QList<RecordChange> recordChanges(const ExerciseHistory& history) {
    RecordCount count;
    return count.count(history.exercise, history.performances);
}

namespace {

/// The last book `countAchievements` counted, whichever page asked for it.
struct LastBook {
    QMutex guard;
    std::shared_ptr<const AchievementBook> book;
    /// The record scope it was counted under: another account's page never takes it over.
    QString scope;
};

LastBook& lastBook() {
    // Never destroyed: a book is freed on a worker, and none is left at the process's end.
    static auto* last = new LastBook;
    return *last;
}

} // namespace

std::shared_ptr<const AchievementBook>
countAchievements(Instant date, const QList<SportGoal>& goals, bool partial,
                  const QList<WorkoutSession>& workouts, const QString& scope) {
    LastBook& last = lastBook();
    std::shared_ptr<const AchievementBook> counted;
    {
        // The lock covers only the copying of the pointer. The count itself runs unlocked, and
        // `counted` keeps the previous book alive meanwhile even if another thread replaces it.
        // When two counts overlap, the one that finishes last stays in the slot.
        const QMutexLocker locked(&last.guard);
        if (last.scope == scope)
            counted = last.book;
    }
    // The book counted over the whole history is let go of on a worker: the page that drops it
    // for the next load would otherwise free years of records between two frames.
    std::shared_ptr<const AchievementBook> book =
        engine::freedOnWorker(AchievementBook(date, goals, partial, workouts, counted.get()));
    const QMutexLocker locked(&last.guard);
    last.book = book;
    last.scope = scope;
    return book;
}

// `counted` may be null and is only read during construction. What can be taken over is decided in
// two steps, first the choice of workouts and then the records, since a new day or a changed list
// may still leave the same workouts to count.
AchievementBook::AchievementBook(Instant date, const QList<SportGoal>& goals, bool partial,
                                 const QList<WorkoutSession>& workouts,
                                 const AchievementBook* counted)
    : m_day(sportDay(date)), m_partial(partial), m_given(workouts) {
    if (counted && counted->m_day == m_day && sameValues(counted->m_given, workouts)) {
        // The very same workouts up to the same day: the same ones count, in the same order.
        m_sessions = counted->m_sessions;
        m_nextStart = counted->m_nextStart;
    } else {
        const Instant next = localMidnight(m_day.localDate().addDays(1));
        // The last copy of a workout wins.
        QHash<QString, qsizetype> byId;
        for (const WorkoutSession& workout : workouts) {
            if (!workout.finishedAt() || !workout.hasWorkingSets())
                continue;
            // Workouts after the sport day are left out, but the earliest start among them is
            // remembered: it tells `fromKept` until when the summary of this book holds.
            if (workout.startedAt() >= next) {
                if (!m_nextStart || workout.startedAt() < *m_nextStart)
                    m_nextStart = workout.startedAt();
                continue;
            }
            if (const auto found = byId.constFind(workout.id()); found != byId.cend()) {
                m_sessions[*found] = workout;
            } else {
                byId.emplace(workout.id(), m_sessions.size());
                m_sessions.push_back(workout);
            }
        }
        // Stability matters for workouts with the same start, which keep the order in which they
        // were given.
        std::ranges::stable_sort(m_sessions, {}, &WorkoutSession::startedAt);
    }
    // After a takeover above both lists share their storage, so this comparison ends at once. The
    // partial flag has to agree as well, because a partial book has histories but neither records
    // nor counters.
    if (counted && counted->m_partial == partial && sameValues(counted->m_sessions, m_sessions)) {
        m_histories = counted->m_histories;
        m_records = counted->m_records;
        m_counts = counted->m_counts;
    } else if (counted && extends(*counted)) {
        countOn(*counted, m_sessions.sliced(counted->m_sessions.size()));
    } else {
        m_histories = exerciseHistories(m_sessions);
        if (!partial) {
            m_counts.reserve(m_histories.size());
            for (const ExerciseHistory& history : m_histories) {
                RecordCount& count = m_counts.emplace_back();
                m_records.append(count.count(history.exercise, history.performances));
            }
            // The records are newest first from here on; `recordsOn` searches them by that order,
            // and `milestones` takes the last one as the oldest.
            std::ranges::stable_sort(m_records, std::ranges::greater(), &RecordChange::date);
        }
    }
    m_sessionCount = m_sessions.size();
    for (const SportGoal& goal : goals)
        if (goal.startsAt() <= m_day)
            m_progress.push_back(measureGoal(goal, m_sessions));
    m_progress =
        sortedByDue(m_progress, [](const GoalProgress& progress) { return progress.goal.due(); });
}

// Whether the counted workouts are an unchanged beginning of these, so that only the rest needs
// counting. The first new workout must start strictly later: one with the same start as the last
// counted belongs to its group, which is already merged into the bests. The size checks come
// before the element accesses that they guard.
bool AchievementBook::extends(const AchievementBook& counted) const {
    const qsizetype before = counted.m_sessions.size();
    // The counts of every history stand as they were after its last performance.
    return counted.m_whole && !m_partial && !counted.m_partial
           && counted.m_counts.size() == counted.m_histories.size() && before > 0
           && m_sessions.size() > before
           && m_sessions[before].startedAt() > counted.m_sessions.last().startedAt()
           && sameValues(m_sessions.first(before), counted.m_sessions);
}

// Appends to this book's histories, counters, bests and records, which must therefore be empty.
// Everything in `later` must start after the workouts of `counted`, which is read and left as it
// is.
void AchievementBook::countOn(const AchievementBook& counted, const QList<WorkoutSession>& later) {
    QList<ExerciseHistory> histories = counted.m_histories;
    QList<RecordCount> counts = counted.m_counts;
    // A book of what was kept holds the best sets instead of the performances.
    const bool whole = counted.m_whole;
    QList<TopSet> bests = counted.m_bests;
    // The lists of histories, counters, bests and changes run parallel by index, and a new
    // exercise has to extend them together. `bests` takes part only when the book is not whole.
    QList<QList<RecordChange>> changes(histories.size());
    QHash<QString, qsizetype> byKey;
    for (qsizetype at = 0; at < histories.size(); ++at)
        byKey.emplace(histories[at].exercise.key(), at);
    for (const ExerciseHistory& added : exerciseHistories(later)) {
        const QString key = added.exercise.key();
        auto found = byKey.constFind(key);
        if (found == byKey.cend()) {
            // First done now: as its oldest performance has it.
            found = byKey.emplace(key, histories.size());
            histories.push_back({added.exercise, {}});
            counts.emplace_back();
            changes.emplace_back();
            if (!whole)
                bests.push_back(topWorkingSet(added));
        } else if (!whole) {
            // A later set takes the place of the best only when it is better.
            const TopSet top = topWorkingSet(added);
            TopSet& best = bests[*found];
            if (top.set.kg() > best.set.kg()
                || (top.set.kg() == best.set.kg() && top.set.reps() > best.set.reps()))
                best = top;
        }
        // The reference is taken after the insertion above, which may have moved the list's
        // storage.
        ExerciseHistory& history = histories[*found];
        if (whole) {
            history.performances.append(added.performances);
            history.performances.squeeze();
        }
        // Only the added performances are passed, as the counter already holds the bests of the
        // earlier ones.
        changes[*found] = counts[*found].count(history.exercise, added.performances);
    }
    // In the order of a count of them all: by name, and of one name the exercise done first,
    // which an earlier workout's is.
    QList<QString> names;
    names.reserve(histories.size());
    for (const ExerciseHistory& history : histories)
        names.push_back(history.exercise.displayName().toLower());
    std::vector<qsizetype> order(size_t(histories.size()));
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [&](qsizetype a, qsizetype b) { return names[a] < names[b]; });
    for (const qsizetype at : order) {
        m_histories.push_back(std::move(histories[at]));
        m_counts.push_back(std::move(counts[at]));
        if (!whole)
            m_bests.push_back(bests[at]);
        m_records.append(changes[at]);
    }
    // Every change of the workouts added is newer than those counted before them.
    std::ranges::stable_sort(m_records, std::ranges::greater(), &RecordChange::date);
    // The older records are in order already, so sorting the new ones and putting these behind
    // them keeps the whole list newest first.
    m_records.append(counted.m_records);
}

namespace {

/// The places of the workouts that the awards name: the first, then the tenth, the 25th and on.
constexpr qsizetype awardCounts[] = {10, 25, 50, 100, 250, 500, 1000};

bool sameGoal(const SportGoal& a, const SportGoal& b) {
    return a.toJson() == b.toJson();
}

} // namespace

// Restores a book without workouts: its histories have no performances, and best sets and award
// dates come from the summary. An empty result means that a full count is needed. For a summary of
// Monday whose next start is Wednesday at 9:00, Tuesday is still accepted and Wednesday is not.
std::optional<AchievementBook> AchievementBook::fromKept(const KeptAchievements& kept, Instant date,
                                                         const QList<SportGoal>& goals) {
    const Instant day = sportDay(date);
    // A later day counts the same workouts until the first one left out for its day starts.
    if (day < kept.day
        || (day > kept.day && kept.nextStart
            && *kept.nextStart < localMidnight(day.localDate().addDays(1))))
        return std::nullopt;
    AchievementBook book;
    book.m_day = day;
    book.m_nextStart = kept.nextStart;
    book.m_partial = kept.partial;
    book.m_whole = false;
    book.m_sessionCount = kept.sessions;
    book.m_starts = kept.starts;
    book.m_records = kept.records;
    book.m_lastStart = kept.lastStart;
    // Counters and best sets are matched by index, so counters of another length are left out as a
    // whole.
    if (kept.counts && kept.counts->size() == kept.bests.size())
        book.m_counts = *kept.counts;
    for (const auto& [exercise, best] : kept.bests) {
        book.m_histories.push_back({.exercise = exercise});
        book.m_bests.push_back(best);
    }
    // Each goal as it stands must have been measured, and no other: a goal changed since
    // counts anew.
    qsizetype started = 0;
    // Each started goal must be found among the kept ones, and the count of started goals must
    // equal theirs. The first check catches a new or edited goal, or one that has started since;
    // the second catches a removed one.
    for (const SportGoal& goal : goals) {
        if (goal.startsAt() > day)
            continue;
        ++started;
        const auto measured =
            std::ranges::find_if(kept.progress, [&](const GoalProgress& progress) {
                return sameGoal(progress.goal, goal);
            });
        if (measured == kept.progress.end())
            return std::nullopt;
        book.m_progress.push_back(*measured);
    }
    if (started != kept.progress.size())
        return std::nullopt;
    book.m_progress = sortedByDue(book.m_progress,
                                  [](const GoalProgress& progress) { return progress.goal.due(); });
    return book;
}

// Carries a kept summary on with the workouts added to it, or gives nothing when only a count of
// the whole history would be exact. That needs a full set of counters and a last start that is
// present exactly when some workouts were counted.
std::optional<AchievementBook> AchievementBook::goneOn(const KeptAchievements& kept, Instant date,
                                                       const QList<SportGoal>& goals,
                                                       const QList<WorkoutSession>& added) {
    std::optional<AchievementBook> counted = fromKept(kept, date, goals);
    if (!counted || counted->m_partial || !kept.counts
        || counted->m_counts.size() != counted->m_histories.size()
        || (kept.sessions > 0) != kept.lastStart.has_value())
        return std::nullopt;
    // Two copies are needed: `counted` stays as the source for `countOn` while the lists of `book`
    // are cleared and filled again.
    AchievementBook book = *counted;
    const Instant next = localMidnight(book.m_day.localDate().addDays(1));
    // As the book picks them out of all of the workouts.
    QHash<QString, qsizetype> byId;
    QList<WorkoutSession> later;
    for (const WorkoutSession& workout : added) {
        if (!workout.finishedAt() || !workout.hasWorkingSets())
            continue;
        if (workout.startedAt() >= next) {
            if (!book.m_nextStart || workout.startedAt() < *book.m_nextStart)
                book.m_nextStart = workout.startedAt();
            continue;
        }
        // One that started among those counted, or with one of them, is counted with them all.
        if (kept.lastStart && workout.startedAt() <= *kept.lastStart)
            return std::nullopt;
        if (const auto found = byId.constFind(workout.id()); found != byId.cend()) {
            later[*found] = workout;
        } else {
            byId.emplace(workout.id(), later.size());
            later.push_back(workout);
        }
    }
    std::ranges::stable_sort(later, {}, &WorkoutSession::startedAt);
    // Of two with the same start, the order the journal gives them in decides which is whose.
    for (qsizetype at = 1; at < later.size(); ++at)
        if (later[at].startedAt() == later[at - 1].startedAt())
            return std::nullopt;
    if (later.isEmpty())
        return book;
    book.m_histories.clear();
    book.m_counts.clear();
    book.m_bests.clear();
    book.m_records.clear();
    book.countOn(*counted, later);
    // Places are counted from zero. With 8 workouts counted and 2 added, the places are 8 and 9,
    // and the second is stored under 9 because it is the tenth workout. The total may grow only
    // after this loop, which uses it as the offset.
    for (qsizetype at = 0; at < later.size(); ++at) {
        const qsizetype place = book.m_sessionCount + at;
        if (place == 0 || std::ranges::find(awardCounts, place + 1) != std::end(awardCounts))
            book.m_starts.emplace(place, later[at].startedAt());
    }
    book.m_sessionCount += later.size();
    book.m_lastStart = later.last().startedAt();
    // The kept progress covers the earlier workouts, so measuring the added ones alone brings it
    // up to date without counting any twice.
    for (GoalProgress& progress : book.m_progress)
        measureOn(progress, later);
    return book;
}

// The summary that `fromKept` and `goneOn` read. It replaces the workouts with the starts that the
// milestones name and the performances with one best set for each exercise, and it can be taken
// from a restored book too.
KeptAchievements AchievementBook::kept() const {
    KeptAchievements kept{.day = m_day,
                          .nextStart = m_nextStart,
                          .partial = m_partial,
                          .sessions = m_sessionCount,
                          .records = m_records,
                          .progress = m_progress,
                          .lastStart = !m_whole ? m_lastStart
                                       : m_sessions.isEmpty()
                                           ? std::nullopt
                                           : std::optional(m_sessions.last().startedAt())};
    if (!m_partial && m_counts.size() == m_histories.size())
        kept.counts = m_counts;
    if (const std::optional<Instant> first = startOf(0))
        kept.starts.emplace(0, *first);
    for (const qsizetype count : awardCounts)
        if (const std::optional<Instant> start = startOf(count - 1))
            kept.starts.emplace(count - 1, *start);
    for (qsizetype index = 0; index < m_histories.size(); ++index)
        kept.bests.push_back({m_histories[index].exercise, best(index)});
    return kept;
}

TopSet AchievementBook::best(qsizetype history) const {
    if (!m_whole)
        return m_bests.at(history);
    return topWorkingSet(m_histories.at(history));
}

// A restored book knows only the starts kept for the awards, so for it an empty result does not
// prove that there are fewer workouts.
std::optional<Instant> AchievementBook::startOf(qsizetype index) const {
    if (!m_whole) {
        const auto found = m_starts.find(index);
        return found != m_starts.end() ? std::optional(found->second) : std::nullopt;
    }
    if (index < m_sessions.size())
        return m_sessions[index].startedAt();
    return std::nullopt;
}

int AchievementBook::recordsOn(Instant date) const {
    // Two moments share a local midnight exactly when they share a local date, and a moment of
    // the same local date lies less than three days away whatever the clocks did meanwhile: only
    // the changes that near are looked at, found in the sorted list, not years of them.
    const QDate day = date.localDate();
    // The list descends by date, so the comparison is reversed: a change newer than the bound
    // comes before it.
    const auto newer = [](const RecordChange& change, Instant at) { return change.date > at; };
    const auto from =
        std::lower_bound(m_records.begin(), m_records.end(), date + std::chrono::days(3), newer);
    const auto to = std::lower_bound(from, m_records.end(), date - std::chrono::days(3), newer);
    return int(std::count_if(
        from, to, [&](const RecordChange& change) { return change.date.localDate() == day; }));
}

// A goal due today is still open. The result keeps the order by due date that `m_progress` has.
QList<GoalProgress> AchievementBook::upcoming() const {
    QList<GoalProgress> open;
    const QDate today = m_day.localDate();
    for (const GoalProgress& progress : m_progress)
        if (!progress.reachedOn && progress.goal.due() >= today)
            open.push_back(progress);
    return open;
}

QList<Milestone> AchievementBook::milestones() const {
    QList<Milestone> list;
    list.push_back({"Первый шаг", "Закончить тренировку", startOf(0)});
    // The last record of the list is the oldest one, which is when a best was first improved.
    list.push_back({"Новая высота", "Улучшить прежний рекорд",
                    m_records.isEmpty() ? std::nullopt : std::optional(m_records.last().date)});
    std::optional<Instant> reached;
    for (const GoalProgress& progress : m_progress)
        if (progress.reachedOn && (!reached || *progress.reachedOn < *reached))
            reached = progress.reachedOn;
    list.push_back({"В цель", "Выполнить спортивную цель", reached});
    // The list ends with the first award not yet reached: 30 workouts show those for 10, 25 and
    // 50, the last of them without a date.
    for (const qsizetype count : awardCounts) {
        list.push_back(
            {QString::number(count) + " тренировок",
             "Завершено " + QString::number(m_sessionCount) + " из " + QString::number(count),
             startOf(count - 1)});
        if (m_sessionCount < count)
            break;
    }
    return list;
}

// The heaviest set, and among equal weights the one with more reps; a full tie stays with the set
// met first. `countOn` compares the bests of a restored book by the same rule, so the two must
// change together.
TopSet AchievementBook::topWorkingSet(const ExerciseHistory& history) {
    std::optional<TopSet> top;
    for (const ExercisePerformance& performance : history.performances)
        for (const WorkoutSet& set : performance.sets)
            if (!top || set.kg() > top->set.kg()
                || (set.kg() == top->set.kg() && set.reps() > top->set.reps()))
                top = TopSet{performance.session.startedAt(), set};
    if (!top)
        throw StateError("История упражнения без рабочих подходов");
    return *top;
}

} // namespace veltram
