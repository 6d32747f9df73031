#pragma once

#include "engine/runtime/async.h"
#include "platform/service.h"
#include "platform/url_opener.h"

namespace veltram::test {

class FakeUrlOpener : public platform::UrlOpener {
public:
    Task<bool> open(QUrl url) override {
        requests.push_back(url);
        co_await engine::nextTurn();
        if (fails)
            throw PlatformError("fake", "Браузер недоступен");
        co_return opens;
    }

    std::vector<QUrl> requests;
    bool opens = true;
    bool fails = false;
};

using ScopedFakeUrlOpener = platform::ScopedService<platform::UrlOpener, FakeUrlOpener>;

} // namespace veltram::test
