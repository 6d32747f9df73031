/*
 * Checks an address and passes it to the platform's URL opener. The check and the opening parse
 * the text in the same way, so the URL that was judged is the one handed over. A refused address
 * and a failed opening share one flag and one message.
 */
#include "widgets/open_external.h"

#include "engine/ui/snack_bar.h"
#include "platform/service.h"
#include "platform/url_opener.h"

#include <QPointer>
#include <QUrl>

namespace veltram {
namespace {

QUrl parsed(const QString& address) {
    return QUrl(address, QUrl::TolerantMode);
}

} // namespace

bool isOpenableAddress(const QString& address) {
    const QUrl url = parsed(address);
    // A relative address can be valid too, but it has no scheme and fails the comparison.
    return url.isValid() && url.scheme().compare(u"https", Qt::CaseInsensitive) == 0
           && !url.host().isEmpty() && url.userInfo().isEmpty();
}

Task<> openExternal(QWidget* context, QString address) {
    // The widget may be destroyed while the opener is awaited, so it is held weakly.
    const QPointer<QWidget> caller(context);
    bool opened = false;
    if (isOpenableAddress(address)) {
        try {
            opened = co_await platform::service<platform::UrlOpener>().open(parsed(address));
        } catch (const Error&) {
            // Not opened: the user reads why below.
        }
    }
    if (!opened && caller)
        engine::showSnackBar(caller, "Не удалось открыть ссылку");
}

} // namespace veltram
