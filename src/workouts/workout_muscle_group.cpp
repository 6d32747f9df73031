#include "workouts/workout_muscle_group.h"

namespace veltram {

QString label(MuscleGroup group) {
    switch (group) {
    case MuscleGroup::chest:
        return "Грудь";
    case MuscleGroup::shoulders:
        return "Плечи";
    case MuscleGroup::biceps:
        return "Бицепсы";
    case MuscleGroup::triceps:
        return "Трицепсы";
    case MuscleGroup::forearms:
        return "Предплечья";
    case MuscleGroup::abs:
        return "Пресс";
    case MuscleGroup::lats:
        return "Широчайшие";
    case MuscleGroup::upperBack:
        return "Верх спины";
    case MuscleGroup::lowerBack:
        return "Разгибатели спины";
    case MuscleGroup::glutes:
        return "Ягодицы";
    case MuscleGroup::quadriceps:
        return "Квадрицепсы";
    case MuscleGroup::hamstrings:
        return "Задняя поверхность бедра";
    case MuscleGroup::calves:
        return "Икры";
    case MuscleGroup::hipFlexors:
        return "Сгибатели бедра";
    case MuscleGroup::adductors:
        return "Приводящие мышцы бедра";
    }
    Q_UNREACHABLE();
}

QString label(MuscleFocus focus) {
    switch (focus) {
    case MuscleFocus::upperChest:
        return "Верх груди";
    case MuscleFocus::midChest:
        return "Середина груди";
    case MuscleFocus::lowerChest:
        return "Низ груди";
    case MuscleFocus::frontDelts:
        return "Передняя дельта";
    case MuscleFocus::sideDelts:
        return "Средняя дельта";
    case MuscleFocus::rearDelts:
        return "Задняя дельта";
    case MuscleFocus::gluteMax:
        return "Большая ягодичная";
    case MuscleFocus::gluteMedius:
        return "Средняя и малая ягодичные";
    }
    Q_UNREACHABLE();
}

MuscleGroup group(MuscleFocus focus) {
    switch (focus) {
    case MuscleFocus::upperChest:
    case MuscleFocus::midChest:
    case MuscleFocus::lowerChest:
        return MuscleGroup::chest;
    case MuscleFocus::frontDelts:
    case MuscleFocus::sideDelts:
    case MuscleFocus::rearDelts:
        return MuscleGroup::shoulders;
    case MuscleFocus::gluteMax:
    case MuscleFocus::gluteMedius:
        return MuscleGroup::glutes;
    }
    Q_UNREACHABLE();
}

} // namespace veltram
