/*
 * Checks, stores and words sport goals and their progress. The SportGoal constructor is the single
 * gate: goals read by fromJson pass through it as well, so the wording methods can rely on an
 * exercise being there for weight and repetition goals. toJson writes the members fromJson reads,
 * and days are turned into instants at local midnight. GoalProgress sets a value against the
 * goal's target.
 */
#include "day/sport_goal.h"

#include "data/calendar_dates.h"
#include "data/json_members.h"
#include "engine/runtime/errors.h"
#include "workouts/workout_format.h"

#include <QRegularExpression>

#include <cmath>

namespace veltram {
namespace {

constexpr auto badGoal = "Проверьте параметры цели";
constexpr auto badDate = "Проверьте дату цели";

// True for 3.0 and false for 2.5. Infinity would pass, so the constructor tests for finite values
// first.
bool whole(double value) {
    return std::floor(value) == value;
}

/// A stored day: only a real date written as "YYYY-MM-DD". A text the date parser would read
/// (without hyphens, with a time, or a day it would roll over into the next month) is a wrong date;
/// one it would not read is no date at all.
QDate storedDay(const Json& json, std::string_view member) {
    static const QRegularExpression dateLike(R"(^[+-]?\d{4,6}-?\d\d-?\d\d(?:[T ].*)?\z)");
    const QString text = requiredMember<QString>(json, member);
    // "soon" fails here as unreadable; "2024-02-31" has the right shape, goes on to the parser and
    // ends as a wrong date.
    if (!dateLike.match(text).hasMatch())
        throw FormatError(QString("Не удалось прочитать дату «%1»").arg(text));
    const std::optional<QDate> day = parseIsoDay(text);
    if (!day)
        throw FormatError(badDate);
    return *day;
}

} // namespace

QString label(SportMetric metric) {
    switch (metric) {
    case SportMetric::attendance:
        return "Тренировки";
    case SportMetric::weight:
        return "Рабочий вес";
    case SportMetric::reps:
        return "Повторы";
    case SportMetric::volume:
        break;
    }
    return "Тоннаж";
}

// Weight and volume share the kilograms after the switch.
QString unit(SportMetric metric) {
    switch (metric) {
    case SportMetric::attendance:
        return "трен.";
    case SportMetric::reps:
        return "повт";
    case SportMetric::weight:
    case SportMetric::volume:
        break;
    }
    return "кг";
}

// Tells which weight the kilograms stand for: one dumbbell of a pair, or only the load added to
// the body.
QString loadPhrase(LoadKind kind) {
    switch (kind) {
    case LoadKind::dumbbellPair:
        return "На одну гантель";
    case LoadKind::bodyweight:
        return "Дополнительный вес";
    case LoadKind::external:
        break;
    }
    return "Общий вес";
}

// Instants of the same local date give the same result, so they can be compared as days.
Instant sportDay(Instant at) {
    return localMidnight(at.localDate());
}

bool isGoalId(const QString& id) {
    // Exactly 32 lower-case hex digits. `\z` also refuses a trailing line break, which `$` would
    // let through.
    static const QRegularExpression pattern(R"(^[a-f0-9]{32}\z)");
    return pattern.match(id).hasMatch();
}

// Throws FormatError unless the fields fit together. `minimum` changes its meaning with the
// metric: repetitions for a weight goal, kilograms for a repetition goal, and 0 for the other two.
SportGoal::SportGoal(Fields fields) : m_fields(std::move(fields)) {
    const Fields& f = m_fields;
    const bool exercised = f.metric == SportMetric::weight || f.metric == SportMetric::reps;
    // A weight goal of 102.5 with a minimum of 5 passes; a repetition goal of 12.5 does not, as
    // repetitions and attendance need whole targets. A minimum of 0 kilograms is allowed only for
    // bodyweight repetitions. The order matters: the last test reads the exercise, which the
    // earlier comparison with `exercised` has shown to be there.
    const bool valid =
        isGoalId(f.id) && f.start.isValid() && f.due.isValid() && f.due >= f.start
        && f.start.year() >= 1 && f.due.year() <= 9999 && std::isfinite(f.target) && f.target > 0
        && f.target <= limit
        && (whole(f.target)
            || (f.metric != SportMetric::attendance && f.metric != SportMetric::reps))
        && std::isfinite(f.minimum) && f.minimum >= 0 && f.minimum <= limit
        && f.exercise.has_value() == exercised && (exercised || f.minimum == 0)
        && (!f.exercise || !f.exercise->name().trimmed().isEmpty())
        && (f.metric != SportMetric::weight || (f.minimum >= 1 && whole(f.minimum)))
        && (f.metric != SportMetric::reps || f.minimum > 0
            || f.exercise->kind() == LoadKind::bodyweight);
    if (!valid)
        throw FormatError(badGoal);
    if (m_fields.exercise) {
        // A goal keeps only what names the exercise.
        const WorkoutExercise& e = *m_fields.exercise;
        // `e` refers to the value being replaced, which works because the new exercise is complete
        // before it is assigned.
        m_fields.exercise =
            WorkoutExercise({.name = e.name(), .kind = e.kind(), .machine = e.machine()});
    }
}

SportGoal SportGoal::fromJson(const Json& json) {
    if (lenientMember<qint64>(json, "version") != 1)
        throw FormatError("Неизвестный формат цели");
    // Braced members are read in this order, so the first bad one decides which error is thrown.
    Fields fields{
        .id = requiredMember<QString>(json, "id"),
        .metric = requiredMember<SportMetric>(json, "metric"),
        .target = requiredMember<double>(json, "target"),
        .minimum = requiredMember<double>(json, "minimum"),
        .start = storedDay(json, "start"),
        .due = storedDay(json, "due"),
    };
    // The name decides whether there is an exercise; with one, the kind is required and the
    // machine optional. A weight goal without a name gets as far as the constructor and is refused
    // there.
    if (!jsonMember(json, "name").is_null()) {
        fields.exercise = WorkoutExercise({
            .name = requiredMember<QString>(json, "name"),
            .kind = requiredMember<LoadKind>(json, "kind"),
            .machine = optionalMember<MachineStamp>(json, "machine"),
        });
    }
    return SportGoal(std::move(fields));
}

Json SportGoal::toJson() const {
    const auto day = [](QDate date) { return date.toString("yyyy-MM-dd"); };
    Json json = JsonObjectBuilder()
                    .add("version", 1)
                    .add("id", m_fields.id)
                    .add("metric", m_fields.metric)
                    .add("target", m_fields.target)
                    .add("minimum", m_fields.minimum)
                    .add("start", day(m_fields.start))
                    .add("due", day(m_fields.due))
                    .build();
    // Attendance and volume goals have no exercise, so these members are left out for them.
    if (const std::optional<WorkoutExercise>& e = m_fields.exercise) {
        json["name"] = e->name();
        json["kind"] = enumName(e->kind());
        if (e->machine())
            json["machine"] = e->machine()->toJson();
    }
    return json;
}

Instant SportGoal::startsAt() const {
    return localMidnight(m_fields.start);
}

// The midnight after the due day, so that day counts in full: due on 10 May ends as 11 May begins.
// Adding a calendar day rather than 24 hours keeps this right when the clocks change.
Instant SportGoal::endsAt() const {
    return localMidnight(m_fields.due.addDays(1));
}

QString SportGoal::title() const {
    switch (m_fields.metric) {
    case SportMetric::attendance:
        return "Количество тренировок";
    case SportMetric::volume:
        return "Тоннаж за период";
    case SportMetric::weight:
    case SportMetric::reps:
        break;
    }
    // Only weight and repetition goals get here, and the constructor guarantees their exercise.
    return m_fields.exercise->displayName();
}

QString SportGoal::details() const {
    switch (m_fields.metric) {
    case SportMetric::attendance:
        return "Завершённые занятия";
    case SportMetric::volume:
        return "Сумма всех рабочих подходов с известным весом";
    case SportMetric::weight:
        return loadPhrase(m_fields.exercise->kind()) + " · от " + workoutNumber(m_fields.minimum)
               + " повт за подход";
    case SportMetric::reps:
        break;
    }
    // Without a minimum load every bodyweight set counts, so no kilograms are named.
    if (m_fields.exercise->kind() == LoadKind::bodyweight && m_fields.minimum == 0)
        return "Со своим весом, включая подходы с отягощением";
    return loadPhrase(m_fields.exercise->kind()) + " от " + workoutNumber(m_fields.minimum)
           + " кг за подход";
}

QString GoalProgress::label() const {
    return workoutNumber(value) + " из " + workoutNumber(goal.target()) + " " + unit(goal.metric());
}

// The constructor keeps the target above 0, so the division is defined. 3 of 12 gives 0.25, and 15
// of 12 is held at 1 while label() still shows the full value.
double GoalProgress::fraction() const {
    return std::clamp(value / goal.target(), 0.0, 1.0);
}

} // namespace veltram
