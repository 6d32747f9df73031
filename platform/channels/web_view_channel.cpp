#include "platform/channels/web_view_channel.h"

#include <QCoreApplication>
#include <QLibrary>

namespace veltram::platform {

ChannelWebPages::ChannelWebPages(engine::BinaryMessenger& messenger)
    : m_channel(messenger, "veltram/web_view") {}

Task<> ChannelWebPages::load() {
    if (m_create)
        co_return;
    co_await m_channel.invokeMethod("load");
    m_create = resolveWebPageModule(QCoreApplication::applicationDirPath() + "/data/web_view.so");
}

std::unique_ptr<WebPage> ChannelWebPages::create() {
    if (!m_create)
        throw PlatformError("web_view", "Встроенный браузер не загружен");
    return std::unique_ptr<WebPage>(m_create());
}

CreateWebPage resolveWebPageModule(const QString& path) {
    // The module stays loaded: the browser engine cannot be unloaded.
    QLibrary library(path);
    const auto create = reinterpret_cast<CreateWebPage>(library.resolve("veltramCreateWebPage"));
    if (!create)
        throw PlatformError("web_view", "Не удалось загрузить встроенный браузер");
    return create;
}

} // namespace veltram::platform
