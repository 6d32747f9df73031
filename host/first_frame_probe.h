#pragma once

class QWidget;

namespace veltram::host {

inline constexpr char firstFrameVariable[] = "VELTRAM_PRINT_FIRST_FRAME";

/// For measuring the start. When the variable is set, prints the steady clock in microseconds as
/// soon as the window has been painted on screen, and closes it. Does nothing otherwise.
/// The window must have its native handle already.
void ProbeFirstFrame(QWidget& window);

} // namespace veltram::host
