#pragma once

#include "routes/app_section.h"
#include "useful/useful_screen.h"

#include <array>
#include <optional>

namespace veltram {

/// The first steps that the start guide offers: three athlete tools and three sections.
enum class StartGuideDestination {
    workout,
    nutrition,
    measurements,
    library,
    calculators,
    profile
};

inline constexpr std::array startGuideDestinations = {
    StartGuideDestination::workout,      StartGuideDestination::nutrition,
    StartGuideDestination::measurements, StartGuideDestination::library,
    StartGuideDestination::calculators,  StartGuideDestination::profile};

QString nameOf(StartGuideDestination destination);
QString titleOf(StartGuideDestination destination);
QString subtitleOf(StartGuideDestination destination);
Glyph glyphOf(StartGuideDestination destination);
/// The section that the choice leads to.
AppSection sectionOf(StartGuideDestination destination);
/// The tool that opens in that section, if any.
std::optional<AthleteTool> toolOf(StartGuideDestination destination);

/// The dialog "С чего начать" on the root navigator of `context`: the chosen row, or none when it
/// was closed without a choice.
Task<std::optional<StartGuideDestination>> showStartGuide(const QWidget* context);

} // namespace veltram
