/*
 * Opens an address through Qt and returns Qt's answer unchanged.
 */
#include "platform/desktop/qt_url_opener.h"

#include <QDesktopServices>

namespace veltram::platform {

Task<bool> QtUrlOpener::open(QUrl url) {
    co_return QDesktopServices::openUrl(url);
}

} // namespace veltram::platform
