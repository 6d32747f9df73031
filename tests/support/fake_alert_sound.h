#pragma once

#include "engine/runtime/errors.h"
#include "platform/alert_sound.h"
#include "platform/service.h"

namespace veltram::test {

/// Counts the sounds it was asked to play; it can also be missing or fail.
class FakeAlertSound : public platform::AlertSound {
public:
    enum class Fault { none, missing, platform };

    Task<> play() override {
        ++asked;
        if (fault == Fault::missing)
            throw MissingPluginError();
        if (fault == Fault::platform)
            throw PlatformError("fake", "Звук недоступен");
        ++played;
        co_return;
    }

    int asked = 0;
    int played = 0;
    Fault fault = Fault::none;
};

using ScopedFakeAlertSound = platform::ScopedService<platform::AlertSound, FakeAlertSound>;

} // namespace veltram::test
