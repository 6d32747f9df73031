#include "platform/alert_sound.h"

namespace veltram::platform {
namespace {

class MissingAlertSound final : public AlertSound {
public:
    Task<> play() override {
        throw MissingPluginError();
        co_return;
    }
};

} // namespace

std::shared_ptr<AlertSound> AlertSound::createDefault() {
    return std::make_shared<MissingAlertSound>();
}

} // namespace veltram::platform
