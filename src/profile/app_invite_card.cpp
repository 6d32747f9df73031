/*
 * Builds an invitation card whose buttons copy the download link or, except on Windows, share it.
 * Each click spawns a coroutine that takes the address from one function, so both give out the
 * same link, then waits for a platform service. Copying reports success and failure alike, while
 * sharing speaks up only when it did not work.
 */
#include "profile/app_invite_card.h"

#include "backend/service_origin.h"
#include "engine/runtime/async.h"
#include "engine/ui/buttons.h"
#include "engine/ui/snack_bar.h"
#include "platform/clipboard.h"
#include "platform/service.h"
#include "platform/share.h"

namespace veltram {

using namespace engine;

QString appDownloadAddress() {
    return serviceOrigin() + "/download";
}

AppInviteCard::AppInviteCard() : SurfaceCard(buildContent(this)) {
    setObjectName("appInviteCard");
}

// Static because it runs before the base class is constructed: `card` may only be captured here
// and is first used on a click.
QWidget* AppInviteCard::buildContent(AppInviteCard* card) {
    auto* buttons = new Wrap({}, {.spacing = 8});
    if (Theme::current().platform != TargetPlatform::windows) {
        auto* shareButton = new TextButton(Icons::share, "Поделиться");
        shareButton->setObjectName("inviteShare");
        // Connected after construction because the handler needs the button itself, as the anchor
        // for the share menu.
        QObject::connect(shareButton, &QAbstractButton::clicked, shareButton,
                         [card, shareButton] { spawn(card->share(shareButton)); });
        buttons->add(shareButton);
    }
    auto* copyButton =
        new TextButton(Icons::link, "Скопировать ссылку", [card] { spawn(card->copy()); });
    copyButton->setObjectName("inviteCopy");
    buttons->add(copyButton);
    return new Column(
        {new Text("Пригласить в «Велтрам»", textTheme().titleMedium),
         new Text("Отправьте ссылку на страницу загрузки. Получатель сам выберет устройство.",
                  textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant)),
         buttons},
        {.spacing = 8});
}

Task<> AppInviteCard::copy() {
    QString status = "Ссылка скопирована";
    try {
        co_await guarded(this,
                         platform::service<platform::Clipboard>().setText(appDownloadAddress()));
    } catch (const Error&) {
        status = "Не удалось скопировать ссылку";
    }
    showStatus(status);
}

Task<> AppInviteCard::share(QWidget* button) {
    platform::ShareRequest request{
        .text = "Скачать приложение «Велтрам»\n" + appDownloadAddress(),
        .title = "Скачать «Велтрам»",
    };
    // A hidden or empty button has no usable place on screen, so the anchor then stays unset.
    if (button->isVisible() && !button->size().isEmpty())
        request.anchor = QRect(button->mapToGlobal(QPoint()), button->size());
    // Stays false after an Error too, so a failure and `unavailable` lead to the same message.
    bool shared = false;
    try {
        const auto result =
            co_await guarded(this, platform::service<platform::Share>().share(std::move(request)));
        shared = result != platform::ShareResult::unavailable;
    } catch (const Error&) {
    }
    if (!shared)
        showStatus("Не удалось открыть меню отправки. Скопируйте ссылку");
}

void AppInviteCard::showStatus(const QString& text) {
    if (auto* messenger = SnackBarMessenger::of(this)) {
        messenger->hideCurrentSnackBar();
        showSnackBar(this, text);
    }
}

} // namespace veltram
