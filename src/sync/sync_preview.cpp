#include "sync/sync_preview.h"

#include "day/day_task.h"
#include "day/sport_goal.h"
#include "energy/energy_activity_catalog.h"
#include "engine/runtime/errors.h"
#include "medications/peptide_plan.h"
#include "programs/training_program.h"
#include "programs/training_templates.h"
#include "references/lab_checks.h"
#include "workouts/workout_models.h"
#include "workouts/workout_muscle_group.h"
#include "workouts/workout_setup.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace veltram {

namespace sync_format {

QString join(const QList<std::optional<QString>>& parts) {
    QStringList kept;
    for (const auto& part : parts) {
        if (part && !part->isEmpty())
            kept.append(*part);
    }
    return kept.join(QStringLiteral(" · "));
}

QString number(const Json& value) {
    if (!value.is_number())
        return QStringLiteral("—");
    QString text = encodeJson(value);
    if (text.endsWith(u".0"))
        text.chop(2);
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0)
        text[point] = u',';
    return text;
}

QString percent(const Json& value) {
    if (!value.is_number())
        return number(value);
    const double share = value.get<double>() * 100;
    return number(Json(QString::number(share, 'f', 3).toDouble())) + u'%';
}

namespace {

QString dayLabel(QDate day) {
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

QString timeLabel(const QDateTime& local) {
    const QTime time = local.time();
    QString text = dayLabel(local.date()) + u' ' + time.toString(QStringLiteral("HH:mm"));
    if (time.second() != 0)
        text += time.toString(QStringLiteral(":ss"));
    return text;
}

} // namespace

QString date(const Json& value, bool dayOnly) {
    if (value.is_string()) {
        const QString text = value.get<QString>();
        const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (moment.isValid())
            return dayOnly ? dayLabel(moment.date()) : timeLabel(moment.toLocalTime());
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (!day.isValid())
            return {};
        return dayOnly ? dayLabel(day) : timeLabel(day.startOfDay());
    }
    if (!value.is_number_integer())
        return {};
    constexpr qint64 limit = 8'640'000'000'000'000'000;
    if (value.is_number_unsigned() && value.get<quint64>() > quint64(limit))
        return {};
    const qint64 micros = value.get<qint64>();
    if (micros > limit || micros < -limit)
        return {};
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(micros / 1000).toLocalTime();
    return dayOnly ? dayLabel(local.date()) : timeLabel(local);
}

QString asText(const Json& value) {
    if (value.is_string())
        return value.get<QString>();
    return encodeJson(value);
}

} // namespace sync_format

namespace {

using namespace sync_format;
using Fields = QList<std::pair<QString, QString>>;

[[noreturn]] void failRecord() {
    throw FormatError(QStringLiteral("Не удалось показать запись"));
}

template <NamedEnum Enum>
Enum member(const Json& value) {
    if (!value.is_string())
        failRecord();
    const auto found = enumFromName<Enum>(value.get<QString>());
    if (!found)
        failRecord();
    return *found;
}

/// A text member, when it is present and not null.
std::optional<QString> textOf(const Json& object, std::string_view name) {
    const Json& value = jsonMember(object, name);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        failRecord();
    return value.get<QString>();
}

std::optional<QString> optionalText(const Json& value) {
    return jsonText(value);
}

const Json& listOrEmpty(const Json& object, std::string_view name) {
    static const Json empty = Json::array();
    const Json& value = jsonMember(object, name);
    if (value.is_null())
        return empty;
    if (!value.is_array())
        failRecord();
    return value;
}

bool flag(const Json& object, std::string_view name) {
    const Json& value = jsonMember(object, name);
    if (!value.is_boolean())
        failRecord();
    return value.get<bool>();
}

QString kilograms(const Json& value) {
    return number(value) + QStringLiteral(" кг");
}

QString setText(const Json& exercise, const Json& set) {
    const QString kind = jsonText(jsonMember(exercise, "kind")).value_or(QString());
    QString load = kilograms(jsonMember(set, "kg"));
    if (kind == u"dumbbellPair") {
        load = QStringLiteral("2 гантели по ") + load;
    } else if (kind == u"bodyweight") {
        const Json& body = jsonMember(set, "bodyWeightKg");
        load = join({QStringLiteral("Свой вес"),
                     body.is_null() ? std::nullopt : std::optional(kilograms(body)), u'+' + load});
    }
    const Json& left = jsonMember(set, "leftReps");
    const Json& right = jsonMember(set, "rightReps");
    const auto repsOf = [](const Json& value) {
        return value.is_null() ? QStringLiteral("—") : asText(value);
    };
    const QString reps = left.is_null() && right.is_null()
                             ? QStringLiteral("повторы ") + repsOf(jsonMember(set, "reps"))
                             : QStringLiteral("слева ") + repsOf(left)
                                   + QStringLiteral(" · справа ") + repsOf(right);
    const Json& done = jsonMember(set, "done");
    const Json& rir = jsonMember(set, "rir");
    return join(
        {optionalText(jsonMember(exercise, "name")), load, reps,
         done.is_null() ? std::nullopt
                        : std::optional(done == Json(true) ? QStringLiteral("выполнен")
                                                           : QStringLiteral("не выполнен")),
         jsonMember(set, "warmup") == Json(true) ? std::optional(QStringLiteral("разминка"))
                                                 : std::nullopt,
         rir.is_null() ? std::nullopt : std::optional(QStringLiteral("в запасе ") + asText(rir))});
}

void exerciseFields(const Json& workout, Fields& fields) {
    if (jsonMember(workout, "paired") == Json(true))
        fields.append(
            {QStringLiteral("Парная тренировка"), jsonMember(workout, "partnerTurn") == Json(true)
                                                      ? QStringLiteral("Очередь напарника")
                                                      : QStringLiteral("Моя очередь")});
    if (const Json& finished = jsonMember(workout, "finishedAt"); !finished.is_null())
        fields.append({QStringLiteral("Окончание"), date(finished)});
    if (const Json& readiness = jsonMember(workout, "readiness"); !readiness.is_null())
        fields.append({QStringLiteral("Самочувствие"), label(member<WorkoutReadiness>(readiness))});
    if (const Json& source = jsonMember(workout, "source"); source.is_object())
        fields.append(
            {QStringLiteral("По плану"), join({optionalText(jsonMember(source, "programTitle")),
                                               optionalText(jsonMember(source, "dayTitle")),
                                               optionalText(jsonMember(source, "text"))})});
    if (const Json& gaps = jsonMember(workout, "unfinishedPlan"); gaps.is_array()) {
        for (const Json& gap : gaps) {
            if (gap.is_object())
                fields.append({QStringLiteral("Пропущенные подходы · ")
                                   + jsonText(jsonMember(gap, "exerciseName")).value_or(QString()),
                               asText(jsonMember(gap, "pendingSets"))});
        }
    }

    QList<const Json*> exercises;
    for (const Json& item : listOrEmpty(workout, "exercises")) {
        if (item.is_object())
            exercises.append(&item);
    }
    if (exercises.isEmpty())
        return;
    qsizetype setCount = 0;
    for (const Json* exercise : exercises)
        setCount += std::ssize(listOrEmpty(*exercise, "sets"));
    fields.append({QStringLiteral("Упражнений"), QString::number(exercises.size())});
    fields.append({QStringLiteral("Подходов"), QString::number(setCount)});

    for (qsizetype index = 0; index < exercises.size(); ++index) {
        const Json& exercise = *exercises.at(index);
        const QString n = QString::number(index + 1);
        const auto name = optionalText(jsonMember(exercise, "name"));
        const QString named =
            n + QStringLiteral(". ") + name.value_or(QStringLiteral("Упражнение"));
        const Json& sets = listOrEmpty(exercise, "sets");
        if (sets.empty())
            fields.append(
                {QStringLiteral("Упражнение ") + n, join({name, QStringLiteral("Без подходов")})});
        if (const Json& muscle = jsonMember(exercise, "primaryMuscle"); !muscle.is_null()) {
            const auto group = enumFromName<MuscleGroup>(jsonText(muscle).value_or(QString()));
            fields.append({named + QStringLiteral(" · нагрузка"),
                           group ? label(*group) : QStringLiteral("Другая группа мышц")});
        }
        if (const Json& rest = jsonMember(exercise, "restSeconds"); !rest.is_null())
            fields.append(
                {named + QStringLiteral(" · отдых"), asText(rest) + QStringLiteral(" с")});
        if (const Json& machine = jsonMember(exercise, "machine"); machine.is_object()) {
            fields.append({named + QStringLiteral(" · тренажёр"),
                           join({optionalText(jsonMember(machine, "gym")),
                                 optionalText(jsonMember(machine, "name"))})});
            const std::pair<const char*, QString> settings[] = {
                {"seat", QStringLiteral(" · сиденье")},
                {"stop", QStringLiteral(" · ограничитель")},
                {"note", QStringLiteral(" · настройки")}};
            for (const auto& [setting, suffix] : settings) {
                if (const Json& value = jsonMember(machine, setting); !value.is_null())
                    fields.append({named + suffix, asText(value)});
            }
        }
        if (const Json& block = jsonMember(exercise, "block"); block.is_object()) {
            const auto kind =
                enumFromName<BlockKind>(jsonText(jsonMember(block, "kind")).value_or(QString()));
            fields.append({named + QStringLiteral(" · блок"),
                           kind ? label(*kind) : QStringLiteral("Группа упражнений")});
        }
        if (jsonMember(exercise, "deferred") == Json(true))
            fields.append({named + QStringLiteral(" · порядок"), QStringLiteral("Отложено")});
        const auto setFields = [&](const Json& list, const QString& prefix) {
            int m = 0;
            for (const Json& set : list) {
                if (!set.is_object())
                    continue;
                fields.append({prefix + n + QStringLiteral(" · подход ") + QString::number(++m),
                               setText(exercise, set)});
            }
        };
        setFields(sets, QStringLiteral("Упражнение "));
        if (const Json& partner = jsonMember(exercise, "partnerSets"); partner.is_array())
            setFields(partner, QStringLiteral("Напарник · Упражнение "));
    }
}

QString doseText(const Json& object, std::string_view amount) {
    std::optional<QString> value;
    if (const Json& quantity = jsonMember(object, amount); !quantity.is_null()) {
        const Json& unit = jsonMember(object, "unit");
        const QString unitLabel = unit.is_null() ? QString() : label(member<PeptideUnit>(unit));
        value = (number(quantity) + u' ' + unitLabel).trimmed();
    }
    std::optional<QString> pen;
    if (const Json& units = jsonMember(object, "penUnits"); !units.is_null())
        pen = number(units) + QStringLiteral(" ед. ручки");
    return join({value, pen});
}

void planFields(const Json& plan, Fields& fields) {
    const auto present = [&](std::string_view name) { return !jsonMember(plan, name).is_null(); };
    if (present("kind"))
        fields.append({QStringLiteral("Дневник"), jsonMember(plan, "kind") == Json("medication")
                                                      ? QStringLiteral("Препараты")
                                                      : QStringLiteral("Пептиды")});
    if (present("dose")) {
        if (const QString dose = doseText(plan, "dose"); !dose.isEmpty())
            fields.append({QStringLiteral("Доза"), dose});
    }
    if (present("halfLifeHours"))
        fields.append({QStringLiteral("Полувыведение"),
                       number(jsonMember(plan, "halfLifeHours")) + QStringLiteral(" ч")});
    if (present("intervalDays"))
        fields.append({QStringLiteral("Интервал"),
                       asText(jsonMember(plan, "intervalDays")) + QStringLiteral(" дн.")});
    if (present("start"))
        fields.append({QStringLiteral("Начало"), date(jsonMember(plan, "start"))});
    if (present("scheduleEnabled"))
        fields.append({QStringLiteral("Расписание"), flag(plan, "scheduleEnabled")
                                                         ? QStringLiteral("Включено")
                                                         : QStringLiteral("Выключено")});
    if (const auto label = textOf(plan, "scheduleLabel"))
        fields.append({QStringLiteral("План"), *label});
    if (const Json& records = jsonMember(plan, "records"); records.is_array()) {
        fields.append({QStringLiteral("Записей"), QString::number(records.size())});
        int k = 0;
        for (const Json& record : records) {
            if (record.is_object())
                fields.append({QStringLiteral("Приём ") + QString::number(++k),
                               join({date(jsonMember(record, "at")), doseText(record, "amount")})});
        }
    }
    if (const Json& planned = jsonMember(plan, "plannedDates"); planned.is_array()) {
        int k = 0;
        for (const Json& item : planned)
            fields.append({QStringLiteral("По плану ") + QString::number(++k), date(item)});
    }
}

QString activityText(const Json& activity) {
    if (!activity.is_object())
        failRecord();
    const auto present = [&](std::string_view name) {
        return !jsonMember(activity, name).is_null();
    };
    return join(
        {present("kind")
             ? std::optional(label(member<EnergyActivityKind>(jsonMember(activity, "kind"))))
             : std::nullopt,
         present("minutes")
             ? std::optional(asText(jsonMember(activity, "minutes")) + QStringLiteral(" мин"))
             : std::nullopt,
         present("intensity") ? std::optional(
             QStringLiteral("нагрузка ")
             + label(member<EnergyIntensity>(jsonMember(activity, "intensity"))).toLower())
                              : std::nullopt,
         jsonMember(activity, "excluded") == Json(true) ? std::optional(QStringLiteral("исключена"))
                                                        : std::nullopt});
}

void energyFields(const Json& data, Fields& fields) {
    const auto present = [&](std::string_view name) { return !jsonMember(data, name).is_null(); };
    const std::tuple<const char*, QString, QString> numbers[] = {
        {"intakeKcal", QStringLiteral("Питание"), QStringLiteral(" ккал")},
        {"weightKg", QStringLiteral("Вес"), QStringLiteral(" кг")},
        {"heightCm", QStringLiteral("Рост"), QStringLiteral(" см")}};
    for (const auto& [memberName, name, unit] : numbers) {
        if (present(memberName))
            fields.append({name, number(jsonMember(data, memberName)) + unit});
    }
    if (present("ageYears"))
        fields.append({QStringLiteral("Возраст"), asText(jsonMember(data, "ageYears"))});
    if (present("sex"))
        fields.append({QStringLiteral("Пол"), jsonMember(data, "sex") == Json("male")
                                                  ? QStringLiteral("Мужской")
                                                  : QStringLiteral("Женский")});
    if (present("walkingSteps"))
        fields.append({QStringLiteral("Шаги"), asText(jsonMember(data, "walkingSteps"))});
    if (present("routine"))
        fields.append({QStringLiteral("Обычное занятие"),
                       label(member<EnergyRoutine>(jsonMember(data, "routine")))});
    if (present("isComplete"))
        fields.append({QStringLiteral("Статус"), flag(data, "isComplete")
                                                     ? QStringLiteral("День завершён")
                                                     : QStringLiteral("Черновик")});
    if (present("includeManualStrengthWithJournal"))
        fields.append({QStringLiteral("Учитывать силовую вручную"),
                       flag(data, "includeManualStrengthWithJournal") ? QStringLiteral("Да")
                                                                      : QStringLiteral("Нет")});
    if (const Json& activities = jsonMember(data, "activities"); activities.is_array()) {
        int k = 0;
        for (const Json& activity : activities) {
            if (activity.is_object())
                fields.append(
                    {QStringLiteral("Занятие ") + QString::number(++k), activityText(activity)});
        }
    }
    if (const Json& overrides = jsonMember(data, "workoutOverrides"); overrides.is_object()) {
        QStringList keys;
        for (auto item = overrides.begin(); item != overrides.end(); ++item)
            keys.append(QString::fromStdString(item.key()));
        std::ranges::sort(keys);
        int k = 0;
        for (const QString& key : keys)
            fields.append({QStringLiteral("Тренировка ") + QString::number(++k),
                           activityText(overrides.at(key.toStdString()))});
    }
}

void measureFields(const Json& record, Fields& fields) {
    const Json& values = jsonMember(record, "values");
    if (!values.is_null() && !values.is_object())
        failRecord();
    const std::tuple<const char*, QString, QString> metrics[] = {
        {"weight", QStringLiteral("Вес"), QStringLiteral("кг")},
        {"height", QStringLiteral("Рост"), QStringLiteral("см")},
        {"waist", QStringLiteral("Талия"), QStringLiteral("см")},
        {"chest", QStringLiteral("Грудь"), QStringLiteral("см")},
        {"hips", QStringLiteral("Ягодицы"), QStringLiteral("см")},
        {"biceps", QStringLiteral("Бицепс"), QStringLiteral("см")},
        {"thigh", QStringLiteral("Бедро"), QStringLiteral("см")}};
    for (const auto& [metric, name, unit] : metrics) {
        if (const Json& value = jsonMember(values, metric); value.is_number())
            fields.append({name, number(value) + u' ' + unit});
    }
    if (const Json& fat = jsonMember(record, "bodyFat"); !fat.is_null())
        fields.append({QStringLiteral("Доля жира"), number(fat) + u'%'});
    if (const Json& method = jsonMember(record, "bodyFatMethod"); !method.is_null())
        fields.append({QStringLiteral("Метод"), method == Json("rfm") ? QStringLiteral("По замерам")
                                                                      : QStringLiteral("Вручную")});
    if (const Json& sex = jsonMember(record, "sex"); !sex.is_null())
        fields.append({QStringLiteral("Пол"), sex == Json("male") ? QStringLiteral("Мужской")
                                                                  : QStringLiteral("Женский")});
}

SyncPreview taskPreview(Json record) {
    record["notify"] = false;
    const DayTask task = DayTask::fromJson(record);
    SyncPreview preview;
    preview.fields.append({QStringLiteral("Дата"), task.day().toString(u"dd.MM.yyyy")});
    if (const auto minute = task.minute())
        preview.fields.append(
            {QStringLiteral("Время"), QStringLiteral("%1:%2")
                                          .arg(*minute / 60, 2, 10, QLatin1Char('0'))
                                          .arg(*minute % 60, 2, 10, QLatin1Char('0'))});
    preview.fields.append({QStringLiteral("Заметка"), task.note()});
    preview.fields.append({QStringLiteral("Статус"), task.done()
                                                         ? QStringLiteral("Выполнено")
                                                         : QStringLiteral("Запланировано")});
    if (const Json& workout = jsonMember(record, "workout"); workout.is_object())
        exerciseFields(workout, preview.fields);
    preview.title = join({labelOf(task.kind()), task.title()});
    return preview;
}

SyncPreview goalPreview(const Json& record) {
    const SportGoal goal = SportGoal::fromJson(record);
    const auto day = [](QDate date) { return date.toString(u"dd.MM.yyyy"); };
    SyncPreview preview;
    preview.fields = {
        {QStringLiteral("Цель"), number(Json(goal.target())) + u' ' + unit(goal.metric())},
        {QStringLiteral("Условие"), number(Json(goal.minimum()))},
        {QStringLiteral("Начало"), day(goal.start())},
        {QStringLiteral("Срок"), day(goal.due())}};
    std::optional<QString> exercise;
    std::optional<QString> machine;
    if (const auto& chosen = goal.exercise()) {
        exercise = chosen->name();
        if (const auto& stamp = chosen->machine())
            machine = stamp->label();
    }
    preview.title = join({label(goal.metric()), exercise, machine});
    return preview;
}

QString labLabel(const QString& key) {
    const QStringList parts = key.mid(21).split(u'.');
    const LabScenario* scenario = labScenario(parts.first());
    std::vector<const LabSection*> sections;
    if (scenario) {
        for (const LabSection& section : scenario->sections)
            sections.push_back(&section);
    }
    for (const LabSection& section : generalLabSections())
        sections.push_back(&section);
    for (const LabSection* section : sections) {
        for (const LabCheck& check : section->checks) {
            if (check.id == parts.last())
                return join(
                    {scenario ? std::optional(scenario->shortTitle) : std::nullopt, check.name});
        }
    }
    return QStringLiteral("Отметка об анализе");
}

} // namespace

QString syncLabel(const QString& key) {
    const std::pair<const char*, const char*> prefixes[] = {
        {"sport:", "Спортивная цель"}, {"task:", "Календарь"},
        {"recovery:", "Самочувствие"}, {"workout:", "Тренировка"},
        {"measure:", "Замер тела"},    {"plan:", "Схема и записи приёма"},
        {"note:", "Запись в статье"},  {"veltram.training.plan.v1.", "День программы"}};
    for (const auto& [prefix, label] : prefixes) {
        if (key.startsWith(QLatin1StringView(prefix)))
            return QString::fromUtf8(label);
    }
    if (key.startsWith(u"veltram.lab_check.v1."))
        return labLabel(key);
    if (key.startsWith(u"veltram.energy.v1.")) {
        if (key.endsWith(u"profile"))
            return QStringLiteral("Профиль питания");
        return join({QStringLiteral("Дневник энергии"),
                     sync_format::date(Json(key.mid(key.lastIndexOf(u'.') + 1)), true)});
    }
    if (key.startsWith(u"video:"))
        return QStringLiteral("Место в видео");
    if (key.startsWith(u"place:"))
        return QStringLiteral("Место чтения");
    if (key == u"veltram.athlete.goal.v1")
        return QStringLiteral("Цель тренировок");
    if (key == u"veltram.training.pinned.v1")
        return QStringLiteral("Закреплённая программа");
    if (key == u"veltram.nutrition.useDiary.v1")
        return QStringLiteral("Расчёт КБЖУ");
    if (key == u"history")
        return QStringLiteral("История чтения");
    return QStringLiteral("Личная запись");
}

SyncPreview syncPreview(const QString& key, const std::optional<QString>& text) {
    SyncPreview preview;
    if (!text)
        return preview;
    if (key == u"veltram.athlete.goal.v1") {
        preview.title = label(member<TrainingGoal>(Json(*text)));
        return preview;
    }
    if (key == u"veltram.nutrition.useDiary.v1") {
        preview.title =
            *text == u"1" ? QStringLiteral("С учётом дневника") : QStringLiteral("По формуле");
        return preview;
    }
    if (key == u"veltram.training.pinned.v1") {
        const auto program = trainingTemplateById(*text);
        preview.title = program ? program->title() : QStringLiteral("Программа из каталога");
        return preview;
    }
    if (key.startsWith(u"veltram.lab_check.v1.")) {
        preview.title = labelOf(member<LabMark>(Json(*text)));
        return preview;
    }
    if (key.startsWith(u"video:")) {
        preview.title = *text + QStringLiteral(" с");
        return preview;
    }
    if (key.startsWith(u"place:")) {
        bool ok = false;
        const double share = text->toDouble(&ok);
        if (!ok)
            failRecord();
        preview.title = percent(Json(share));
        return preview;
    }

    Json record = decodeJson(*text);
    if (key == u"history" && record.is_array()) {
        preview.title = QStringLiteral("Записей · ") + QString::number(record.size());
        return preview;
    }
    if (!record.is_object()) {
        Json wrapped = Json::object();
        wrapped["exercises"] = record;
        record = wrapped;
    }

    if (key.startsWith(u"sport:")) {
        return goalPreview(record);
    } else if (key.startsWith(u"recovery:")) {
        preview.fields.append({QStringLiteral("Самочувствие"),
                               asText(jsonMember(record, "wellbeing")) + QStringLiteral(" из 5")});
        if (const Json& sleep = jsonMember(record, "sleepMinutes"); !sleep.is_null())
            preview.fields.append({QStringLiteral("Сон"), asText(sleep) + QStringLiteral(" мин")});
        preview.title = date(jsonMember(record, "date"), true);
    } else if (key.startsWith(u"task:")) {
        return taskPreview(record);
    } else if (key.startsWith(u"measure:")) {
        measureFields(record, preview.fields);
        preview.title = date(jsonMember(record, "date"), true);
    } else if (key.startsWith(u"note:")) {
        if (const Json& at = jsonMember(record, "at"); at.is_number())
            preview.fields.append({QStringLiteral("Место в статье"), percent(at)});
        if (const Json& block = jsonMember(record, "block"); block.is_number_integer())
            preview.fields.append(
                {QStringLiteral("Абзац"), QString::number(block.get<qint64>() + 1)});
        if (const Json& offset = jsonMember(record, "offset"); offset.is_number_integer())
            preview.fields.append(
                {QStringLiteral("Знак"), QString::number(offset.get<qint64>() + 1)});
        preview.title = textOf(record, "note").value_or(QStringLiteral("Отметка места"));
    } else if (key.startsWith(u"veltram.energy.v1.")) {
        const Json& data = jsonMember(record, "data");
        if (!data.is_null() && !data.is_object())
            failRecord();
        energyFields(data.is_object() ? data : record, preview.fields);
    } else if (key.startsWith(u"plan:")) {
        planFields(record, preview.fields);
        preview.title = textOf(record, "name").value_or(QString());
    } else {
        // Workouts, program days and any further family.
        exerciseFields(record, preview.fields);
        preview.title = join(
            {optionalText(jsonMember(record, "title")), date(jsonMember(record, "startedAt"))});
    }
    return preview;
}

namespace {

QString describe(const std::optional<QString>& text, const SyncPreview& mine,
                 const SyncPreview& theirs, const QStringList& differing) {
    if (!text)
        return QStringLiteral("Удалено");
    QStringList lines;
    if (!mine.title.isEmpty())
        lines.append(mine.title);
    for (qsizetype index = 0; index < std::min<qsizetype>(6, differing.size()); ++index) {
        const QString& name = differing.at(index);
        const auto field =
            std::ranges::find(mine.fields, name, &std::pair<QString, QString>::first);
        lines.append(name + QStringLiteral(" · ")
                     + (field == mine.fields.end() ? QStringLiteral("нет") : field->second));
    }
    if (differing.size() > 6)
        lines.append(QStringLiteral("Ещё отличий · ") + QString::number(differing.size() - 6));
    if (differing.isEmpty() && mine.title == theirs.title)
        lines.append(QStringLiteral("Различаются служебные сведения записи"));
    return lines.isEmpty() ? QStringLiteral("Без названия") : lines.join(u'\n');
}

} // namespace

SyncConflict syncConflict(const QString& key, const std::optional<QString>& device,
                          const std::optional<QString>& cloud) {
    const SyncPreview mine = syncPreview(key, device);
    const SyncPreview theirs = syncPreview(key, cloud);
    const auto valueIn = [](const SyncPreview& preview,
                            const QString& name) -> std::optional<QString> {
        const auto field =
            std::ranges::find(preview.fields, name, &std::pair<QString, QString>::first);
        return field == preview.fields.end() ? std::nullopt : std::optional(field->second);
    };
    QStringList names;
    for (const auto& field : mine.fields) {
        if (!names.contains(field.first))
            names.append(field.first);
    }
    for (const auto& field : theirs.fields) {
        if (!names.contains(field.first))
            names.append(field.first);
    }
    QStringList differing;
    for (const QString& name : names) {
        if (valueIn(mine, name) != valueIn(theirs, name))
            differing.append(name);
    }
    return {.key = key,
            .label = syncLabel(key),
            .local = describe(device, mine, theirs, differing),
            .cloud = describe(cloud, theirs, mine, differing)};
}

} // namespace veltram
