#include "workouts/workout_set.h"

#include "data/immutable.h"
#include "data/json_form.h"

#include <QtNumeric>

#include <cmath>
#include <limits>

namespace veltram {
namespace {

using enum JsonRead;
using enum JsonWrite;
using Fields = WorkoutSet::Fields;

constexpr int maxRir = 5;

// The padding of six optionals would make each set 80 bytes; this keeps it at 40.
static_assert(sizeof(WorkoutSet) <= 40);

constexpr JsonForm setJson{
    JsonField("kg", &Fields::kg),
    JsonField("reps", &Fields::reps),
    JsonField("leftReps", &Fields::leftReps, {orEmpty, unlessEmpty}),
    JsonField("rightReps", &Fields::rightReps, {orEmpty, unlessEmpty}),
    JsonField("done", &Fields::done),
    JsonField("warmup", &Fields::warmup),
    JsonField("bodyWeightKg", &Fields::bodyWeightKg, {orEmpty, unlessEmpty}),
    // Whether it is kept depends on the set as a whole, which the constructor decides.
    JsonField("rir", &Fields::rir, {lenient, unlessEmpty}),
};

} // namespace

qint64 addReps(qint64 first, qint64 second) {
    using Limits = std::numeric_limits<qint64>;
    qint64 sum = 0;
    if (qAddOverflow(first, second, &sum))
        return first < 0 ? Limits::min() : Limits::max();
    return sum;
}

WorkoutSet::WorkoutSet(const Fields& fields)
    : m_kg(fields.kg),
      m_repsOrLeft(fields.leftReps || fields.rightReps ? fields.leftReps.value_or(0) : fields.reps),
      m_rightReps(fields.rightReps.value_or(0)), m_bodyWeightKg(fields.bodyWeightKg.value_or(0)) {
    const auto flag = [this](bool set, Flag flag) {
        if (set)
            m_flags |= flag;
    };
    flag(fields.done, isDone);
    flag(fields.warmup, isWarmup);
    flag(fields.leftReps.has_value(), hasLeft);
    flag(fields.rightReps.has_value(), hasRight);
    flag(fields.bodyWeightKg.has_value(), hasBodyWeight);
    if (fields.done && !fields.warmup && fields.rir && *fields.rir >= 0 && *fields.rir <= maxRir) {
        m_flags |= hasRir;
        m_rir = qint8(*fields.rir);
    }
}

WorkoutSet WorkoutSet::fromJson(const Json& json) {
    return WorkoutSet(setJson.read(json));
}

WorkoutSet::Fields WorkoutSet::fields() const {
    return {
        .kg = kg(),
        .reps = reps(),
        .leftReps = leftReps(),
        .rightReps = rightReps(),
        .done = done(),
        .warmup = warmup(),
        .bodyWeightKg = bodyWeightKg(),
        .rir = rir(),
    };
}

Json WorkoutSet::toJson() const {
    return setJson.write(fields());
}

WorkoutSet WorkoutSet::copyWith(const Changes& changes) const {
    return WorkoutSet({
        .kg = changes.kg.value_or(kg()),
        .reps = changes.reps.value_or(reps()),
        .leftReps = changes.reps ? changes.leftReps : changed(leftReps(), changes.leftReps),
        .rightReps = changes.reps ? changes.rightReps : changed(rightReps(), changes.rightReps),
        .done = changes.done.value_or(done()),
        .warmup = changes.warmup.value_or(warmup()),
        .bodyWeightKg = changed(bodyWeightKg(), changes.bodyWeightKg, changes.clearBodyWeight),
        .rir = changed(rir(), changes.rir, changes.clearRir),
    });
}

bool WorkoutSet::canComplete(LoadKind kind) const {
    const bool hasReps =
        reps() > 0 && !missingSide() && leftReps().value_or(0) >= 0 && rightReps().value_or(0) >= 0;
    const bool hasLoad = kind == LoadKind::bodyweight ? kg() >= 0 : kg() > 0;
    return hasReps && hasLoad && std::isfinite(tonnage(kind));
}

double WorkoutSet::tonnage(LoadKind kind) const {
    const auto count = static_cast<double>(reps());
    switch (kind) {
    case LoadKind::external:
        return kg() * count;
    case LoadKind::dumbbellPair:
        return 2 * kg() * count;
    case LoadKind::bodyweight:
        return (kg() + bodyWeightKg().value_or(0)) * count;
    }
    Q_UNREACHABLE();
}

WorkoutSet WorkoutSet::asPlanned() const {
    return copyWith({.done = false, .clearBodyWeight = true});
}

} // namespace veltram
