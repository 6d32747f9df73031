#pragma once

#include "platform/random_source.h"
#include "platform/service.h"

#include <algorithm>

namespace veltram::test {

/// Counts: 0x00, 0x01, 0x02 and so on across all calls.
class FakeRandomSource : public platform::RandomSource {
public:
    QByteArray bytes(qsizetype count) override {
        QByteArray result(count, Qt::Uninitialized);
        std::ranges::generate(result, [this] { return static_cast<char>(m_next++); });
        return result;
    }

private:
    quint8 m_next = 0;
};

using ScopedFakeRandomSource = platform::ScopedService<platform::RandomSource, FakeRandomSource>;

} // namespace veltram::test
