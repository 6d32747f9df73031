/*
 * Keeps one exercise as an immutable value and turns it into and out of JSON. The constructor
 * sends every value through `stored`, which splits off the seldom used parts, and `fields` joins
 * them again for writing. A change never touches an existing value: `copyWith` builds a new one,
 * and `forTurn` and the block functions rest on it. The keys built from the kind, the name and the
 * machine tell which exercises count as the same.
 */
#include "workouts/workout_exercise.h"

#include "data/json_form.h"
#include "data/text.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <iterator>

namespace veltram {
namespace {

using enum JsonRead;
using enum JsonWrite;
using Fields = WorkoutExercise::Fields;

// Applied only by the JSON form below; the constructor and `copyWith` take any number of seconds.
constexpr int maxRestSeconds = 300;

// One table serves both reading and writing. The strings are the keys of workouts already stored,
// so renaming one cuts those off from their values.
constexpr JsonForm exerciseJson{
    JsonField("name", &Fields::name),
    JsonField("kind", &Fields::kind),
    JsonField("machine", &Fields::machine, {orEmpty, unlessEmpty}),
    JsonField("block", &Fields::block, {orEmpty, unlessEmpty}),
    JsonField("deferred", &Fields::deferred, {lenient, unlessEmpty}),
    JsonField("partnerSets", &Fields::partnerSets, {orEmpty, unlessEmpty}),
    JsonField("primaryMuscle", &Fields::primaryMuscle, {lenient, unlessEmpty}),
    JsonField("restSeconds", &Fields::restSeconds, {lenient, unlessEmpty, 1, maxRestSeconds}),
    JsonField("sets", &Fields::sets),
};

} // namespace

WorkoutExercise::WorkoutExercise(Fields fields) : m_fields(stored(std::move(fields))) {}

WorkoutExercise::Stored WorkoutExercise::stored(Fields fields) {
    Stored kept{
        .name = std::move(fields.name),
        .sets = std::move(fields.sets),
        .primaryMuscle = fields.primaryMuscle,
        .restSeconds = fields.restSeconds,
        .kind = fields.kind,
        .deferred = fields.deferred,
    };
    // A null `rare` means that all three parts are empty, and the accessors below rely on it. One
    // of them is enough to allocate the block, which copies then share.
    if (!fields.partnerSets.isEmpty() || fields.machine || fields.block)
        kept.rare = std::make_shared<const Rare>(Rare{
            .partnerSets = std::move(fields.partnerSets),
            .machine = std::move(fields.machine),
            .block = std::move(fields.block),
        });
    return kept;
}

// Returns a reference, so the empty case needs a static list that outlives the call; a temporary
// would dangle. `machine` and `block` do the same.
const QList<WorkoutSet>& WorkoutExercise::partnerSets() const {
    static const QList<WorkoutSet> none;
    return m_fields->rare ? m_fields->rare->partnerSets : none;
}

const std::optional<MachineStamp>& WorkoutExercise::machine() const {
    static const std::optional<MachineStamp> none;
    return m_fields->rare ? m_fields->rare->machine : none;
}

const std::optional<TrainingBlock>& WorkoutExercise::block() const {
    static const std::optional<TrainingBlock> none;
    return m_fields->rare ? m_fields->rare->block : none;
}

// A new field has to be listed here, in `stored` and in `copyWith`; left out of one, it falls back
// to its default there without an error.
WorkoutExercise::Fields WorkoutExercise::fields() const {
    return {
        .name = name(),
        .kind = kind(),
        .sets = sets(),
        .partnerSets = partnerSets(),
        .primaryMuscle = primaryMuscle(),
        .restSeconds = restSeconds(),
        .machine = machine(),
        .block = block(),
        .deferred = deferred(),
    };
}

WorkoutExercise WorkoutExercise::fromJson(const Json& json) {
    Fields fields = exerciseJson.read(json);
    // Years of workouts spell the same few names thousands of times.
    thread_local RecentTexts names(512);
    // The cache is per thread, so reading on several threads needs no lock.
    fields.name = names.share(std::move(fields.name));
    return WorkoutExercise(std::move(fields));
}

Json WorkoutExercise::toJson() const {
    return exerciseJson.write(fields());
}

// An unset change keeps the old value, so the optional fields need their own clear flags to become
// empty. The lists need none: an empty list passed in replaces the old one. The name cannot be
// changed here.
WorkoutExercise WorkoutExercise::copyWith(const Changes& changes) const {
    return WorkoutExercise({
        .name = name(),
        .kind = changes.kind.value_or(kind()),
        .sets = changes.sets.value_or(sets()),
        .partnerSets = changes.partnerSets.value_or(partnerSets()),
        .primaryMuscle =
            changed(primaryMuscle(), changes.primaryMuscle, changes.clearPrimaryMuscle),
        .restSeconds = changed(restSeconds(), changes.restSeconds, changes.clearRestSeconds),
        .machine = changed(machine(), changes.machine, changes.clearMachine),
        .block = changed(block(), changes.block, changes.clearBlock),
        .deferred = changes.deferred.value_or(deferred()),
    });
}

QString WorkoutExercise::normalizedName(const QString& name) {
    // Lower case comes first, so that "Ё" is already "ё" when it is replaced: "Подъём" and
    // "ПОДЪЕМ" both give "подъем".
    return collapseWhiteSpace(name).toLower().replace(u'ё', u'е');
}

QString WorkoutExercise::baseKey() const {
    return enumName(kind()) + u':' + normalizedName(name());
}

QString WorkoutExercise::key() const {
    // Uses the machine's id, while `displayName` shows its label, so the identity does not depend
    // on the label's wording.
    return machine() ? baseKey() + "|machine=" + machine()->id() : baseKey();
}

QString WorkoutExercise::displayName() const {
    return machine() ? name() + " · " + machine()->label() : name();
}

QList<WorkoutSet> WorkoutExercise::workingSets() const {
    const auto works = [this](const WorkoutSet& set) {
        // Completeness depends on the load kind, so changing the kind can change which sets count.
        return set.done() && !set.warmup() && set.canComplete(kind());
    };
    const QList<WorkoutSet>& all = sets();
    const auto count = std::ranges::count_if(all, works);
    // Mostly every set counts, or all but the warm-ups: the sets are shared, or copied once.
    if (count == all.size())
        return all;
    // With five sets, one a finished warm-up and two not done, the count is 2 and the list is
    // allocated once for two.
    QList<WorkoutSet> working;
    working.reserve(count);
    std::ranges::copy_if(all, std::back_inserter(working), works);
    return working;
}

// Covers only `sets`; for the partner's totals, call it on `forTurn(true)`. Without working sets
// everything stays zero, the exercise count included.
WorkoutTotals WorkoutExercise::totals() const {
    const QList<WorkoutSet> working = workingSets();
    WorkoutTotals totals{.sets = working.size(), .exercises = working.isEmpty() ? 0 : 1};
    for (const WorkoutSet& set : working) {
        totals.reps = addReps(totals.reps, set.reps());
        totals.tonnage += set.tonnage(kind());
    }
    return totals;
}

WorkoutExercise WorkoutExercise::forTurn(bool partnerTurn) const {
    return partnerTurn ? copyWith({.sets = partnerSets(), .partnerSets = sets()}) : *this;
}

QList<WorkoutExercise> normalizeBlocks(QList<WorkoutExercise> exercises) {
    QHash<QString, qsizetype> members;
    // All members have to be counted before the first link is judged, since members of a block may
    // stand anywhere in the list.
    for (const WorkoutExercise& exercise : std::as_const(exercises)) {
        if (exercise.block())
            ++members[exercise.block()->id];
    }
    for (WorkoutExercise& exercise : exercises) {
        if (exercise.block() && !fitsBlock(exercise.block()->kind, members[exercise.block()->id]))
            exercise = exercise.copyWith({.clearBlock = true});
    }
    return exercises;
}

QList<WorkoutExercise> ownTrainingPlan(const QList<WorkoutExercise>& exercises) {
    QList<WorkoutExercise> plan;
    for (const WorkoutExercise& exercise : exercises) {
        // Drops an exercise that only the partner did. One without sets on either side stays in
        // the plan.
        if (exercise.sets().isEmpty() && !exercise.partnerSets().isEmpty())
            continue;
        QList<WorkoutSet> sets = exercise.sets();
        for (WorkoutSet& set : sets)
            set = set.asPlanned();
        plan.append(exercise.copyWith(
            {.deferred = false, .sets = sets, .partnerSets = QList<WorkoutSet>()}));
    }
    // Has to come last: if a block of two lost one exercise above, its count is now 1, and the
    // remaining link is judged by that.
    return normalizeBlocks(std::move(plan));
}

} // namespace veltram
