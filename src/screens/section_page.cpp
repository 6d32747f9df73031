/*
 * Gives a section its heading and takes the page's object name from it.
 */
#include "screens/section_page.h"

namespace veltram {

SectionPage::SectionPage(AppSection section, const QString& subtitle)
    : PageLayout(new PageHeading(titleOf(section), subtitle)) {
    setObjectName(nameOf(section));
}

} // namespace veltram
