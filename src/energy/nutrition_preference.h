#pragma once

#include "engine/runtime/task.h"

namespace veltram {

/// Whether the nutrition result follows the diary: "1" or "0" in the profile's encrypted record
/// "veltram.nutrition.useDiary.v1"; anything else, or nothing, reads as no.
class NutritionPreference {
public:
    static constexpr auto key = "veltram.nutrition.useDiary.v1";

    Task<bool> read() const;
    Task<> write(bool useDiary) const;
};

} // namespace veltram
