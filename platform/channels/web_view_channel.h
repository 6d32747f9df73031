#pragma once

#include "engine/channels/method_channel.h"
#include "platform/web_page.h"

namespace veltram::platform {

/// Pages of the browser module `data/web_view.so` beside the program, which the program loads
/// and initialises when it is asked on "veltram/web_view".
class ChannelWebPages final : public WebPages {
public:
    explicit ChannelWebPages(engine::BinaryMessenger& messenger);

    Task<> load() override;
    std::unique_ptr<WebPage> create() override;

private:
    engine::MethodChannel m_channel;
    CreateWebPage m_create = nullptr;
};

/// The page factory of the browser module at `path`, once the program has loaded it; fails with
/// a PlatformError.
CreateWebPage resolveWebPageModule(const QString& path);

} // namespace veltram::platform
