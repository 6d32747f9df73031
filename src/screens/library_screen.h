#pragma once

#include "backend/app_backend.h"
#include "screens/section_page.h"

namespace veltram {

/// The page of the library section.
class LibraryScreen : public SectionPage {
public:
    explicit LibraryScreen(AppBackend& /*backend*/) : SectionPage(AppSection::library) {}

    /// The library section is the current one.
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }

private:
    bool m_active = true;
};

} // namespace veltram
