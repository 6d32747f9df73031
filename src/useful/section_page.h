#pragma once

#include "routes/app_section.h"
#include "widgets/page_layout.h"

namespace veltram {

/// The page of a section that has nothing but its heading. Its key is the section's name.
class SectionPage : public PageLayout {
public:
    explicit SectionPage(AppSection section) : SectionPage(section, subtitleOf(section)) {}
    SectionPage(AppSection section, const QString& subtitle, QWidget* trailing = nullptr);
};

} // namespace veltram
