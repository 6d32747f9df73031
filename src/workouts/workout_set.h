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

    double kg() const { return m_fields.kg; }
    qint64 reps() const { return m_fields.reps; }
    std::optional<qint64> leftReps() const { return m_fields.leftReps; }
    std::optional<qint64> rightReps() const { return m_fields.rightReps; }
    bool done() const { return m_fields.done; }
    bool warmup() const { return m_fields.warmup; }
    std::optional<double> bodyWeightKg() const { return m_fields.bodyWeightKg; }
    std::optional<int> rir() const { return m_fields.rir; }

    /// Only one of the two sides is given.
    bool missingSide() const { return leftReps().has_value() != rightReps().has_value(); }
    /// Whether the set holds enough to be marked done.
    bool canComplete(LoadKind kind) const;
    /// The kilograms moved in all repetitions.
    double tonnage(LoadKind kind) const;

    /// The set still to be done: without what only doing it records.
    [[nodiscard]] WorkoutSet asPlanned() const;

private:
    Fields m_fields;
};

} // namespace veltram
