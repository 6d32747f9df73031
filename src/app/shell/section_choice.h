#pragma once

#include "engine/runtime/notifier.h"
#include "routes/app_section.h"

#include <functional>

namespace veltram {

/// What a navigation component works with. It shows the current section and asks for another;
/// whether the section changes is up to the shell.
struct SectionChoice {
    const engine::ValueNotifier<AppSection>& current;
    std::function<void(AppSection)> select;
};

/// The key of the control that leads to a section, in whichever navigation is showing.
inline QString navigationKey(AppSection section) {
    return "nav" + QString::number(indexOf(section));
}

} // namespace veltram
