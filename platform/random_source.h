#pragma once

#include <QByteArray>

#include <memory>

namespace veltram::platform {

/// Bytes that nobody can predict.
class RandomSource {
public:
    static std::shared_ptr<RandomSource> createDefault();
    virtual ~RandomSource() = default;

    virtual QByteArray bytes(qsizetype count) = 0;
};

} // namespace veltram::platform
