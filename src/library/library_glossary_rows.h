#pragma once

// The glossary's table as constant data, read once into the terms.

#include "library/library_glossary.h"

#include <array>

namespace veltram::glossary {

struct GlossaryRow {
    const char16_t* term;
    const char16_t* expansion;
    const char16_t* definition;
    const char16_t* sourceUrl;
    /// Empty where it is the term.
    const char16_t* catalogQuery;
    /// The rest stay null.
    std::array<const char16_t*, 6> aliases;
    GlossaryGroup group;
};

constexpr int rowCount = 70;

extern const GlossaryRow rows[rowCount];

} // namespace veltram::glossary
