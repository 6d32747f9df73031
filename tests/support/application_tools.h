#pragma once

#include "app/features.h"
#include "platform/service.h"

namespace veltram::test {

/// The application's tools, as `veltram::main` registers them, for as long as this lives. A
/// test program that uses it links `veltram_features`.
class ScopedApplicationTools {
public:
    ScopedApplicationTools() { registerFeatures(*m_tools); }

    ToolRegistry& operator*() const { return *m_tools; }

private:
    platform::ScopedService<ToolRegistry> m_tools;
};

} // namespace veltram::test
