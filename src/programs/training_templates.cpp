#include "programs/training_templates.h"

#include "programs/training_templates_data.h"
#include "workouts/workout_catalog.h"

#include <QHash>

namespace veltram {
namespace {

using namespace templates;

constexpr auto warmUpAdvice = "Перед первым тяжёлым движением сделайте несколько лёгких "
                              "подходов, постепенно приближаясь к рабочему весу.";

TrainingPrescription prescription(const Lift& lift, int week) {
    const WorkoutPreset* preset = matchWorkoutPreset(lift.name);
    // The tables name presets only; the tests of the tables make sure of it.
    Q_ASSERT(preset && preset->name() == lift.name);
    const qint64 reps = lift.repsMin;
    const WorkoutSet planned(
        lift.perSide ? WorkoutSet::Fields{.reps = 2 * reps, .leftReps = reps, .rightReps = reps}
                     : WorkoutSet::Fields{.reps = reps});
    return {
        .exercise = preset->copyWith({.sets = QList<WorkoutSet>(lift.sets, planned)}),
        .repsMin = lift.repsMin,
        .repsMax = lift.repsMax,
        .reserve = week == 2 && lift.secondWeekRir > 0 ? lift.secondWeekRir : lift.rir,
        .rest = lift.rest,
        .perSide = lift.perSide,
    };
}

/// Week 1 and then week 2 of the three workouts.
QList<TrainingDay> twoWeeks(const std::vector<const Session*>& sessions) {
    QList<TrainingDay> days;
    for (int week = 1; week <= 2; ++week) {
        for (size_t at = 0; at < sessions.size(); ++at) {
            const Session& session = *sessions[at];
            const QString number = QString::number(at + 1);
            QList<TrainingPrescription> prescriptions;
            for (const Lift& lift : session.lifts)
                prescriptions.append(prescription(lift, week));
            days.append(TrainingDay({
                .title = "Тренировка " + number + " · " + session.title,
                .text = QString(warmUpAdvice) + "\n\n" + session.note,
                .id = 'w' + QString::number(week) + "-d" + number,
                .week = week,
                .prescriptions = prescriptions,
            }));
        }
    }
    return days;
}

TrainingProgram goalTemplate(TrainingGoal goal) {
    const GoalPlan& plan = goalPlan(goal);
    std::vector<const Session*> sessions;
    for (const Session& session : plan.sessions)
        sessions.push_back(&session);
    return TrainingProgram({
        .id = "local-goal-" + enumName(goal),
        .goal = goal,
        .title = "План для " + genitive(goal),
        .summary = plan.summary,
        .guide = plan.guide,
        .days = twoWeeks(sessions),
    });
}

TrainingProgram focusTemplate(const FocusPlan& plan, QString id, QString title, MuscleGroup group,
                              std::optional<MuscleFocus> region) {
    const TrainingGuide guide{
        .schedule = schedule,
        .firstWeek = "Первое и третье занятия начинаются с выбранной группы. Среднее поддерживает "
                     "остальные группы. Используйте работу на целевую группу из плана как "
                     "основной объём недели. Запишите вес и повторы, сохраняя запас из карточки.",
        .secondWeek = "Сохраните число подходов. Повторите движения и сверьте фактические повторы "
                      "и запас. При накопленной усталости оставьте прежний вес или сократите один "
                      "вспомогательный подход.",
        .progression =
            "Если во всех рабочих подходах достигли верхней границы с указанным запасом и "
            "устойчивой техникой, на следующем таком занятии добавьте минимальный шаг веса и "
            "вернитесь к нижней границе. Пока верхняя граница получается лишь в части подходов, "
            "оставьте вес и постепенно добавляйте повторы. Если с текущим весом не получается "
            "нижняя граница с заданным запасом, уменьшите вес. После двух недель можно повторить "
            "блок с последними посильными весами.",
        .notice = QString(plan.notice),
    };
    return TrainingProgram({
        .id = std::move(id),
        .goal = TrainingGoal::muscleGain,
        .title = "Акцент на мышцы · " + title,
        .summary = plan.summary,
        .group = group,
        .region = region,
        .guide = guide,
        .days = twoWeeks({&plan.first, &plan.second, &plan.third}),
    });
}

struct Built {
    QList<TrainingProgram> list;
    QHash<QString, qsizetype> byId;
};

const Built& built() {
    static const Built all = [] {
        Built result;
        for (const TrainingGoal goal : enumValues<TrainingGoal>())
            result.list.append(goalTemplate(goal));
        for (const MuscleGroup group : enumValues<MuscleGroup>())
            result.list.append(focusTemplate(focusPlan(group), "local-focus-" + enumName(group),
                                             label(group), group, std::nullopt));
        for (const MuscleFocus region : enumValues<MuscleFocus>())
            result.list.append(focusTemplate(focusPlan(region),
                                             "local-focus-region-" + enumName(region),
                                             label(region), veltram::group(region), region));
        for (qsizetype at = 0; at < result.list.size(); ++at)
            result.byId.insert(result.list[at].id(), at);
        return result;
    }();
    return all;
}

} // namespace

const QList<TrainingProgram>& trainingTemplates() {
    return built().list;
}

std::optional<TrainingProgram> trainingTemplateById(const QString& id) {
    const auto found = built().byId.constFind(id);
    if (found == built().byId.cend())
        return std::nullopt;
    return built().list[*found];
}

bool isTrainingTemplate(const QString& id) {
    return built().byId.contains(id);
}

TrainingProgram trainingTemplateFor(MuscleGroup group) {
    return *trainingTemplateById("local-focus-" + enumName(group));
}

TrainingProgram trainingTemplateForRegion(MuscleFocus region) {
    return *trainingTemplateById("local-focus-region-" + enumName(region));
}

} // namespace veltram
