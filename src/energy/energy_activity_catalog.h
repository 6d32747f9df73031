#pragma once

// What a diary day is made of: the routine of the unrecorded time, the intensities and the
// activity kinds with their MET values.

#include "data/enum_names.h"

#include <QString>

namespace veltram {

/// How the time the user did not record was spent.
enum class EnergyRoutine { desk, onFeet, quiet };

template <>
struct EnumNames<EnergyRoutine> {
    static constexpr auto type = "EnergyRoutine";
    static constexpr std::array members = {"desk", "onFeet", "quiet"};
};

enum class EnergyIntensity { light, moderate, vigorous };

template <>
struct EnumNames<EnergyIntensity> {
    static constexpr auto type = "EnergyIntensity";
    static constexpr std::array members = {"light", "moderate", "vigorous"};
};

enum class EnergyActivityKind {
    sleep,
    rest,
    deskWork,
    standingWork,
    walking,
    stairs,
    housework,
    strength,
    running,
    cycling,
    swimming,
    intimate,
};

template <>
struct EnumNames<EnergyActivityKind> {
    static constexpr auto type = "EnergyActivityKind";
    static constexpr std::array members = {
        "sleep",     "rest",     "deskWork", "standingWork", "walking",  "stairs",
        "housework", "strength", "running",  "cycling",      "swimming", "intimate",
    };
};

QString label(EnergyRoutine routine);
/// The MET value of every unrecorded minute.
double factor(EnergyRoutine routine);

QString label(EnergyIntensity intensity);

QString label(EnergyActivityKind kind);
/// The MET value of the kind at that intensity.
double met(EnergyActivityKind kind, EnergyIntensity intensity);
/// Whether what the kind adds is also the day's training.
bool countsAsExercise(EnergyActivityKind kind);

} // namespace veltram
