#pragma once

// What the journal says of each exercise: its history across workouts, the values the progress
// charts plot, estimates of the one-repetition maximum and of a working weight, and how a finished
// workout compares with the earlier ones. Pure: every call works on the workouts it is given.

#include "workouts/workout_models.h"

#include <compare>
#include <initializer_list>
#include <iterator>

namespace veltram {

/// The metrics of the progress charts, in their order.
enum class WorkoutMetric { weight, reps, volume, oneRepMax };

template <>
struct EnumNames<WorkoutMetric> {
    static constexpr auto type = "WorkoutMetric";
    static constexpr std::array members = {"weight", "reps", "volume", "oneRepMax"};
};

/// "Рабочий вес", "Повторы с весом", "Тоннаж", "Расчётный 1ПМ".
QString label(WorkoutMetric metric);
/// "кг" or "повт".
QString unit(WorkoutMetric metric);

/// Left or right repetitions are given.
bool isPerSide(const WorkoutSet& set);

/// Sets of the same weight, whose repetitions are compared.
struct WorkoutLoadKey {
    double kg = 0;
    bool perSide = false;

    friend auto operator<=>(const WorkoutLoadKey&, const WorkoutLoadKey&) = default;
};

/// Sets of the same repetitions, whose weights are compared.
struct WorkoutRepKey {
    bool perSide = false;
    qint64 reps = 0;

    friend auto operator<=>(const WorkoutRepKey&, const WorkoutRepKey&) = default;
};

WorkoutLoadKey loadKey(const WorkoutSet& set);
WorkoutRepKey repKey(const WorkoutSet& set);

/// The set with the highest estimated maximum.
struct StrongestSet {
    double estimate = 0;
    WorkoutSet set;
};

/// The working sets of one or more exercises, in their order, read from the exercises' own lists
/// of sets, which it shares: years of workouts hold more than a hundred thousand working sets, and
/// a history keeps them all without copying one. A list given as it is counts every set in it.
class WorkingSets {
public:
    class Iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::forward_iterator_tag;
        using value_type = WorkoutSet;
        using difference_type = std::ptrdiff_t;
        using pointer = const WorkoutSet*;
        using reference = const WorkoutSet&;

        Iterator() = default;
        reference operator*() const { return m_of->part(m_part).sets[m_set]; }
        pointer operator->() const { return &**this; }
        Iterator& operator++() {
            ++m_set;
            settle();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.m_part == b.m_part && a.m_set == b.m_set;
        }

    private:
        friend class WorkingSets;
        Iterator(const WorkingSets* of, qsizetype part) : m_of(of), m_part(part) { settle(); }
        /// Moves on to the next working set from the current place, or to the end.
        void settle();

        const WorkingSets* m_of = nullptr;
        qsizetype m_part = 0;
        qsizetype m_set = 0;
    };

    WorkingSets() = default;
    /// Every set of `sets`.
    WorkingSets(QList<WorkoutSet> sets);
    WorkingSets(std::initializer_list<WorkoutSet> sets) : WorkingSets(QList<WorkoutSet>(sets)) {}
    /// The working sets of `exercise`: done, no warm-up and complete for its load kind.
    static WorkingSets of(const WorkoutExercise& exercise);

    /// Adds the sets of `more` after these.
    void append(const WorkingSets& more);

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, parts()); }
    bool isEmpty() const { return begin() == end(); }
    qsizetype size() const;
    /// Not for an empty list; the reference lasts as long as any copy of this list.
    const WorkoutSet& first() const { return *begin(); }
    const WorkoutSet& last() const;
    /// A list of the sets: shared with the exercise where every set of it works.
    QList<WorkoutSet> toList() const;

private:
    struct Part {
        /// Shared with the exercise it comes from; never empty in a list.
        QList<WorkoutSet> sets;
        /// Whether only the working sets of `sets` count, and of which load kind.
        bool working = false;
        LoadKind kind = LoadKind::external;

        bool counts(const WorkoutSet& set) const;
    };

    qsizetype parts() const { return m_first.sets.isEmpty() ? 0 : 1 + m_more.size(); }
    const Part& part(qsizetype at) const { return at == 0 ? m_first : m_more[at - 1]; }
    void append(Part part);

    // Mostly one exercise of a workout has the key: its part is kept in place.
    Part m_first;
    QList<Part> m_more;
};

/// One workout's working sets of one exercise.
struct ExercisePerformance {
    WorkoutSession session;
    /// The workout's program day counts the exercise per side.
    bool usesBothSides = false;
    /// Of every exercise of the workout with the key, in workout order.
    WorkingSets sets;

    /// The chart value: for `weight` the highest kg of the sets with `reps` repetitions, for `reps`
    /// the most repetitions with `kg`, both taking sets of the `perSide` form only; for `volume`
    /// the tonnage, for `oneRepMax` that of `strongestSet`.
    std::optional<double> value(WorkoutMetric metric, qint64 reps, LoadKind kind, bool perSide,
                                double kg) const;
    /// None when the day counts the exercise per side; of equal estimates the first set wins.
    std::optional<StrongestSet> strongestSet(LoadKind kind) const;
};

/// One point of a progress chart.
struct WorkoutPoint {
    ExercisePerformance performance;
    double value = 0;
};

/// Every finished workout in which one exercise key has working sets.
struct ExerciseHistory {
    /// As it stands in the oldest of them; its name, machine and load kind stand for all.
    WorkoutExercise exercise;
    /// Oldest first.
    QList<ExercisePerformance> performances;

    /// The sets of every performance, performance by performance.
    QList<WorkoutSet> sets() const;
    /// The distinct weights, lightest first.
    QList<WorkoutLoadKey> weightOptions() const;
    /// The distinct repetition counts, fewest first.
    QList<WorkoutRepKey> repOptions() const;
    /// The chart of one metric, oldest first, from `since` on when it is given; see
    /// `ExercisePerformance::value` for `reps`, `perSide` and `kg`.
    QList<WorkoutPoint> points(WorkoutMetric metric, qint64 reps, bool perSide,
                               std::optional<Instant> since, double kg) const;
};

/// One history per exercise key of the finished workouts, by lower-case display name. Workouts
/// given twice count twice: remove repeats first where that can happen.
QList<ExerciseHistory> exerciseHistories(const QList<WorkoutSession>& sessions);

/// Whether the program day's text marks the exercise as done per side: a line holding its name,
/// directly followed by a line with "на сторону".
bool workoutUsesBothSides(const std::optional<WorkoutSource>& source,
                          const WorkoutExercise& exercise);

/// The Epley estimate from a done working set of at most 10 repetitions, per dumbbell for a pair;
/// none for body-weight exercises and per-side sets.
std::optional<double> estimateOneRepMax(const WorkoutSet& set, LoadKind kind);

/// The weight with which 2 to 8 repetitions leave two more in reserve.
std::optional<double> estimateWorkingWeight(qint64 reps, double oneRepMax);

/// A finished workout's work on one exercise against the previous time.
struct ExerciseComparison {
    WorkoutTotals after;
    WorkoutTotals before;
    /// The two tonnages mean the same: false for body weight unless every set records it.
    bool comparableVolume = false;
    WorkoutExercise exercise;
    Instant previousDate;
};

/// A personal record set by a finished workout.
struct ExerciseRecord {
    WorkoutExercise exercise;
    /// `weight`, `reps` or `volume`.
    WorkoutMetric metric = WorkoutMetric::weight;
    double previousBest = 0;
    /// None for `volume`.
    std::optional<WorkoutSet> set;
    double value = 0;
};

struct WorkoutHighlights {
    QList<ExerciseComparison> comparisons;
    /// At most one per exercise: more weight at the same repetitions wins over more repetitions
    /// at the same weight, and that over more tonnage.
    QList<ExerciseRecord> records;
};

/// Compares a finished workout with the workouts of `history` that started before it; nothing for
/// an open workout or when `partialHistory` says that some workouts could not be read.
WorkoutHighlights workoutHighlights(const WorkoutSession& session,
                                    const QList<WorkoutSession>& history, bool partialHistory);

/// The records of `workoutHighlights` over a complete history.
QList<ExerciseRecord> workoutRecords(const WorkoutSession& session,
                                     const QList<WorkoutSession>& history);

} // namespace veltram
