#pragma once

#include "engine/runtime/async.h"
#include "platform/service.h"
#include "platform/share.h"

namespace veltram::test {

class FakeShare : public platform::Share {
public:
    Task<platform::ShareResult> share(platform::ShareRequest request) override {
        requests.push_back(request);
        co_await engine::nextTurn();
        if (fails)
            throw PlatformError("fake", "Отправка недоступна");
        co_return result;
    }

    std::vector<platform::ShareRequest> requests;
    platform::ShareResult result = platform::ShareResult::success;
    bool fails = false;
};

using ScopedFakeShare = platform::ScopedService<platform::Share, FakeShare>;

} // namespace veltram::test
