#pragma once

#include "data/enum_names.h"
#include "data/json.h"

namespace veltram {

/// What the `kg` of a set means.
enum class LoadKind {
    /// The weight lifted.
    external,
    /// The weight of each of two dumbbells.
    dumbbellPair,
    /// Load added to the body.
    bodyweight,
};

template <>
struct EnumNames<LoadKind> {
    static constexpr auto type = "LoadKind";
    static constexpr std::array members = {"external", "dumbbellPair", "bodyweight"};
};

/// The sum of two counts of repetitions. A stored count can be anything, so the sum stops at the
/// limits of its type.
qint64 addReps(qint64 first, qint64 second);

/// One set, planned or done.
class WorkoutSet {
public:
    struct Fields {
        double kg = 0;
        /// Replaced by the sum of the sides whenever one is given.
        qint64 reps = 0;
        std::optional<qint64> leftReps;
        std::optional<qint64> rightReps;
        bool done = false;
        bool warmup = false;
        std::optional<double> bodyWeightKg;
        /// Repetitions in reserve; kept only from 0 to 5 and on a done set that is no warm-up.
        std::optional<int> rir;
    };

    struct Changes {
        std::optional<double> kg;
        /// Drops the sides that are not given with it.
        std::optional<qint64> reps;
        std::optional<qint64> leftReps;
        std::optional<qint64> rightReps;
        std::optional<bool> done;
        std::optional<bool> warmup;
        std::optional<double> bodyWeightKg;
        bool clearBodyWeight = false;
        std::optional<int> rir;
        bool clearRir = false;
    };

    explicit WorkoutSet(const Fields& fields);

    static WorkoutSet fromJson(const Json& json);
    Json toJson() const;
    [[nodiscard]] WorkoutSet copyWith(const Changes& changes) const;

    double kg() const { return m_kg; }
    qint64 reps() const {
        return (m_flags & (hasLeft | hasRight)) != 0 ? addReps(m_repsOrLeft, m_rightReps)
                                                     : m_repsOrLeft;
    }
    std::optional<qint64> leftReps() const { return given(hasLeft, m_repsOrLeft); }
    std::optional<qint64> rightReps() const { return given(hasRight, m_rightReps); }
    bool done() const { return (m_flags & isDone) != 0; }
    bool warmup() const { return (m_flags & isWarmup) != 0; }
    std::optional<double> bodyWeightKg() const { return given(hasBodyWeight, m_bodyWeightKg); }
    std::optional<int> rir() const { return given(hasRir, int(m_rir)); }
    /// Its values as the constructor takes them.
    Fields fields() const;

    /// Only one of the two sides is given.
    bool missingSide() const { return leftReps().has_value() != rightReps().has_value(); }
    /// Whether the set holds enough to be marked done.
    bool canComplete(LoadKind kind) const;
    /// The kilograms moved in all repetitions.
    double tonnage(LoadKind kind) const;

    /// The set still to be done: without what only doing it records.
    [[nodiscard]] WorkoutSet asPlanned() const;

private:
    // Years of workouts hold hundreds of thousands of sets: each keeps its values without the
    // padding of six optionals, and which of them are given in one byte.
    enum Flag : quint8 {
        isDone = 1,
        isWarmup = 2,
        hasLeft = 4,
        hasRight = 8,
        hasBodyWeight = 16,
        hasRir = 32,
    };

    template <typename T>
    std::optional<T> given(Flag flag, T value) const {
        return (m_flags & flag) != 0 ? std::optional<T>(value) : std::nullopt;
    }

    double m_kg = 0;
    /// With a side given, the left side's (0 when none is) and the sum is worked out.
    qint64 m_repsOrLeft = 0;
    qint64 m_rightReps = 0;
    double m_bodyWeightKg = 0;
    quint8 m_flags = 0;
    /// Only 0 to 5 is kept.
    qint8 m_rir = 0;
};

} // namespace veltram
