#pragma once

#include <optional>

namespace veltram::platform {

// GNOME's settings as GSettings would give them, read straight from the files of dconf and of
// the compiled schemas, without GIO: loading GIO costs the start some 2 ms. They answer only
// where those files alone decide, that is with dconf as the backend, its built-in profile (the
// user's database and no system ones) and the schemas where GLib looks for them; anywhere else
// they answer none, and the caller asks GIO.

/// "text-scaling-factor" of "org.gnome.desktop.interface" as GSettings reads it: the user's value
/// when it is a number within the schema's range, or else the schema's default. 1 where the
/// schema is not installed.
std::optional<double> gnomeTextScalingFactorFromFiles();

/// Whether the proxy mode of "org.gnome.system.proxy" is "manual", which GSettings must then
/// read with the proxy itself; false where the schema is not installed.
std::optional<bool> gnomeManualProxyFromFiles();

} // namespace veltram::platform
