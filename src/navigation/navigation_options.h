#pragma once

#include "engine/runtime/notifier.h"
#include "engine/runtime/task.h"
#include "routes/app_section.h"

#include <vector>

namespace veltram {

/// Which sections stand in the bottom bar of a narrow window, left to right. The choice is kept
/// per record scope on this device and is not synced.
class NavigationOptions {
public:
    using Sections = std::vector<AppSection>;

    /// The default: every section, in the order of the enumeration.
    NavigationOptions();
    /// A FormatError when there is no section or one stands twice.
    explicit NavigationOptions(Sections sections);

    /// The choice of the current record scope; the default when its record is absent or makes no
    /// sense. Fails only when the store does.
    static Task<NavigationOptions> load();
    /// Stores the choice for the current record scope; the default is stored as no record.
    Task<> save() const;
    /// The stored key of the choice in the current record scope; it names the scope as well.
    static QString recordKey();
    /// Grows by one after every completed save.
    static const engine::ValueNotifier<int>& revision();

    const Sections& sections() const { return m_sections; }
    bool standard() const;
    /// The sections left out of the bar, in the default order.
    Sections other() const;

private:
    Sections m_sections;
};

} // namespace veltram
