#pragma once

#include <QUrl>

#include <optional>

namespace veltram {

/// The page that plays a library video with controls of its own. It loads nothing but the video,
/// from the video's origin alone. The host's bridge is `window.veltramHost.callHandler(name,
/// ...arguments)`, announced by the event "veltramhostready" on the window when it comes later;
/// the page calls `articleVideoTime` and `articleFullscreen`, and defines
/// `articleFullscreenChanged` and, when it reports the time, `articleSeek`.
/// `watchHandler` adds the watch reports only when it reports the time and the name is "watch"
/// and 32 lowercase hexadecimal digits.
QString articlePlayerDocument(const QUrl& mediaUrl, bool autoplay, bool reportTime,
                              const std::optional<QString>& watchHandler);

} // namespace veltram
