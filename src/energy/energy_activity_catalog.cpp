#include "energy/energy_activity_catalog.h"

namespace veltram {
namespace {

struct RoutineEntry {
    const char* label;
    double factor;
};

constexpr RoutineEntry routines[] = {
    {"Работа за компьютером", 1.3},
    {"Лёгкая работа на ногах", 1.8},
    {"Покой", 1.0},
};

constexpr const char* intensities[] = {"Лёгкая", "Умеренная", "Высокая"};

struct KindEntry {
    const char* label;
    /// By intensity: light, moderate, vigorous.
    double met[3];
    bool countsAsExercise;
};

constexpr KindEntry kinds[] = {
    {"Сон", {1.0, 1.0, 1.0}, false},
    {"Отдых в покое", {1.0, 1.0, 1.0}, false},
    {"Работа за компьютером", {1.3, 1.3, 1.3}, false},
    {"Лёгкая работа на ногах", {1.8, 1.8, 1.8}, false},
    {"Ходьба", {2.8, 3.8, 4.8}, false},
    {"Подъём по лестнице", {4.5, 6.8, 9.3}, false},
    {"Домашние дела", {2.8, 3.3, 4.3}, false},
    {"Силовая тренировка", {3.0, 3.5, 6.0}, true},
    {"Бег", {6.5, 8.5, 11.0}, true},
    {"Велосипед", {4.3, 7.0, 9.0}, true},
    {"Плавание", {4.8, 5.8, 9.8}, true},
    {"Интимная активность", {1.8, 3.0, 5.8}, false},
};

static_assert(std::size(routines) == EnumNames<EnergyRoutine>::members.size());
static_assert(std::size(intensities) == EnumNames<EnergyIntensity>::members.size());
static_assert(std::size(kinds) == EnumNames<EnergyActivityKind>::members.size());

const KindEntry& entry(EnergyActivityKind kind) {
    return kinds[static_cast<size_t>(kind)];
}

} // namespace

QString label(EnergyRoutine routine) {
    return QString::fromUtf8(routines[static_cast<size_t>(routine)].label);
}

double factor(EnergyRoutine routine) {
    return routines[static_cast<size_t>(routine)].factor;
}

QString label(EnergyIntensity intensity) {
    return QString::fromUtf8(intensities[static_cast<size_t>(intensity)]);
}

QString label(EnergyActivityKind kind) {
    return QString::fromUtf8(entry(kind).label);
}

double met(EnergyActivityKind kind, EnergyIntensity intensity) {
    return entry(kind).met[static_cast<size_t>(intensity)];
}

bool countsAsExercise(EnergyActivityKind kind) {
    return entry(kind).countsAsExercise;
}

} // namespace veltram
