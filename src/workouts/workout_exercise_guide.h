#pragma once

// The technique guide of every catalog exercise: how to start and move, and what the drawing and
// the image show.

#include "workouts/workout_catalog.h"

namespace veltram {

/// The drawn movement pattern.
enum class GuidePose {
    squat,
    deadlift,
    hipHinge,
    legPress,
    legExtension,
    legCurl,
    nordicCurl,
    benchPress,
    chestFly,
    cableFly,
    pushUp,
    dip,
    overheadPress,
    landminePress,
    frontRaise,
    lateralRaise,
    reverseFly,
    facePull,
    pushdown,
    overheadExtension,
    lyingExtension,
    armKickback,
    row,
    pulldown,
    pullUp,
    shrug,
    curl,
    wristCurl,
    pullover,
    hipBridge,
    calfRaise,
    hipAbduction,
    hipAdduction,
    kickback,
    stepUp,
    lunge,
    lateralLunge,
    backExtension,
    crunch,
    legRaise,
    rollout,
    pallofPress,
    rotation,
};

template <>
struct EnumNames<GuidePose> {
    static constexpr auto type = "GuidePose";
    static constexpr std::array members = {
        "squat",          "deadlift",     "hipHinge",      "legPress",      "legExtension",
        "legCurl",        "nordicCurl",   "benchPress",    "chestFly",      "cableFly",
        "pushUp",         "dip",          "overheadPress", "landminePress", "frontRaise",
        "lateralRaise",   "reverseFly",   "facePull",      "pushdown",      "overheadExtension",
        "lyingExtension", "armKickback",  "row",           "pulldown",      "pullUp",
        "shrug",          "curl",         "wristCurl",     "pullover",      "hipBridge",
        "calfRaise",      "hipAbduction", "hipAdduction",  "kickback",      "stepUp",
        "lunge",          "lateralLunge", "backExtension", "crunch",        "legRaise",
        "rollout",        "pallofPress",  "rotation"};
};

/// The equipment drawn and named.
enum class GuideGear {
    none,
    barbell,
    dumbbells,
    dumbbell,
    ezBar,
    machine,
    cable,
    rope,
    plate,
    smith,
    landmine,
    parallelBars,
    pullupBar,
    tBar,
    trapBar,
    sliders,
    roller,
};

template <>
struct EnumNames<GuideGear> {
    static constexpr auto type = "GuideGear";
    static constexpr std::array members = {
        "none",      "barbell", "dumbbells", "dumbbell", "ezBar",    "machine",
        "cable",     "rope",    "plate",     "smith",    "landmine", "parallelBars",
        "pullupBar", "tBar",    "trapBar",   "sliders",  "roller"};
};

/// The body position or apparatus variant that the drawing shows.
enum class GuideSetup {
    standard,
    seated,
    inclined,
    supported,
    low,
    standing,
    sideLying,
    kneeling,
    prone,
    high,
    declined,
    backStep,
    rearFootUp,
    press,
    lying,
    preacher,
    hack,
    goblet,
    floor,
    wide,
    walking,
    reverseCurl,
    lever,
    inverted,
    handsUp,
    frontRack,
    feetUp,
    copenhagen,
    concentration,
    balance,
    forwardStep,
    crossover,
};

template <>
struct EnumNames<GuideSetup> {
    static constexpr auto type = "GuideSetup";
    static constexpr std::array members = {
        "standard",    "seated",    "inclined", "supported",   "low",           "standing",
        "sideLying",   "kneeling",  "prone",    "high",        "declined",      "backStep",
        "rearFootUp",  "press",     "lying",    "preacher",    "hack",          "goblet",
        "floor",       "wide",      "walking",  "reverseCurl", "lever",         "inverted",
        "handsUp",     "frontRack", "feetUp",   "copenhagen",  "concentration", "balance",
        "forwardStep", "crossover"};
};

/// The grip drawn and named.
enum class GuideGrip { standard, wide, close, reverse, neutral, alternating, overhand, supinated };

template <>
struct EnumNames<GuideGrip> {
    static constexpr auto type = "GuideGrip";
    static constexpr std::array members = {"standard", "wide",        "close",    "reverse",
                                           "neutral",  "alternating", "overhand", "supinated"};
};

/// Empty for `none`.
QString label(GuideGear gear);
/// Empty for `standard`.
QString label(GuideGrip grip);

struct ExerciseGuide {
    GuidePose pose;
    GuideGear gear;
    /// The start position, one or two sentences.
    QString start;
    /// One repetition, one to three sentences.
    QString movement;
    /// The file stem of the image.
    QString imageId;
    GuideSetup setup = GuideSetup::standard;
    GuideGrip grip = GuideGrip::standard;
    bool perSide = false;

    /// Whether repetitions are counted for each side; lunges, step-ups and the cable trunk
    /// exercises are, although the drawing shows both sides.
    bool repsPerSide() const;
    /// "assets/exercise_guides/" followed by the image id and ".webp".
    QString imageAsset() const;

    bool operator==(const ExerciseGuide&) const = default;
};

/// The guide of the preset the name finds; none for a name outside the catalog and for the preset
/// known by name only.
const ExerciseGuide* workoutExerciseGuide(const QString& name);

/// The name under which the exercise is shown in guides and lists: its preset's title, or the
/// preset's bare name when the user changed the load kind of a Bulgarian split squat, whose
/// weight note would be wrong; a name outside the catalog as it is.
QString workoutExerciseTitle(const WorkoutExercise& exercise);

} // namespace veltram
