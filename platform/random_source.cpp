#include "platform/random_source.h"

#include "engine/runtime/errors.h"

#include <sodium.h>

namespace veltram::platform {
namespace {

class SodiumRandomSource final : public RandomSource {
public:
    SodiumRandomSource() {
        if (sodium_init() < 0)
            throw PlatformError("random", "Источник случайных чисел недоступен");
    }

    QByteArray bytes(qsizetype count) override {
        QByteArray result(count, Qt::Uninitialized);
        randombytes_buf(result.data(), result.size());
        return result;
    }
};

} // namespace

std::shared_ptr<RandomSource> RandomSource::createDefault() {
    return std::make_shared<SodiumRandomSource>();
}

} // namespace veltram::platform
