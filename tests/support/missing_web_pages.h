#pragma once

#include "engine/runtime/errors.h"
#include "platform/web_page.h"

namespace veltram::test {

/// A system whose browser engine cannot be loaded.
class MissingWebPages final : public platform::WebPages {
public:
    Task<> load() override {
        ++loads;
        throw PlatformError("web_view", "Не удалось загрузить встроенный браузер");
        co_return;
    }
    std::unique_ptr<platform::WebPage> create() override { return nullptr; }

    int loads = 0;
};

} // namespace veltram::test
