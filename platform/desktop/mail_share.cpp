#include "platform/desktop/mail_share.h"

#include "engine/runtime/async.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace veltram::platform {
namespace {

/// On Linux opening an address "succeeds" even when no program handles it, so ask first.
bool mayHaveMailProgram() {
#ifdef Q_OS_LINUX
    constexpr int timeoutMs = 10'000;
    QProcess query;
    query.start("xdg-mime", {"query", "default", "x-scheme-handler/mailto"});
    return query.waitForFinished(timeoutMs) && !query.readAllStandardOutput().trimmed().isEmpty();
#else
    return true;
#endif
}

QUrl draftOf(const ShareRequest& request) {
    // RFC 6068 wants CR LF for the line breaks of a body.
    const QString body = QString(request.text).remove('\r').replace('\n', "\r\n");
    return QUrl::fromEncoded("mailto:?subject=" + QUrl::toPercentEncoding(request.title)
                             + "&body=" + QUrl::toPercentEncoding(body));
}

} // namespace

Task<ShareResult> MailShare::share(ShareRequest request) {
    if (!request.files.empty())
        co_return ShareResult::unavailable;
    const bool possible = co_await engine::runInBackground(mayHaveMailProgram);
    co_return possible&& QDesktopServices::openUrl(draftOf(request)) ? ShareResult::success
                                                                     : ShareResult::unavailable;
}

} // namespace veltram::platform
