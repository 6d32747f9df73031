#pragma once

#include "engine/runtime/async.h"
#include "platform/clipboard.h"
#include "platform/service.h"

namespace veltram::test {

class FakeClipboard : public platform::Clipboard {
public:
    Task<> setText(QString newText) override {
        co_await engine::nextTurn();
        if (fails)
            throw PlatformError("fake", "Буфер обмена недоступен");
        text = newText;
    }

    QString text;
    bool fails = false;
};

using ScopedFakeClipboard = platform::ScopedService<platform::Clipboard, FakeClipboard>;

} // namespace veltram::test
