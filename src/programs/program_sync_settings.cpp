#include "programs/program_sync_settings.h"

#include "engine/runtime/errors.h"
#include "engine/runtime/text_checks.h"
#include "programs/athlete_goal_preference.h"
#include "programs/training_progress.h"
#include "programs/training_templates.h"
#include "workouts/workout_exercise.h"
#include "workouts/workout_sync_journal.h"

#include <QHash>

#include <algorithm>

namespace veltram {
namespace {

[[noreturn]] void failFormat() {
    throw FormatError(QStringLiteral("Неизвестный формат личной записи"));
}

bool isGoal(const QString& name) {
    return name == QLatin1StringView(AthleteGoalPreference::key);
}

bool isPin(const QString& name) {
    return name == QLatin1StringView(TrainingProgressStore::pinnedKey);
}

bool isPlanDay(const QString& name) {
    static const engine::WholeTextPattern pattern(
        QStringLiteral("veltram\\.training\\.plan\\.v1\\.[a-f0-9]{64}"));
    return pattern.matches(name);
}

void validateDay(const QString& value) {
    const Json day = decodeJson(value);
    const Json* exercises = &day;
    if (day.is_object()) {
        const Json& title = jsonMember(day, "title");
        const Json& list = jsonMember(day, "exercises");
        if ((!title.is_null() && !title.is_string()) || (!list.is_null() && !list.is_array())
            || (title.is_null() && list.is_null()))
            failFormat();
        exercises = &list;
    } else if (!day.is_array()) {
        failFormat();
    }
    if (exercises->is_array()) {
        for (const Json& exercise : *exercises) {
            if (!exercise.is_object())
                failFormat();
            WorkoutExercise::fromJson(exercise);
        }
    }
}

QString daysPrefix() {
    return TrainingProgressStore::daysKey(QString());
}

} // namespace

bool ProgramSyncSettings::packsInto(const QString& name) const {
    return name.startsWith(daysPrefix()) && isSyncId(name.mid(daysPrefix().size()));
}

SyncRecordMap ProgramSyncSettings::unpack(const QString& name, const QString& text) const {
    const QString program = name.mid(daysPrefix().size());
    const Json days = decodeJson(text);
    if (!days.is_array())
        throw JsonTypeError("days");
    SyncRecordMap records;
    for (const Json& day : days) {
        if (!day.is_string())
            throw JsonTypeError("days");
        records.insert(QStringLiteral("done:") + program + u':' + day.get<QString>(),
                       QStringLiteral("1"));
    }
    return records;
}

void ProgramSyncSettings::checkPacked(const QString& key, const QString& value) const {
    const QStringList parts = key.split(u':');
    if (parts.size() != 3 || !std::ranges::all_of(parts, isSyncId) || value != u"1")
        failFormat();
}

SyncRecordMap ProgramSyncSettings::pack(const SyncRecordMap& records) const {
    QStringList programs;
    QHash<QString, QStringList> doneDays;
    for (const auto& [key, value] : records) {
        const QStringList parts = key.split(u':');
        const QString& program = parts.at(1);
        if (!doneDays.contains(program))
            programs.append(program);
        doneDays[program].append(parts.at(2));
    }
    SyncRecordMap entries;
    for (const QString& program : programs) {
        Json days = Json::array();
        for (const QString& day : doneDays.value(program))
            days.push_back(day);
        entries.insert(TrainingProgressStore::daysKey(program), encodeJson(days));
    }
    return entries;
}

bool ProgramSyncSettings::names(const QString& name) const {
    return isGoal(name) || isPin(name) || isPlanDay(name);
}

bool ProgramSyncSettings::shows(const QString& name) const {
    return isGoal(name) || isPin(name) || name.startsWith(u"veltram.training.plan.v1.");
}

void ProgramSyncSettings::validate(const QString& name, const QString& value) const {
    if (isGoal(name)) {
        const auto goals = enumValues<TrainingGoal>();
        if (std::ranges::none_of(goals, [&](TrainingGoal goal) { return enumName(goal) == value; }))
            throw ArgumentError(QStringLiteral("Неизвестная цель тренировок"));
    } else if (isPin(name)) {
        if (!isSyncId(value))
            failFormat();
    } else if (isPlanDay(name)) {
        validateDay(value);
    } else {
        failFormat();
    }
}

std::optional<QString> ProgramSyncSettings::lock(const QString& name) const {
    if (isPin(name) || name.startsWith(TrainingProgressStore::daysKey(QString())))
        return QString::fromLatin1(TrainingProgressStore::recordLock);
    return std::nullopt;
}

QString ProgramSyncSettings::label(const QString& name) const {
    if (isGoal(name))
        return QStringLiteral("Цель тренировок");
    if (isPin(name))
        return QStringLiteral("Закреплённая программа");
    return QStringLiteral("День программы");
}

SyncPreview ProgramSyncSettings::preview(const QString& name, const QString& text) const {
    using namespace sync_format;
    SyncPreview preview;
    if (isGoal(name)) {
        preview.title = veltram::label(member<TrainingGoal>(Json(text)));
        return preview;
    }
    if (isPin(name)) {
        const auto program = trainingTemplateById(text);
        preview.title = program ? program->title() : QStringLiteral("Программа из каталога");
        return preview;
    }
    // A day's plan reads as a workout: a bare list stands as its exercises.
    Json record = decodeJson(text);
    if (!record.is_object()) {
        Json wrapped = Json::object();
        wrapped["exercises"] = record;
        record = wrapped;
    }
    workoutPreviewFields(record, preview.fields);
    preview.title =
        join({jsonText(jsonMember(record, "title")), date(jsonMember(record, "startedAt"))});
    return preview;
}

} // namespace veltram
