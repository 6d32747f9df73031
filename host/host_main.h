#pragma once

namespace veltram::host {

/// Runs the program. The exit code is 0 once the window has been closed, and 1 when the
/// application could not be started; nothing has been shown then.
int HostMain(int argc, char** argv);

} // namespace veltram::host
