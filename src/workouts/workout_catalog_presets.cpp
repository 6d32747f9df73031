#include "workouts/workout_catalog_data.h"

namespace veltram::catalog {
namespace {

using enum LoadKind;
using enum MuscleGroup;
using enum MuscleFocus;

struct PresetRow {
    const char* name;
    LoadKind kind;
    MuscleProfile muscles;
    const char* title = nullptr;
};

} // namespace

QList<WorkoutPreset> presets() {
    // Rows: name, load kind, {primary, assisting, primary focus, assisting focus}, title.
    static const PresetRow rows[] = {
        {"Присед со штангой",
         external,
         {{quadriceps, glutes}, {adductors, lowerBack}, {gluteMax}, {}}},
        {"Жим лёжа", external, {{chest}, {triceps, shoulders}, {midChest}, {frontDelts}}},
        {"Становая тяга",
         external,
         {{glutes, quadriceps, hamstrings}, {lowerBack, forearms}, {gluteMax}, {}}},
        {"Румынская тяга", external, {{hamstrings, glutes}, {lowerBack}, {gluteMax}, {}}},
        {"Тяга штанги в наклоне",
         external,
         {{lats, upperBack}, {biceps, shoulders, forearms, lowerBack}, {}, {rearDelts}}},
        {"Тяга верхнего блока",
         external,
         {{lats}, {biceps, upperBack, shoulders, forearms}, {}, {rearDelts}}},
        {"Тяга горизонтального блока",
         external,
         {{lats, upperBack}, {biceps, shoulders, forearms}, {}, {rearDelts}}},
        {"Жим ногами", external, {{quadriceps, glutes}, {adductors}, {gluteMax}, {}}},
        {"Разгибание ног", external, {{quadriceps}, {}, {}, {}}},
        {"Сгибание ног", external, {{hamstrings}, {}, {}, {}}},
        {"Жим штанги стоя", external, {{shoulders}, {triceps}, {frontDelts, sideDelts}, {}}},
        {"Жим штанги на наклонной скамье",
         external,
         {{chest}, {triceps, shoulders}, {upperChest}, {frontDelts}}},
        {"Сгибание рук со штангой", external, {{biceps}, {forearms}, {}, {}}},
        {"Разгибание рук на блоке", external, {{triceps}, {}, {}, {}}},
        {"Ягодичный мост со штангой", external, {{glutes}, {hamstrings}, {gluteMax}, {}}},
        {"Гакк-присед", external, {{quadriceps, glutes}, {adductors}, {gluteMax}, {}}},
        {"Подъём на носки в тренажёре", external, {{calves}, {}, {}, {}}},
        {"Сведение рук в тренажёре", external, {{chest}, {shoulders}, {midChest}, {frontDelts}}},
        {"Жим от груди в тренажёре",
         external,
         {{chest}, {triceps, shoulders}, {midChest}, {frontDelts}}},
        {"Тяга гантели одной рукой",
         external,
         {{lats, upperBack}, {biceps, shoulders, forearms}, {}, {rearDelts}}},
        {"Жим гантелей лёжа",
         dumbbellPair,
         {{chest}, {triceps, shoulders}, {midChest}, {frontDelts}}},
        {"Жим гантелей на наклонной скамье",
         dumbbellPair,
         {{chest}, {triceps, shoulders}, {upperChest}, {frontDelts}}},
        {"Жим гантелей сидя", dumbbellPair, {{shoulders}, {triceps}, {frontDelts, sideDelts}, {}}},
        {"Разведение гантелей в стороны",
         dumbbellPair,
         {{shoulders}, {upperBack}, {sideDelts}, {}}},
        {"Сгибание рук с гантелями одновременно", dumbbellPair, {{biceps}, {forearms}, {}, {}}},
        {"Шраги с гантелями", dumbbellPair, {{upperBack}, {forearms}, {}, {}}},
        {"Подтягивания",
         bodyweight,
         {{lats}, {biceps, upperBack, shoulders, forearms}, {}, {rearDelts}}},
        {"Отжимания", bodyweight, {{chest}, {triceps, shoulders}, {midChest}, {frontDelts}}},
        {"Отжимания на брусьях",
         bodyweight,
         {{triceps, chest}, {shoulders}, {lowerChest}, {frontDelts}}},
        {"Скручивания", bodyweight, {{abs}, {}, {}, {}}},
        {"Подъём ног в висе", bodyweight, {{hipFlexors}, {abs}, {}, {}}},
        {"Гиперэкстензия", bodyweight, {{hamstrings, glutes}, {lowerBack}, {gluteMax}, {}}},
        {"Сгибание запястий с гантелями", dumbbellPair, {{forearms}, {}, {}, {}}},
        {"Разгибание запястий с гантелями", dumbbellPair, {{forearms}, {}, {}, {}}},
        {"Разгибание поясницы в тренажёре", external, {{lowerBack}, {}, {}, {}}},
        {"Сведение ног в тренажёре", external, {{adductors}, {}, {}, {}}},
        {"Приведение бедра лёжа на боку", bodyweight, {{adductors}, {}, {}, {}}},
        {"Подъём прямой ноги лёжа", bodyweight, {{hipFlexors}, {quadriceps, abs}, {}, {}}},
        {"Болгарский сплит-присед",
         external,
         {{quadriceps, glutes}, {adductors}, {gluteMax}, {}},
         "Болгарский сплит-присед · общий вес"},
        {"Разведение гантелей в наклоне",
         dumbbellPair,
         {{shoulders}, {upperBack}, {rearDelts}, {}}},
        {"Молотковые сгибания с гантелями одновременно",
         dumbbellPair,
         {{biceps, forearms}, {}, {}, {}}},
        {"Разгибание рук над головой на блоке",
         external,
         {{triceps}, {}, {}, {}},
         "Разгибание рук стоя из-за головы в кроссовере"},
        {"Подъём на носки сидя", external, {{calves}, {}, {}, {}}},
        {"Сгибание ног сидя", external, {{hamstrings}, {}, {}, {}}},
        {"Отведение бедра в кроссовере", external, {{glutes}, {}, {gluteMedius}, {}}},
        {"Отведение бедра лёжа на боку", bodyweight, {{glutes}, {}, {gluteMedius}, {}}},
        {"Разведение ног в тренажёре", external, {{glutes}, {}, {gluteMedius}, {}}},
        {"Отведение ноги назад в кроссовере", external, {{glutes}, {hamstrings}, {gluteMax}, {}}},
        {"Разгибание бедра на четвереньках", bodyweight, {{glutes}, {hamstrings}, {gluteMax}, {}}},
        {"Ягодичный мост в тренажёре", external, {{glutes}, {hamstrings}, {gluteMax}, {}}},
        {"Ягодичный мост на полу", bodyweight, {{glutes}, {hamstrings}, {gluteMax}, {}}},
        {"Ягодичный мост на одной ноге", bodyweight, {{glutes}, {hamstrings}, {gluteMax}, {}}},
        {"Зашагивания с гантелями",
         dumbbellPair,
         {{quadriceps, glutes}, {adductors}, {gluteMax}, {}}},
        {"Зашагивания без отягощения",
         bodyweight,
         {{quadriceps, glutes}, {adductors}, {gluteMax}, {}}},
        {"Выпады назад с гантелями",
         dumbbellPair,
         {{quadriceps, glutes}, {adductors}, {gluteMax}, {}}},
        {"Выпады назад без отягощения",
         bodyweight,
         {{quadriceps, glutes}, {adductors}, {gluteMax}, {}}},
        {"Выпады вперёд с гантелями",
         dumbbellPair,
         {{quadriceps, glutes}, {adductors}, {gluteMax}, {}}},
        {"Выпады в ходьбе с гантелями",
         dumbbellPair,
         {{quadriceps, glutes}, {adductors}, {gluteMax}, {}}},
        {"Боковые выпады с гантелью",
         external,
         {{quadriceps, glutes, adductors}, {}, {gluteMax}, {}}},
        {"Болгарский сплит-присед с гантелями",
         dumbbellPair,
         {{quadriceps, glutes}, {adductors}, {gluteMax}, {}},
         "Болгарский сплит-присед с гантелями · вес одной гантели"},
        {"Болгарский сплит-присед без отягощения",
         bodyweight,
         {{quadriceps, glutes}, {adductors}, {gluteMax}, {}}},
        {"Присед без отягощения",
         bodyweight,
         {{quadriceps, glutes}, {adductors, lowerBack}, {gluteMax}, {}}},
        {"Фронтальный присед со штангой",
         external,
         {{quadriceps, glutes}, {adductors, lowerBack}, {gluteMax}, {}}},
        {"Присед с гантелью у груди",
         external,
         {{quadriceps, glutes}, {adductors, lowerBack}, {gluteMax}, {}}},
        {"Присед в тренажёре Смита",
         external,
         {{quadriceps, glutes}, {adductors, lowerBack}, {gluteMax}, {}}},
        {"Присед в рычажном тренажёре",
         external,
         {{quadriceps, glutes}, {adductors}, {gluteMax}, {}}},
        {"Жим ногой по одной", external, {{quadriceps, glutes}, {adductors}, {gluteMax}, {}}},
        {"Разгибание ноги по одной в тренажёре", external, {{quadriceps}, {}, {}, {}}},
        {"Сгибание ног лёжа", external, {{hamstrings}, {}, {}, {}}},
        {"Сгибание ноги стоя в тренажёре", external, {{hamstrings}, {}, {}, {}}},
        {"Нордические сгибания ног", bodyweight, {{hamstrings}, {}, {}, {}}},
        {"Сгибание ног с пятками на слайдерах",
         bodyweight,
         {{hamstrings}, {glutes}, {}, {gluteMax}}},
        {"Румынская тяга с гантелями",
         dumbbellPair,
         {{hamstrings, glutes}, {lowerBack}, {gluteMax}, {}}},
        {"Румынская тяга на одной ноге с гантелью",
         external,
         {{hamstrings, glutes}, {lowerBack}, {gluteMax}, {}}},
        {"Тяга каната между ног", external, {{hamstrings, glutes}, {lowerBack}, {gluteMax}, {}}},
        {"Наклоны со штангой на плечах",
         external,
         {{hamstrings, glutes}, {lowerBack}, {gluteMax}, {}}},
        {"Становая тяга сумо",
         external,
         {{glutes, quadriceps, adductors}, {hamstrings, lowerBack, forearms}, {gluteMax}, {}}},
        {"Становая тяга с трэп-грифом",
         external,
         {{glutes, quadriceps, hamstrings}, {lowerBack, forearms}, {gluteMax}, {}}},
        {"Подъём на носки в жиме ногами", external, {{calves}, {}, {}, {}}},
        {"Подъём на носки стоя с гантелями", dumbbellPair, {{calves}, {}, {}, {}}},
        {"Подъём на носок на одной ноге", bodyweight, {{calves}, {}, {}, {}}},
        {"Подъём на носки без отягощения", bodyweight, {{calves}, {}, {}, {}}},
        {"Приведение бедра в кроссовере", external, {{adductors}, {}, {}, {}}},
        {"Приведение бедра в боковой опоре", bodyweight, {{adductors}, {abs}, {}, {}}},
        {"Сгибание бедра в кроссовере", external, {{hipFlexors}, {abs}, {}, {}}},
        {"Подъём коленей в упоре на локтях", bodyweight, {{hipFlexors}, {abs}, {}, {}}},
        {"Разгибание спины лёжа на животе", bodyweight, {{lowerBack}, {glutes}, {}, {gluteMax}}},
        {"Жим штанги в тренажёре Смита лёжа",
         external,
         {{chest}, {triceps, shoulders}, {midChest}, {frontDelts}}},
        {"Жим на наклонной скамье в Смите",
         external,
         {{chest}, {triceps, shoulders}, {upperChest}, {frontDelts}}},
        {"Жим от груди на наклонной скамье в тренажёре",
         external,
         {{chest}, {triceps, shoulders}, {upperChest}, {frontDelts}}},
        {"Жим штанги на скамье с обратным наклоном",
         external,
         {{chest}, {triceps, shoulders}, {lowerChest}, {frontDelts}}},
        {"Жим гантелей на скамье с обратным наклоном",
         dumbbellPair,
         {{chest}, {triceps, shoulders}, {lowerChest}, {frontDelts}}},
        {"Разведение гантелей лёжа",
         dumbbellPair,
         {{chest}, {shoulders}, {midChest}, {frontDelts}}},
        {"Разведение гантелей на наклонной скамье",
         dumbbellPair,
         {{chest}, {shoulders}, {upperChest}, {frontDelts}}},
        {"Сведение рук в кроссовере снизу вверх",
         external,
         {{chest}, {shoulders}, {upperChest}, {frontDelts}}},
        {"Сведение рук в кроссовере на уровне груди",
         external,
         {{chest}, {shoulders}, {midChest}, {frontDelts}}},
        {"Сведение рук в кроссовере сверху вниз",
         external,
         {{chest}, {shoulders}, {lowerChest}, {frontDelts}}},
        {"Отжимания с ногами на опоре",
         bodyweight,
         {{chest}, {triceps, shoulders}, {upperChest}, {frontDelts}}},
        {"Отжимания с руками на опоре",
         bodyweight,
         {{chest}, {triceps, shoulders}, {midChest}, {frontDelts}}},
        {"Жим штанги сидя", external, {{shoulders}, {triceps}, {frontDelts, sideDelts}, {}}},
        {"Жим гантелей стоя", dumbbellPair, {{shoulders}, {triceps}, {frontDelts, sideDelts}, {}}},
        {"Жим над головой в тренажёре",
         external,
         {{shoulders}, {triceps}, {frontDelts, sideDelts}, {}}},
        {"Жим Арнольда", dumbbellPair, {{shoulders}, {triceps}, {frontDelts, sideDelts}, {}}},
        {"Жим штанги одной рукой в лэндмайне",
         external,
         {{shoulders}, {triceps, chest}, {frontDelts}, {upperChest}}},
        {"Подъём гантелей перед собой", dumbbellPair, {{shoulders}, {}, {frontDelts}, {}}},
        {"Подъём диска перед собой", external, {{shoulders}, {}, {frontDelts}, {}}},
        {"Подъём рук перед собой в кроссовере", external, {{shoulders}, {}, {frontDelts}, {}}},
        {"Подъём рук в стороны в кроссовере",
         external,
         {{shoulders}, {upperBack}, {sideDelts}, {}}},
        {"Подъём рук в стороны в тренажёре", external, {{shoulders}, {upperBack}, {sideDelts}, {}}},
        {"Разведение гантели в сторону лёжа на боку",
         external,
         {{shoulders}, {upperBack}, {sideDelts}, {}}},
        {"Обратные разведения в тренажёре", external, {{shoulders}, {upperBack}, {rearDelts}, {}}},
        {"Разведение рук на заднюю дельту в кроссовере",
         external,
         {{shoulders}, {upperBack}, {rearDelts}, {}}},
        {"Тяга каната к лицу", external, {{shoulders, upperBack}, {biceps}, {rearDelts}, {}}},
        {"Тяга Т-грифа с упором грудью",
         external,
         {{lats, upperBack}, {biceps, shoulders, forearms}, {}, {rearDelts}}},
        {"Тяга гантелей с упором грудью",
         dumbbellPair,
         {{lats, upperBack}, {biceps, shoulders, forearms}, {}, {rearDelts}}},
        {"Тяга в рычажном тренажёре",
         external,
         {{lats, upperBack}, {biceps, shoulders, forearms}, {}, {rearDelts}}},
        {"Тяга блока одной рукой",
         external,
         {{lats, upperBack}, {biceps, shoulders, forearms}, {}, {rearDelts}}},
        {"Тяга верхнего блока нейтральным хватом",
         external,
         {{lats}, {biceps, upperBack, shoulders, forearms}, {}, {rearDelts}}},
        {"Тяга верхнего блока обратным хватом",
         external,
         {{lats}, {biceps, upperBack, shoulders, forearms}, {}, {rearDelts}}},
        {"Тяга верхнего блока одной рукой",
         external,
         {{lats}, {biceps, upperBack, shoulders, forearms}, {}, {rearDelts}}},
        {"Подтягивания обратным хватом",
         bodyweight,
         {{lats}, {biceps, upperBack, shoulders, forearms}, {}, {rearDelts}}},
        {"Подтягивания нейтральным хватом",
         bodyweight,
         {{lats}, {biceps, upperBack, shoulders, forearms}, {}, {rearDelts}}},
        {"Подтягивания на низкой перекладине",
         bodyweight,
         {{lats, upperBack}, {biceps, shoulders, forearms}, {}, {rearDelts}}},
        {"Пуловер в кроссовере", external, {{lats}, {triceps}, {}, {}}},
        {"Шраги со штангой", external, {{upperBack}, {forearms}, {}, {}}},
        {"Шраги в тренажёре", external, {{upperBack}, {forearms}, {}, {}}},
        {"Сгибание рук на блоке", external, {{biceps}, {forearms}, {}, {}}},
        {"Сгибание рук с EZ-грифом", external, {{biceps}, {forearms}, {}, {}}},
        {"Сгибание рук на скамье Скотта", external, {{biceps}, {forearms}, {}, {}}},
        {"Сгибание рук в тренажёре", external, {{biceps}, {forearms}, {}, {}}},
        {"Сгибание рук с гантелями на наклонной скамье",
         dumbbellPair,
         {{biceps}, {forearms}, {}, {}}},
        {"Сгибание руки с гантелью с упором в бедро", external, {{biceps}, {forearms}, {}, {}}},
        {"Сгибание руки в кроссовере из-за корпуса", external, {{biceps}, {forearms}, {}, {}}},
        {"Молотковые сгибания с канатом", external, {{biceps, forearms}, {}, {}, {}}},
        {"Разгибание рук с канатом на блоке", external, {{triceps}, {}, {}, {}}},
        {"Разгибание одной руки на блоке", external, {{triceps}, {}, {}, {}}},
        {"Разгибание руки из-за головы в кроссовере", external, {{triceps}, {}, {}, {}}},
        {"Французский жим лёжа", external, {{triceps}, {}, {}, {}}},
        {"Французский жим с гантелью сидя", external, {{triceps}, {}, {}, {}}},
        {"Разгибание руки с гантелью в наклоне", external, {{triceps}, {}, {}, {}}},
        {"Жим штанги узким хватом",
         external,
         {{triceps}, {chest, shoulders}, {}, {midChest, frontDelts}}},
        {"Отжимания узким хватом",
         bodyweight,
         {{triceps}, {chest, shoulders}, {}, {midChest, frontDelts}}},
        {"Сгибание запястий со штангой", external, {{forearms}, {}, {}, {}}},
        {"Разгибание запястий со штангой", external, {{forearms}, {}, {}, {}}},
        {"Сгибание рук обратным хватом", external, {{forearms, biceps}, {}, {}, {}}},
        {"Скручивания на верхнем блоке", external, {{abs}, {}, {}, {}}},
        {"Скручивания в тренажёре", external, {{abs}, {}, {}, {}}},
        {"Обратные скручивания", bodyweight, {{abs}, {}, {}, {}}},
        {"Скручивания на наклонной скамье", bodyweight, {{abs}, {}, {}, {}}},
        {"Боковые скручивания", bodyweight, {{abs}, {}, {}, {}}},
        {"Выкаты с роликом с колен", bodyweight, {{abs}, {}, {}, {}}},
        {"Жим Паллофа в кроссовере", external, {{abs}, {}, {}, {}}},
        {"Повороты корпуса в кроссовере", external, {{abs}, {}, {}, {}}},
    };
    QList<WorkoutPreset> list;
    list.reserve(std::size(rows));
    for (const PresetRow& row : rows)
        list.append(WorkoutPreset(row.name, row.kind, row.muscles, row.title ? row.title : ""));
    return list;
}

WorkoutPreset nameOnlyPreset() {
    return WorkoutPreset("Жим в тренажёре", external, {});
}

QList<AliasRow> aliases() {
    return {
        {"присед", "Присед со штангой"},
        {"приседания со штангой", "Присед со штангой"},
        {"жим штанги лежа", "Жим лёжа"},
        {"жим штанги лежа на горизонтальной скамье", "Жим лёжа"},
        {"жим лежа узким хватом", "Жим штанги узким хватом"},
        {"жим в смите на наклонной", "Жим на наклонной скамье в Смите"},
        {"баттерфляй", "Сведение рук в тренажёре"},
        {"вертикальная тяга", "Тяга верхнего блока"},
        {"горизонтальная тяга", "Тяга горизонтального блока"},
        {"тяга нижнего блока", "Тяга горизонтального блока"},
        {"подтягивание", "Подтягивания"},
        {"австралийские подтягивания", "Подтягивания на низкой перекладине"},
        {"тяга к лицу", "Тяга каната к лицу"},
        {"фейс пулл", "Тяга каната к лицу"},
        {"face pull", "Тяга каната к лицу"},
        {"махи гантелями в стороны", "Разведение гантелей в стороны"},
        {"отведение руки в сторону в кроссовере", "Подъём рук в стороны в кроссовере"},
        {"махи в кроссовере", "Подъём рук в стороны в кроссовере"},
        {"обратная бабочка", "Обратные разведения в тренажёре"},
        {"обратный баттерфляй", "Обратные разведения в тренажёре"},
        {"отведение ноги в сторону в кроссовере", "Отведение бедра в кроссовере"},
        {"отведения бедра в кроссовере", "Отведение бедра в кроссовере"},
        {"отведение бедра сидя в тренажере", "Разведение ног в тренажёре"},
        {"отведения в тренажере", "Разведение ног в тренажёре"},
        {"отведение ноги лежа на боку", "Отведение бедра лёжа на боку"},
        {"мах ногой назад на блоке", "Отведение ноги назад в кроссовере"},
        {"кикбэк в кроссовере", "Отведение ноги назад в кроссовере"},
        {"отведение ноги назад на четвереньках", "Разгибание бедра на четвереньках"},
        {"болгарские выпады", "Болгарский сплит-присед"},
        {"подъем на тумбу с гантелями", "Зашагивания с гантелями"},
        {"гоблет присед", "Присед с гантелью у груди"},
        {"пул тру", "Тяга каната между ног"},
        {"гуд морнинг", "Наклоны со штангой на плечах"},
        {"скамья скотта", "Сгибание рук на скамье Скотта"},
        {"сгибание рук на кроссовере", "Сгибание рук на блоке"},
        {"разгибание рук стоя из-за головы на кроссовере", "Разгибание рук над головой на блоке"},
        {"разгибания рук стоя из-за головы на кроссовере", "Разгибание рук над головой на блоке"},
        {"разгибание рук из-за головы на блоке", "Разгибание рук над головой на блоке"},
        {"разгибание рук над головой в кроссовере", "Разгибание рук над головой на блоке"},
    };
}

QString searchWords(MuscleGroup group) {
    switch (group) {
    case chest:
        return "грудные мышцы";
    case shoulders:
        return "дельты дельтовидные мышцы плечо";
    case biceps:
        return "бицепс сгибатели рук";
    case triceps:
        return "трицепс разгибатели рук";
    case abs:
        return "живот мышцы кора кор";
    case lats:
        return "спина широчайшие мышцы спины";
    case upperBack:
        return "спина трапеции трапеция";
    case lowerBack:
        return "спина поясница";
    case glutes:
        return "ягодичные ягодичная ноги";
    case quadriceps:
        return "квадрицепс ноги передняя поверхность бедра";
    case hamstrings:
        return "ноги бицепс бедра";
    case calves:
        return "икроножные голень ноги";
    case forearms:
    case hipFlexors:
    case adductors:
        return "";
    }
    Q_UNREACHABLE();
}

QString searchWords(MuscleFocus focus) {
    switch (focus) {
    case upperChest:
        return "верхняя часть груди ключичная часть грудных";
    case midChest:
        return "средняя часть груди горизонтальная";
    case lowerChest:
        return "нижняя часть груди";
    case frontDelts:
        return "передний пучок дельт передние дельты";
    case sideDelts:
        return "средний пучок дельт средние дельты боковая дельта";
    case rearDelts:
        return "задний пучок дельт задние дельты";
    case gluteMax:
        return "большая ягодичная";
    case gluteMedius:
        return "средняя ягодичная малая ягодичная отведения в сторону";
    }
    Q_UNREACHABLE();
}

} // namespace veltram::catalog
