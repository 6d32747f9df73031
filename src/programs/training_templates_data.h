#pragma once

// The tables of the built-in programs, which training_templates.cpp turns into programs.

#include "programs/training_program.h"

#include <vector>

namespace veltram::templates {

/// One exercise of a template workout.
struct Lift {
    /// The exact name of a catalog preset.
    const char* name;
    int sets;
    int repsMin;
    int repsMax;
    int rir;
    /// Seconds.
    int rest;
    bool perSide = false;
    /// The reserve of week 2, where it differs; 0 for none.
    int secondWeekRir = 0;
};

/// One workout of a template week.
struct Session {
    const char* title;
    const char* note;
    std::vector<Lift> lifts;
};

struct GoalPlan {
    const char* summary;
    TrainingGuide guide;
    std::vector<Session> sessions;
};

struct FocusPlan {
    const char* summary;
    const char* notice;
    Session first;
    /// One of the three shared support workouts.
    Session second;
    Session third;
};

/// The same in every template.
inline constexpr auto schedule = "3 занятия в неделю · день отдыха между ними";

const GoalPlan& goalPlan(TrainingGoal goal);
const FocusPlan& focusPlan(MuscleGroup group);
const FocusPlan& focusPlan(MuscleFocus region);

} // namespace veltram::templates
