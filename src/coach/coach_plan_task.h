#pragma once

// The rules of a plan task apart from its screens: the line of a planned set and the limits a task
// keeps, checked by the editor before a task is sent and again on the athlete's device before a
// task received from the room becomes a workout.

#include "coach/coach_records.h"
#include "data/json.h"
#include "workouts/workout_models.h"

#include <optional>

namespace veltram {

/// The limits of one task.
struct PlanLimits {
    static constexpr qsizetype tasks = 250;
    static constexpr qsizetype exercises = 24;
    static constexpr qsizetype sets = 20;
    static constexpr qint64 minReps = 1;
    static constexpr qint64 maxReps = 1000;
    static constexpr double maxKg = 3000;
    static constexpr qsizetype title = 80;
    static constexpr qsizetype description = 800;
    /// Code points of an exercise's name, as long as the exercise picker lets one be typed.
    static constexpr qsizetype exerciseName = 80;
};

/// The refusal of a set-dialog result outside the limits.
inline constexpr auto planSetsRefusal =
    "Допустимо до 20 подходов, от 1 до 1000 повторений и до 3000 кг";
/// The refusal of a title or an explanation too long by code points.
inline constexpr auto planTextRefusal =
    "Сократите текст задания. Составные эмодзи могут занимать несколько символов";

/// The line of one planned set: `workoutSetLabel` for a weight or a body-weight exercise, else the
/// repetitions with "повт · вес на выбор"; a warm-up adds "разминка".
QString planSetLabel(const WorkoutExercise& exercise, const WorkoutSet& set);

/// At most 20 sets, each of 1 to 1000 repetitions and a finite weight from 0 to 3000 kg.
bool planSetsAcceptable(const QList<WorkoutSet>& sets);

/// The number of Unicode code points of a text.
qsizetype codePoints(const QString& text);

/// Why a task received from the room cannot become a workout on this device: more than 24
/// exercises, or an exercise whose sets leave the limits. None when it can; an exercise without
/// sets is allowed, the athlete adds them in the workout.
std::optional<QString> planTaskWorkoutProblem(const CoachTask& task);

/// The date of a repeated task: the same calendar day one week later.
QDate repeatedPlanDate(QDate date);

/// The sets as a plan holds them: weight, repetitions and the warm-up mark, never done.
QList<WorkoutSet> asPlanned(const QList<WorkoutSet>& sets);

/// The lowercase hexadecimal SHA-256 of the task's `CoachTask::toJson` text: what identifies its
/// content, and the day id of its workout.
QString planTaskFingerprint(const CoachTask& task);

/// The program id of the workouts of a room's tasks: "coach-" and the room id.
QString planProgramId(const QString& roomId);
/// Whether a workout's program is a room's plan, whose days only the plan may mark.
bool isPlanProgram(const QString& programId);

/// A new open workout of the task: its title, its exercises with their planned sets (none done),
/// and the source of the room's plan, whose day is the task's fingerprint.
WorkoutSession planTaskWorkout(const CoachTask& task, const QString& roomId);

/// What the plan keeps beside the draft of a task's workout, so that a finish after the program
/// restarted can still mark the task: the room and the task, the content and revision seen at the
/// start, and the account and record scope it started under. No token: the mark is sent only
/// when that account is signed in again under that scope.
struct PlanFollowUp {
    static constexpr int version = 1;

    QString roomId;
    QString taskId;
    QString fingerprint;
    qint64 revision = 0;
    QString scope;
    QString accountId;

    Json toJson() const;
    /// None for anything that is not a follow-up of this version with every member in place.
    static std::optional<PlanFollowUp> fromJson(const Json& json);

    bool operator==(const PlanFollowUp&) const = default;
};

} // namespace veltram
