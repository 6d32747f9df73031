#pragma once

#include <QIcon>

namespace veltram::host {

/// The letter «В» on the brand's orange, drawn anew for each size from 16 to 256 pixels when a
/// window system first asks for it.
QIcon ProgramIcon();

/// The same images as an .ico file, for the resources of the Windows executable.
QByteArray ProgramIconFile();

} // namespace veltram::host
