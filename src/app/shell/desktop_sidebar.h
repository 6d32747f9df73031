#pragma once

#include "app/shell/section_choice.h"
#include "engine/ui/flex.h"

namespace veltram {

/// The navigation of a wide window: the brand and all six sections in their fixed order.
class DesktopSidebar : public engine::Column {
public:
    /// `openStartGuide`, when given, is offered on every section but the news.
    explicit DesktopSidebar(const SectionChoice& choice,
                            const std::function<void()>& openStartGuide = {});

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace veltram
