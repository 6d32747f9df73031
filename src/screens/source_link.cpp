/*
 * Opens a link through the platform's URL opener and builds two styles of button that do so. A
 * refused address, an error and an unsuccessful opening all end in the same message.
 */
#include "screens/source_link.h"

#include "engine/runtime/errors.h"
#include "engine/ui/snack_bar.h"
#include "platform/service.h"
#include "platform/url_opener.h"

#include <QPointer>
#include <QUrl>

namespace veltram {
namespace {

using namespace engine;

// Refuses an http address, one without a host, and one with a user name or password before the
// host.
bool fitToOpen(const QUrl& url) {
    return url.isValid() && url.scheme() == "https" && !url.host().isEmpty()
           && url.userInfo().isEmpty();
}

template <typename ButtonType>
ButtonType* linkButton(const QString& label, const QString& link) {
    // Filled in after the button exists, as the handler is created first and needs it as the
    // context.
    const auto self = std::make_shared<QPointer<QWidget>>();
    auto* button = new ButtonType(new Icon(Icons::openInNew, 18), label, [self, link] {
        if (*self)
            spawn(openSourceLink(*self, link));
    });
    *self = button;
    return button;
}

} // namespace

// The link is taken by value, since the coroutine can outlast the caller's string.
Task<> openSourceLink(const QWidget* context, QString link) {
    const QPointer<const QWidget> caller(context);
    const QUrl url(link, QUrl::StrictMode);
    bool opened = false;
    if (fitToOpen(url)) {
        try {
            opened = co_await platform::service<platform::UrlOpener>().open(url);
        } catch (const Error&) {
            opened = false;
        }
    }
    // The page may have closed or been hidden during the wait, so it is checked again before the
    // message.
    if (!opened && caller && caller->isVisible())
        showSnackBar(caller, "Не удалось открыть ссылку");
}

TextButton* sourceLinkButton(const QString& label, const QString& link) {
    return linkButton<TextButton>(label, link);
}

OutlinedButton* outlinedSourceLinkButton(const QString& label, const QString& link) {
    return linkButton<OutlinedButton>(label, link);
}

} // namespace veltram
