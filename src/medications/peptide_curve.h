#pragma once

// What a plan's chart draws: the doses still planned and the amount left in the body.

#include "calculators/journal_calendar.h"
#include "medications/peptide_plan.h"

#include <vector>

namespace veltram {

/// The planned dose times strictly after `from` and not after `to`, in order. A dose already
/// taken today stands for today's planned dose: on an interval schedule it takes the place of
/// today's, and of planned dates it takes the one closest to it.
std::vector<Instant> futurePlannedDates(const PeptidePlan& plan, Instant from, Instant to);

/// The residue of the plan from `start` to `end`, oldest first: the doses taken up to `now`, then
/// the planned ones after it. In milligrams for mg and mcg plans and in pen units for pen plans;
/// empty without a half-life. A plan that is not valid fails with its sentence, a period that
/// does not run forward with "Проверьте период графика".
std::vector<PeptidePoint> peptideCurve(const PeptidePlan& plan, ClockTime end, Instant now,
                                       ClockTime start);

} // namespace veltram
