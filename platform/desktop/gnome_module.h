#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace veltram::platform {

/// GNOME's text size through a settings object, which also hears of its changes while the event
/// loop runs GLib's main context, as Qt's does on Linux.
class GnomeTextSettings {
public:
    virtual ~GnomeTextSettings() = default;

    /// The value of "text-scaling-factor" as it stands.
    virtual double value() const = 0;
    /// `changed` runs after each change, for as long as this object lives.
    virtual void follow(std::function<void()> changed) = 0;
};

/// GNOME's manual proxy.
struct GnomeProxy {
    /// "http=host:port;https=host:port"; HTTPS goes through the HTTP proxy without its own.
    std::string proxyList;
    /// The bypass entries, separated by ";".
    std::string bypassList;
};

/// What `data/gnome.so` offers: GNOME's settings through GIO, which it alone of the program's
/// binaries links, so that GIO loads only when GNOME's settings must be read through it.
struct GnomeModule {
    /// Null where the desktop has no such key.
    std::unique_ptr<GnomeTextSettings> (*openTextSettings)();
    /// None when the settings cannot be read or name no manual proxy.
    std::optional<GnomeProxy> (*manualProxy)();
};

extern "C" {
using GnomeModuleEntry = const GnomeModule*();
}
inline constexpr char gnomeModuleEntryName[] = "veltramGnomeModule";

/// `data/gnome.so` beside the program, or the build's own where the program has none there (the
/// tests); loaded with the first call. Null, with a warning, when it cannot be loaded.
const GnomeModule* gnomeModule();

} // namespace veltram::platform
