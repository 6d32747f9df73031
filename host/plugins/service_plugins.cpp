#include "host/plugins/plugins.h"

#include "platform/app_paths.h"
#include "platform/channels/secure_store_channel.h"
#include "platform/channels/share_channel.h"
#include "platform/channels/url_opener_channel.h"
#include "platform/desktop/mail_share.h"
#include "platform/desktop/qt_url_opener.h"
#include "platform/encrypted_store/encrypted_store.h"
#include "platform/service.h"

namespace veltram::host {
namespace {

/// Makes a service that lives until the engine stops.
template <typename Service, typename... Arguments>
Service& adopt(engine::PluginRegistrar& registrar, Arguments... arguments) {
    struct Owner final : engine::Plugin {
        explicit Owner(Arguments... values) : service(std::move(values)...) {}
        Service service;
    };
    auto owner = std::make_unique<Owner>(std::move(arguments)...);
    Service& service = owner->service;
    registrar.addPlugin(std::move(owner));
    return service;
}

} // namespace

void RegisterSecureStoragePlugin(engine::PluginRegistrar& registrar) {
    const QString folder =
        platform::service<platform::AppPaths>().applicationSupport + "/secure-store";
    platform::serveSecureStore(registrar.messenger(),
                               adopt<platform::EncryptedStore>(registrar, folder));
}

void RegisterSharePlugin(engine::PluginRegistrar& registrar) {
    platform::serveShare(registrar.messenger(), adopt<platform::MailShare>(registrar));
}

void RegisterUrlOpenerPlugin(engine::PluginRegistrar& registrar) {
    platform::serveUrlOpener(registrar.messenger(), adopt<platform::QtUrlOpener>(registrar));
}

} // namespace veltram::host
