/*
 * Reads, writes and derives workout values. Each JSON form is one table used in both directions,
 * and what it reads passes through the same constructors as values made in code, so their checks
 * and corrections apply to stored data too. A session is not changed in place: start, repeat and
 * copyWith each build a new one from a full set of fields. Totals are computed from the exercises
 * on request, for one athlete at a time.
 */
#include "workouts/workout_models.h"

#include "data/identifiers.h"
#include "data/json_form.h"
#include "data/text.h"
#include "platform/clock.h"

#include <QSet>

#include <algorithm>

namespace veltram {
namespace {

using enum JsonRead;
using enum JsonWrite;
using Gap = WorkoutPlanGap::Fields;
using Session = WorkoutSession::Fields;

constexpr JsonForm sourceJson{
    JsonField("programId", &WorkoutSource::programId),
    JsonField("dayId", &WorkoutSource::dayId),
    JsonField("programTitle", &WorkoutSource::programTitle),
    JsonField("dayTitle", &WorkoutSource::dayTitle),
    JsonField("text", &WorkoutSource::text),
};

// Whatever does not read gives a gap that the constructor refuses with its own message.
constexpr JsonForm gapJson{
    JsonField("exerciseName", &Gap::exerciseName, {lenient}),
    JsonField("pendingSets", &Gap::pendingSets, {lenient}),
};

// This table serves both fromJson and toJson, so a field of the session that is missing here is
// neither stored nor restored.
constexpr JsonForm sessionJson{
    JsonVersion("version", 1, "Неизвестный формат тренировки"),
    JsonField("paired", &Session::paired, {lenient, unlessEmpty}),
    JsonField("partnerTurn", &Session::partnerTurn, {lenient, unlessEmpty}),
    JsonField("id", &Session::id),
    JsonField("title", &Session::title),
    JsonField("startedAt", &Session::startedAt),
    JsonField("finishedAt", &Session::finishedAt, {orEmpty}),
    JsonField("source", &Session::source, {orEmpty}),
    JsonField("readiness", &Session::readiness, {lenient, unlessEmpty}),
    JsonField("unfinishedPlan", &Session::unfinishedPlan, {orEmpty, unlessEmpty}),
    JsonField("exercises", &Session::exercises),
};

// A session that is not paired cannot be on the partner's turn. The constructor applies this to
// every set of fields, so copyWith with paired set to false drops a partnerTurn that was true
// without being told to.
WorkoutSession::Fields withValidTurn(WorkoutSession::Fields fields) {
    fields.partnerTurn = fields.paired && fields.partnerTurn;
    return fields;
}

// Sums one athlete's part. Exercises are counted by distinct key, and only when they have counted
// sets: two entries with the same key and 3 and 2 sets give 5 sets but 1 exercise.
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
    // Every readiness returns above. A new enumerator needs its own case, because reaching this
    // line is undefined behaviour.
    Q_UNREACHABLE();
}

WorkoutSource WorkoutSource::fromJson(const Json& json) {
    WorkoutSource source = sourceJson.read(json);
    // The workouts of one program day carry the same titles and plan, often for years; a few
    // programs of a few days each name a few hundred texts, read in no order.
    thread_local RecentTexts texts(256);
    // The cache is thread_local, so reading sources on several threads needs no lock, and each
    // thread fills a cache of its own.
    for (QString* text :
         {&source.programId, &source.dayId, &source.programTitle, &source.dayTitle, &source.text})
        *text = texts.share(std::move(*text));
    return source;
}

Json WorkoutSource::toJson() const {
    return sourceJson.write(*this);
}

WorkoutPlanGap::WorkoutPlanGap(Fields fields) : m_fields(std::move(fields)) {
    // The accessors read m_fields; the parameter has already been moved from at this point. A name
    // of spaces alone or a count of 0 throws.
    if (isBlank(exerciseName()) || pendingSets() < 1)
        throw FormatError("Некорректная запись неотмеченных подходов");
}

WorkoutPlanGap WorkoutPlanGap::fromJson(const Json& json) {
    return WorkoutPlanGap(gapJson.read(json));
}

Json WorkoutPlanGap::toJson() const {
    return gapJson.write(m_fields);
}

WorkoutSession::WorkoutSession(Fields fields) : m_fields(withValidTurn(std::move(fields))) {}

// The fields not named here keep their defaults: no finish time, no readiness, no unfinished plan,
// and not paired.
WorkoutSession WorkoutSession::start(WorkoutStart with) {
    return WorkoutSession({
        .id = newRecordId(),
        .title = std::move(with.title),
        .startedAt = with.now.value_or(platform::now()),
        .source = std::move(with.source),
        .exercises = std::move(with.exercises),
    });
}

// Title and source carry over, while the id is new. Readiness and pairing are not passed on, so a
// repeat of a shared workout starts as a single one.
WorkoutSession WorkoutSession::repeat(std::optional<Instant> now) const {
    return start({.title = title(),
                  .source = source(),
                  .now = now,
                  .exercises = ownTrainingPlan(exercises())});
}

WorkoutSession WorkoutSession::fromJson(const Json& json) {
    Session fields = sessionJson.read(json);
    // Most workouts keep the title they were started with: a few, thousands of times.
    thread_local RecentTexts titles(64);
    fields.title = titles.share(std::move(fields.title));
    return WorkoutSession(std::move(fields));
}

Json WorkoutSession::toJson() const {
    return sessionJson.write(*m_fields);
}

// An empty member of Changes means that the current value stays. That leaves no way to ask for an
// empty readiness, hence the separate clearReadiness flag. Id and source cannot be changed here.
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

// Stops at the first exercise with a working set, and reads the sets directly, without going
// through forTurn.
bool WorkoutSession::hasWorkingSets() const {
    return std::ranges::any_of(exercises(), [](const WorkoutExercise& exercise) {
        return !exercise.workingSets().isEmpty();
    });
}

// Without pairing the result is empty totals, whatever the exercises hold for a partner.
WorkoutTotals WorkoutSession::partnerTotals() const {
    return paired() ? totalsOf(exercises(), true) : WorkoutTotals();
}

Instant workoutStartOn(std::optional<QDate> day, std::optional<int> minute,
                       std::optional<Instant> now) {
    const Instant current = now.value_or(platform::now());
    const QDateTime local = current.toLocal();
    // Days are compared in local time. For today or a later day the current instant is returned as
    // it is, and minute is ignored.
    if (!day || *day >= local.date())
        return current;
    // Minute 1110 becomes 18:30. Without a minute the seconds of the current time are dropped. A
    // minute of 1440 or more would give hour 24, which QTime treats as invalid, so the stated
    // range matters.
    return Instant::fromLocal(*day, minute ? QTime(*minute / 60, *minute % 60)
                                           : QTime(local.time().hour(), local.time().minute()));
}

} // namespace veltram
