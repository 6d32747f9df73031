/*
 * Puts a section's title, a subtitle and an optional trailing widget into a page heading.
 */
#include "useful/section_page.h"

namespace veltram {

SectionPage::SectionPage(AppSection section, const QString& subtitle, QWidget* trailing)
    : PageLayout(new PageHeading(titleOf(section), subtitle, trailing)) {
    setObjectName(nameOf(section));
}

} // namespace veltram
