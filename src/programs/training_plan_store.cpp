/*
 * Turns a day's edit into one JSON record and back, under a key derived from the program and day
 * ids. Exercises alone are stored as a bare array; a title of the athlete's own makes the record
 * an object. Saving neither part removes the record.
 */
#include "programs/training_plan_store.h"

#include "data/browser_records_native.h"
#include "data/identifiers.h"
#include "data/json_members.h"
#include "data/text.h"

namespace veltram {
namespace {

constexpr auto storage = ProfileSecureStorage::scoped();

const QString unreadablePlan = QStringLiteral("Не удалось прочитать личный план дня");

Json exercisesJson(const QList<WorkoutExercise>& exercises) {
    Json list = Json::array();
    for (const WorkoutExercise& exercise : ownTrainingPlan(exercises))
        list.push_back(exercise.toJson());
    return list;
}

TrainingDayEdit readPlan(const QString& text) {
    Json json;
    try {
        json = decodeJson(text);
    } catch (const FormatError&) {
        // Replaces the parser's error, so that broken JSON and JSON of the wrong shape carry the
        // same message.
        throw FormatError(unreadablePlan);
    }
    if (json.is_array())
        return {.exercises = detail::readJson<QList<WorkoutExercise>>(json, "exercises")};
    if (!json.is_object())
        throw FormatError(unreadablePlan);
    return {.exercises = optionalMember<QList<WorkoutExercise>>(json, "exercises"),
            .title = optionalMember<QString>(json, "title")};
}

} // namespace

// Encoding the ids as an array keeps the border between them: ("a", "bc") and ("ab", "c") give
// different text, where joined they would both be "abc". Another encoding would no longer find the
// plans already saved.
QString TrainingPlanStore::key(const QString& programId, const QString& dayId) {
    return "veltram.training.plan.v1." + contentKey(encodeJson(Json::array({programId, dayId})));
}

Task<std::optional<TrainingDayEdit>> TrainingPlanStore::readEdit(QString programId,
                                                                 QString dayId) const {
    const std::optional<QString> stored = co_await storage.read(key(programId, dayId));
    if (!stored)
        co_return std::nullopt;
    co_return readPlan(*stored);
}

Task<> TrainingPlanStore::saveDay(QString programId, QString dayId,
                                  std::optional<QList<WorkoutExercise>> exercises,
                                  std::optional<QString> title) const {
    // Checked before the storage is touched, so a blank title leaves the stored plan alone.
    if (title) {
        *title = trim(*title);
        if (title->isEmpty())
            throw ArgumentError("Введите название тренировки");
    }
    if (!exercises && !title)
        co_return co_await resetDay(programId, dayId);
    // Null for a title alone, which gives {"title": "Ноги", "exercises": null}. The return above
    // rules out storing a bare null.
    const Json list = exercises ? exercisesJson(*exercises) : Json();
    Json plan = list;
    if (title)
        plan = Json::object({{"title", *title}, {"exercises", list}});
    co_await storage.write(key(programId, dayId), encodeJson(plan));
}

Task<> TrainingPlanStore::resetDay(QString programId, QString dayId) const {
    return storage.remove(key(programId, dayId));
}

} // namespace veltram
