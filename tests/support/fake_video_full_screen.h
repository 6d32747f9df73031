#pragma once

#include "platform/video_full_screen.h"

#include <vector>

namespace veltram::test {

/// A window that takes every change and remembers them in order.
class FakeVideoFullScreen final : public platform::VideoFullScreen {
public:
    Task<> set(bool on) override {
        calls.push_back(on);
        co_return;
    }

    std::vector<bool> calls;
};

} // namespace veltram::test
