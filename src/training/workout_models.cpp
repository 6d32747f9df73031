/*
 * Builds workout sessions, converts them to and from JSON and sums up their exercises. Nothing
 * here changes a session in place: `start`, `repeat`, `copyWith` and `fromJson` each make a new
 * one through the same constructor, which corrects the partner's turn. Totals are computed from
 * the exercises on each call, separately for the user and the partner.
 */
#include "training/workout_models.h"

#include "data/identifiers.h"
#include "data/json_members.h"
#include "data/text.h"
#include "platform/clock.h"

#include <QSet>

namespace veltram {
namespace {

constexpr int formatVersion = 1;

WorkoutSession::Fields withValidTurn(WorkoutSession::Fields fields) {
    // Only a paired workout can be on the partner's turn. Without this, a copy with `paired`
    // switched off would keep a turn that belongs to nobody.
    fields.partnerTurn = fields.paired && fields.partnerTurn;
    return fields;
}

// Sums the exercises for one of the two people. The exercise count is the number of distinct keys
// with at least one set: two entries with the same key and 3 and 2 sets give 5 sets but 1
// exercise, and an entry without sets does not count.
WorkoutTotals totalsOf(const QList<WorkoutExercise>& exercises, bool partner) {
    WorkoutTotals sum;
    QSet<QString> keys;
    for (const WorkoutExercise& exercise : exercises) {
        const WorkoutTotals part = exercise.forTurn(partner).totals();
        sum.sets += part.sets;
        sum.reps = addReps(sum.reps, part.reps);
        sum.tonnage += part.tonnage;
        if (part.sets > 0)
            keys.insert(exercise.key());
    }
    sum.exercises = keys.size();
    return sum;
}

} // namespace

QString label(WorkoutReadiness readiness) {
    switch (readiness) {
    case WorkoutReadiness::tired:
        return "Чувствую усталость";
    case WorkoutReadiness::usual:
        return "Как обычно";
    case WorkoutReadiness::fresh:
        return "Много сил";
    }
    // Reaching this is undefined behaviour, so a new enumerator needs a case above.
    Q_UNREACHABLE();
}

WorkoutSource WorkoutSource::fromJson(const Json& json) {
    return {
        .programId = requiredMember<QString>(json, "programId"),
        .dayId = requiredMember<QString>(json, "dayId"),
        .programTitle = requiredMember<QString>(json, "programTitle"),
        .dayTitle = requiredMember<QString>(json, "dayTitle"),
        .text = requiredMember<QString>(json, "text"),
    };
}

Json WorkoutSource::toJson() const {
    return JsonObjectBuilder()
        .add("programId", programId)
        .add("dayId", dayId)
        .add("programTitle", programTitle)
        .add("dayTitle", dayTitle)
        .add("text", text)
        .build();
}

WorkoutPlanGap::WorkoutPlanGap(QString exerciseName, qint64 pendingSets)
    : m_exerciseName(std::move(exerciseName)), m_pendingSets(pendingSets) {
    // Checked in the constructor, so a gap made in code and one read from JSON obey the same rule:
    // a name and at least one pending set.
    if (isBlank(m_exerciseName) || m_pendingSets < 1)
        throw FormatError("Некорректная запись неотмеченных подходов");
}

WorkoutPlanGap WorkoutPlanGap::fromJson(const Json& json) {
    // A member without a usable value becomes an empty name or 0, which the constructor refuses,
    // so it ends in the same error as a bad value.
    return {lenientMember<QString>(json, "exerciseName").value_or(QString()),
            lenientMember<qint64>(json, "pendingSets").value_or(0)};
}

Json WorkoutPlanGap::toJson() const {
    return JsonObjectBuilder()
        .add("exerciseName", m_exerciseName)
        .add("pendingSets", m_pendingSets)
        .build();
}

WorkoutSession::WorkoutSession(Fields fields) : m_fields(withValidTurn(std::move(fields))) {}

WorkoutSession WorkoutSession::start(WorkoutStart with) {
    return WorkoutSession({
        .id = newRecordId(),
        .title = std::move(with.title),
        .startedAt = with.now.value_or(platform::now()),
        .source = std::move(with.source),
        .exercises = std::move(with.exercises),
    });
}

// Takes over the title, the source and a plan made from the exercises. The id is new, and the
// finish time, readiness, plan gaps and pairing are not carried over.
WorkoutSession WorkoutSession::repeat(std::optional<Instant> now) const {
    return start({.title = title(),
                  .source = source(),
                  .now = now,
                  .exercises = ownTrainingPlan(exercises())});
}

WorkoutSession WorkoutSession::fromJson(const Json& json) {
    // Tested before the other members are read, so a record in another format fails with this
    // error and not with one about a single member.
    if (jsonMember(json, "version") != formatVersion)
        throw FormatError("Неизвестный формат тренировки");
    return WorkoutSession({
        .id = requiredMember<QString>(json, "id"),
        .title = requiredMember<QString>(json, "title"),
        .startedAt = requiredMember<Instant>(json, "startedAt"),
        .finishedAt = optionalMember<Instant>(json, "finishedAt"),
        .source = optionalMember<WorkoutSource>(json, "source"),
        .readiness = lenientMember<WorkoutReadiness>(json, "readiness"),
        .unfinishedPlan = optionalMember<QList<WorkoutPlanGap>>(json, "unfinishedPlan"),
        .exercises = requiredMember<QList<WorkoutExercise>>(json, "exercises"),
        .paired = flagMember(json, "paired"),
        .partnerTurn = flagMember(json, "partnerTurn"),
    });
}

// `fromJson` requires the id, title, start time and exercises, and accepts only the version
// written here. A member renamed on one side alone would make saved workouts unreadable.
Json WorkoutSession::toJson() const {
    return JsonObjectBuilder()
        .add("version", formatVersion)
        .addFlag("paired", paired())
        .addFlag("partnerTurn", partnerTurn())
        .add("id", id())
        .add("title", title())
        .add("startedAt", startedAt())
        .add("finishedAt", finishedAt())
        .add("source", source())
        .addIfSet("readiness", readiness())
        .addIfSet("unfinishedPlan", unfinishedPlan())
        .add("exercises", exercises())
        .build();
}

// The id and source are not open to change, so the copy remains the same workout. An empty
// optional in `changes` means "keep", which is why removing the readiness needs a flag of its own.
WorkoutSession WorkoutSession::copyWith(const Changes& changes) const {
    return WorkoutSession({
        .id = id(),
        .title = changes.title.value_or(title()),
        .startedAt = changes.startedAt.value_or(startedAt()),
        .finishedAt = changed(finishedAt(), changes.finishedAt),
        .source = source(),
        .readiness = changed(readiness(), changes.readiness, changes.clearReadiness),
        .unfinishedPlan = changed(unfinishedPlan(), changes.unfinishedPlan),
        .exercises = changes.exercises.value_or(exercises()),
        .paired = changes.paired.value_or(paired()),
        .partnerTurn = changes.partnerTurn.value_or(partnerTurn()),
    });
}

WorkoutTotals WorkoutSession::totals() const {
    return totalsOf(exercises(), false);
}

WorkoutTotals WorkoutSession::partnerTotals() const {
    // Without pairing the totals are empty, whatever the exercises hold for the partner.
    return paired() ? totalsOf(exercises(), true) : WorkoutTotals();
}

// Gives the start time of a workout entered for `day`. With no day, today or a later day it is the
// present moment, and `minute` is ignored. An earlier day gets `minute`, counted from midnight, or
// else the present local time cut to the minute: 615 gives 10:15, and none at 18:42:30 gives
// 18:42. `minute` has to lie within 0 to 1439 to make a valid time.
Instant workoutStartOn(std::optional<QDate> day, std::optional<int> minute,
                       std::optional<Instant> now) {
    const Instant current = now.value_or(platform::now());
    const QDateTime local = current.toLocal();
    // Compared with the local date, since `day` is a calendar day; around midnight the UTC date
    // can differ.
    if (!day || *day >= local.date())
        return current;
    return Instant::fromLocal(*day, minute ? QTime(*minute / 60, *minute % 60)
                                           : QTime(local.time().hour(), local.time().minute()));
}

} // namespace veltram
