#pragma once

#include <QNetworkProxy>
#include <QProcessEnvironment>
#include <QUrl>

namespace veltram::platform {

/// The proxy that `http_proxy`, `https_proxy` and `no_proxy` choose for `url`. A variable in upper
/// case counts when the lower-case one does not exist. A proxy is a URL or a bare `host:port`;
/// one that cannot be used is an HttpError, so that traffic never silently goes around it.
QNetworkProxy environmentProxy(const QUrl& url, const QProcessEnvironment& environment);

} // namespace veltram::platform
