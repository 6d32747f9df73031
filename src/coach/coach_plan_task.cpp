#include "coach/coach_plan_task.h"

#include "data/json_members.h"
#include "workouts/workout_format.h"

#include <QCryptographicHash>

#include <cmath>

namespace veltram {

QString planSetLabel(const WorkoutExercise& exercise, const WorkoutSet& set) {
    QStringList parts;
    if (set.kg() != 0 || exercise.kind() == LoadKind::bodyweight)
        parts << workoutSetLabel(set, exercise.kind());
    else
        parts << QString::number(set.reps()) + " повт · вес на выбор";
    if (set.warmup())
        parts << "разминка";
    return parts.join(" · ");
}

bool planSetsAcceptable(const QList<WorkoutSet>& sets) {
    if (sets.size() > PlanLimits::sets)
        return false;
    return std::ranges::all_of(sets, [](const WorkoutSet& set) {
        return set.reps() >= PlanLimits::minReps && set.reps() <= PlanLimits::maxReps
               && std::isfinite(set.kg()) && set.kg() >= 0 && set.kg() <= PlanLimits::maxKg;
    });
}

qsizetype codePoints(const QString& text) {
    return text.toUcs4().size();
}

std::optional<QString> planTaskWorkoutProblem(const CoachTask& task) {
    const bool fits = task.exercises.size() <= PlanLimits::exercises
                      && std::ranges::all_of(task.exercises, [](const WorkoutExercise& exercise) {
                             return planSetsAcceptable(exercise.sets());
                         });
    if (fits)
        return std::nullopt;
    return "Задание не подходит для тренировки: допустимо до 24 упражнений, до 20 подходов, от 1 "
           "до 1000 повторений и до 3000 кг. Попросите тренера исправить задание";
}

QDate repeatedPlanDate(QDate date) {
    return date.addDays(7);
}

QList<WorkoutSet> asPlanned(const QList<WorkoutSet>& sets) {
    QList<WorkoutSet> planned;
    for (const WorkoutSet& set : sets)
        planned.append(WorkoutSet({.kg = set.kg(), .reps = set.reps(), .warmup = set.warmup()}));
    return planned;
}

QString planTaskFingerprint(const CoachTask& task) {
    return QString::fromLatin1(
        QCryptographicHash::hash(encodeJsonUtf8(task.toJson()), QCryptographicHash::Sha256)
            .toHex());
}

namespace {
constexpr auto planProgramPrefix = "coach-";
}

QString planProgramId(const QString& roomId) {
    return planProgramPrefix + roomId;
}

bool isPlanProgram(const QString& programId) {
    return programId.startsWith(QLatin1StringView(planProgramPrefix));
}

WorkoutSession planTaskWorkout(const CoachTask& task, const QString& roomId) {
    QList<WorkoutExercise> exercises;
    for (const WorkoutExercise& exercise : task.exercises) {
        exercises.append(WorkoutExercise({.name = exercise.name(),
                                          .kind = exercise.kind(),
                                          .sets = asPlanned(exercise.sets()),
                                          .primaryMuscle = exercise.primaryMuscle(),
                                          .restSeconds = exercise.restSeconds()}));
    }
    QString text = workoutDate(Instant::fromLocal(task.date, QTime(0, 0)), true);
    if (!task.description.isEmpty())
        text += '\n' + task.description;
    WorkoutSource source{.programId = planProgramId(roomId),
                         .dayId = planTaskFingerprint(task),
                         .programTitle = "План тренера",
                         .dayTitle = task.title,
                         .text = text};
    return WorkoutSession::start(
        {.title = task.title, .source = std::move(source), .exercises = exercises});
}

Json PlanFollowUp::toJson() const {
    Json json = Json::object();
    json["version"] = version;
    json["roomId"] = roomId;
    json["taskId"] = taskId;
    json["fingerprint"] = fingerprint;
    json["revision"] = revision;
    json["scope"] = scope;
    json["accountId"] = accountId;
    return json;
}

std::optional<PlanFollowUp> PlanFollowUp::fromJson(const Json& json) {
    if (!json.is_object() || lenientMember<qint64>(json, "version") != version)
        return std::nullopt;
    const auto text = [&](std::string_view name) { return lenientMember<QString>(json, name); };
    const auto revision = lenientMember<qint64>(json, "revision");
    PlanFollowUp read{.roomId = text("roomId").value_or(QString()),
                      .taskId = text("taskId").value_or(QString()),
                      .fingerprint = text("fingerprint").value_or(QString()),
                      .revision = revision.value_or(-1),
                      .scope = text("scope").value_or(QString()),
                      .accountId = text("accountId").value_or(QString())};
    const bool complete = text("scope") && !read.roomId.isEmpty() && !read.taskId.isEmpty()
                          && read.fingerprint.size() == 64 && revision && *revision >= 0
                          && !read.accountId.isEmpty();
    if (!complete)
        return std::nullopt;
    return read;
}

} // namespace veltram
