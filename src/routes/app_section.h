#pragma once

#include "widgets/illustrated_icon/glyph.h"

#include <QString>

#include <array>
#include <optional>

namespace veltram {

/// The sections of the main shell, in the order every navigation component lists them.
enum class AppSection { news, library, calculators, useful, shops, profile };

inline constexpr std::array appSections = {AppSection::news,        AppSection::library,
                                           AppSection::calculators, AppSection::useful,
                                           AppSection::shops,       AppSection::profile};

constexpr int indexOf(AppSection section) {
    return static_cast<int>(section);
}

/// The name under which a section is stored.
QString nameOf(AppSection section);
std::optional<AppSection> appSectionNamed(const QString& name);

QString titleOf(AppSection section);
QString subtitleOf(AppSection section);
Glyph glyphOf(AppSection section);

} // namespace veltram
