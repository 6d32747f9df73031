/*
 * Sets the active record scope to its default value, without suspending.
 */
#include "sync/personal_workspace.h"

#include "data/browser_records.h"

namespace veltram {

Task<> PersonalWorkspace::prepare() {
    setActiveRecordScope({});
    co_return;
}

} // namespace veltram
