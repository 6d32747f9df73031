#pragma once

#include "backend/app_backend.h"
#include "widgets/page_layout.h"

namespace veltram {

/// The page of the library section: its heading and the card of the introduction video.
class LibraryScreen : public PageLayout {
public:
    explicit LibraryScreen(AppBackend& backend);

    /// The library section is the current one.
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }

private:
    bool m_active = true;
};

} // namespace veltram
