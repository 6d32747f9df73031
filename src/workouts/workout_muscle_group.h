#pragma once

#include "data/enum_names.h"

namespace veltram {

/// In the order in which muscle groups are listed.
enum class MuscleGroup {
    chest,
    shoulders,
    biceps,
    triceps,
    forearms,
    abs,
    lats,
    upperBack,
    lowerBack,
    glutes,
    quadriceps,
    hamstrings,
    calves,
    hipFlexors,
    adductors,
};

template <>
struct EnumNames<MuscleGroup> {
    static constexpr auto type = "MuscleGroup";
    static constexpr std::array members = {"chest",     "shoulders",  "biceps",     "triceps",
                                           "forearms",  "abs",        "lats",       "upperBack",
                                           "lowerBack", "glutes",     "quadriceps", "hamstrings",
                                           "calves",    "hipFlexors", "adductors"};
};

/// A region within a muscle group.
enum class MuscleFocus {
    upperChest,
    midChest,
    lowerChest,
    frontDelts,
    sideDelts,
    rearDelts,
    gluteMax,
    gluteMedius,
};

template <>
struct EnumNames<MuscleFocus> {
    static constexpr auto type = "MuscleFocus";
    static constexpr std::array members = {"upperChest", "midChest",  "lowerChest", "frontDelts",
                                           "sideDelts",  "rearDelts", "gluteMax",   "gluteMedius"};
};

QString label(MuscleGroup group);
QString label(MuscleFocus focus);
MuscleGroup group(MuscleFocus focus);

} // namespace veltram
