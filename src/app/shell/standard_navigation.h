#pragma once

#include "app/shell/section_choice.h"
#include "engine/ui/navigation_bar.h"

namespace veltram {

/// The bottom bar with one destination per section.
class StandardNavigation : public engine::NavigationBar {
public:
    explicit StandardNavigation(const SectionChoice& choice);

    /// The style of the selected label in a bar that wide: small enough for every title to fit.
    static engine::TextStyle navigationLabelStyle(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitLabels();
};

} // namespace veltram
